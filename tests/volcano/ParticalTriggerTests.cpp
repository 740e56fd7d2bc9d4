// A particle system gets the mountain's collider in trigger slot 0 and the collision layer's in slot 1.
#include "volcano/ParticalTrigger.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

// Builds a small world for each mix of mountain, layer and particle system, steps one frame and
// reads the system's trigger slots. The mountain decides whether triggering is set up at all:
// without it the slots stay empty even when the layer exists. A missing layer still leaves two
// slots, so the mountain keeps slot 0.
TEST(ParticalTrigger, FillsTheTriggerSlotsWithTheMountainAndTheLayer) {
    struct Case {
        bool mountain, layer, system;
        bool enabled;
        int slots;
    };
    for (Case c : {Case{true, true, true, true, 2}, Case{true, false, true, true, 2}, Case{false, true, true, false, 0},
                   Case{true, true, false, false, 0}}) {
        test::GameWorld t;
        plat::Collider* mountain = nullptr;
        plat::Collider* layer = nullptr;
        if (c.mountain)
            mountain = &t.world->createObject(ParticalTrigger::kMountainName).addComponent<plat::BoxCollider>();
        if (c.layer) layer = &t.world->createObject("ParticleCOLLISIONlayer (1)").addComponent<plat::BoxCollider>();
        GameObject& o = t.world->createObject("Sparks");
        plat::ParticleSystem* ps = c.system ? &o.addComponent<plat::ParticleSystem>() : nullptr;
        o.addComponent<ParticalTrigger>();
        t.frames(1);
        // With no system there are no slots to read; the case shows that the component's frame
        // gets through without one.
        if (!ps) continue;
        EXPECT_EQ(ps->triggerEnabled, c.enabled);
        // A wrong size ends the test here, before the slots are indexed.
        ASSERT_EQ(static_cast<int>(ps->triggerColliders.size()), c.slots);
        if (c.slots == 2) {
            EXPECT_EQ(ps->triggerColliders[0].get(), mountain);
            EXPECT_EQ(ps->triggerColliders[1].get(), layer); // empty when there is no layer object
        }
    }
    // Pins the exact name, 22 exclamation marks included, because the mountain above is created
    // from the same constant and would not reveal a change to it.
    EXPECT_EQ(std::string(ParticalTrigger::kMountainName), "MountainVolcanoControl" + std::string(22, '!'));
}
