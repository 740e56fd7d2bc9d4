// The standalone lights switch: slot 1 of both renderers, single-slot lists, a missing second renderer and
// missing parts.
#include "liner/PowerControl.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>

using MaterialPtr = std::shared_ptr<plat::Material>;

namespace {

// Checks how a lights switch swaps the material in slot 1 of two renderers, and when it records
// its on or off state. Switch puts the control on the same object as one renderer and links a
// second, which starts with a single slot. No frame is run, so everything checked happens when the
// component is added or inside the call itself.
struct Switch {
    test::GameWorld t;
    plat::MeshRenderer* own = nullptr;
    plat::MeshRenderer* second = nullptr;
    PowerControl* pc = nullptr;
    MaterialPtr hull = std::make_shared<plat::Material>(), on = std::make_shared<plat::Material>(),
                off = std::make_shared<plat::Material>();

    explicit Switch(bool twoSlots = true) {
        second = &t.world->createObject("Lower").addComponent<plat::MeshRenderer>();
        second->materials = {hull};
        auto& o = t.world->createObject("Hull");
        own = &o.addComponent<plat::MeshRenderer>();
        own->materials = twoSlots ? std::vector<MaterialPtr>{hull, hull} : std::vector<MaterialPtr>{hull};
        pc = &o.addComponent<PowerControl>();
        pc->lightsOnMaterial = on;
        pc->lightsOffMaterial = off;
        pc->targetRenderer2 = second;
    }
};

} // namespace

TEST(PowerControl, TakesItsOwnRendererAndSwitchesSlotOneOfBoth) {
    Switch s;
    EXPECT_EQ(s.pc->targetRenderer.get(), s.own);
    EXPECT_EQ(s.pc->currentMaterials.size(), 2u);
    s.pc->TogglePower();
    EXPECT_TRUE(s.pc->isPoweredOn);
    EXPECT_EQ(s.own->materials, (std::vector<MaterialPtr>{s.hull, s.on}));
    // The second renderer began with one slot, so equal lists mean it received the whole two-slot
    // list and not just a change to a slot of its own.
    EXPECT_EQ(s.second->materials, s.own->materials);
    s.pc->TogglePower();
    EXPECT_FALSE(s.pc->isPoweredOn);
    EXPECT_EQ(s.own->materials[1], s.off);
    EXPECT_EQ(s.second->materials[1], s.off);
}

// The control's own renderer decides here: its list has no slot 1, so neither renderer changes. In
// the two-slot test the second renderer is just as short and is still switched.
TEST(PowerControl, SingleSlotListStaysButTheStateIsRecorded) {
    Switch s(false);
    s.pc->PowerOn();
    EXPECT_TRUE(s.pc->isPoweredOn);
    EXPECT_EQ(s.own->materials, std::vector<MaterialPtr>{s.hull});
    EXPECT_EQ(s.second->materials, std::vector<MaterialPtr>{s.hull});
}

TEST(PowerControl, MissingSecondRendererIsLoggedAndSkipped) {
    Switch s;
    s.pc->targetRenderer2 = nullptr;
    s.pc->PowerOn();
    EXPECT_EQ(s.own->materials[1], s.on);
    EXPECT_TRUE(s.pc->isPoweredOn);
    EXPECT_TRUE(s.t.log.contains("no second renderer"));
}

// A missing material or target stops the call before the state is written, unlike a missing second
// renderer.
TEST(PowerControl, WithoutTargetOrMaterialNothingChanges) {
    Switch s;
    s.pc->lightsOnMaterial = nullptr;
    s.pc->PowerOn();
    EXPECT_FALSE(s.pc->isPoweredOn);
    EXPECT_EQ(s.own->materials[1], s.hull);
    s.pc->targetRenderer = nullptr;
    s.pc->PowerOff();
    // The state was already false, so the earlier PowerOff could not show whether it was left
    // alone. Starting from true makes an unwanted write visible.
    s.pc->isPoweredOn = true;
    s.pc->PowerOff();
    EXPECT_TRUE(s.pc->isPoweredOn);
}
