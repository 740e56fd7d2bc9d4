// The liner scenes carry what the liner's components look for, placed at the scale their constants mean.
#include "gameflow/MenuNorvessa.h"
#include "liner/CollisionReact.h"
#include "liner/ICEhit.h"
#include "liner/LightsPort.h"
#include "liner/SINKcontrol.h"
#include "liner/ShipPower.h"
#include "liner/UserControl.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

namespace {

// Loads a shipped liner scene and lets a test fetch a component by its object's name; the tests
// then run the scene and check that set-up found its objects and that the ice meets the bow as
// planned. A missing object and a missing component both give null, so the tests check the pointer
// before using it.
struct LinerScene : test::SceneRun {
    explicit LinerScene(const char* scene) : SceneRun(scene) {}
    template <class T> T* on(const char* name) {
        plat::GameObject* o = t.world->find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

// Keeps the materials' addresses in slot order, so two lists are equal only if they share the same
// material objects in the same order; copies that look alike do not count.
std::vector<const plat::Material*> materialsOf(const plat::MeshRenderer& r) {
    std::vector<const plat::Material*> out;
    for (const auto& m : r.materials) out.push_back(m.get());
    return out;
}

} // namespace

// The scene runs for a second first, so that the components have done their set-up before their
// references are read.
TEST(LinerContractScene, TheSinkingTimelineFindsEverythingItActsOn) {
    LinerScene s("NorvessaSINK");
    s.seconds(1);
    auto* sink = s.on<SINKcontrol>("Norvessa3");
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->SPLASHER);
    EXPECT_TRUE(sink->LightsGlow);
    EXPECT_TRUE(sink->BellWarning);
    EXPECT_TRUE(sink->ActionCamBut);
    EXPECT_TRUE(sink->BridgeButton);
    EXPECT_FALSE(sink->EarlyChatter.empty());
    ASSERT_EQ(sink->PROPELAS.size(), 3u);
    for (const auto& p : sink->PROPELAS) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->activeSelf()); // shown once the stern lifts
    }
    auto* uc = s.on<UserControl>("NORVESSA.MAIN.CONTROL");
    ASSERT_NE(uc, nullptr);
    EXPECT_EQ(uc->IceWake.size(), 2u);
    EXPECT_TRUE(uc->CloudsCheck);
}

// A light without a glow child would have nothing to switch with its sprite, so each one in the
// scene is checked and named on failure.
TEST(LinerContractScene, PortLightsHaveGlowsAndTheFrontBandsShareOneMaterialList) {
    LinerScene s("NorvessaSINK");
    s.seconds(1);
    auto lights = s.t.world->findComponents<LightsPort>();
    ASSERT_FALSE(lights.empty());
    for (LightsPort* l : lights) EXPECT_TRUE(l->LightGlows) << l->gameObject().name();
    auto* power = s.on<ShipPower>("SINK.point.POWER.OUT");
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(power->FrontShip && power->FrontShipLower);
    EXPECT_EQ(materialsOf(*power->FrontShip), materialsOf(*power->FrontShipLower));
}

// Checks the size of the push at the scene's real scale. The iceberg must stay put until the bow
// arrives, within 0.05, and then move between 0.02 and 0.4.
TEST(LinerContractScene, TheIcebergIsShovedAlongTheHullNotThrown) {
    LinerScene s("NorvessaSINK");
    auto* hit = s.on<ICEhit>("HullNorvess.Front.Collider");
    plat::GameObject* berg = s.t.world->find("Iceberg");
    ASSERT_TRUE(hit && berg);
    const plat::Vec3 before = berg->transform().position();
    s.seconds(1); // armed before the first frame
    // Counts frames so that a liner which misses the iceberg fails the test after 3600 frames
    // instead of looping for ever.
    int frames = 0;
    while (hit->Once && frames++ < 60 * 60) s.t.frames(1);
    ASSERT_FALSE(hit->Once) << "the liner never met the iceberg";
    const plat::Vec3 atHit = berg->transform().position();
    // The push lasts ten seconds, so after 12 s the iceberg has come to rest and the whole of its
    // path is measured.
    s.seconds(12);
    const float moved = plat::distance(berg->transform().position(), atHit);
    EXPECT_GT(moved, 0.02f);
    EXPECT_LT(moved, 0.4f); // well under the hull's beam per second, never hull lengths
    EXPECT_LT(plat::distance(atHit, before), 0.05f);
}

// With the ship left alone, the bow must reach the floe marked SINKship within the first 60 s, and
// the score screen must follow.
TEST(LinerContractScene, WithNoInputTheIceFieldEndsAtTheMassiveFloeTheBowMeets) {
    LinerScene s("NorvessaICE2pack");
    s.seconds(1);
    CollisionReact* massive = nullptr;
    for (CollisionReact* floe : s.t.world->findComponents<CollisionReact>())
        if (floe->SINKship) massive = floe;
    ASSERT_NE(massive, nullptr);
    // Still armed after one second, so the Once found cleared later comes from a meeting during
    // the run and not from the start.
    ASSERT_TRUE(massive->Once);
    s.seconds(59);
    EXPECT_FALSE(massive->Once) << "the bow never met the massive floe";
    // The canvas is hidden until the run ends, so it is searched for among all the scene's
    // objects. Its name must match exactly, with 20 dots.
    plat::GameObject* score = nullptr;
    for (plat::GameObject* o : s.t.world->sceneObjects())
        if (o->name() == "CANVAS" + std::string(20, '.') + " (SCORE)") score = o;
    ASSERT_NE(score, nullptr);
    // The score screen comes a short while after the hit, so up to 1800 more frames are allowed,
    // and the loop stops as soon as it shows.
    for (int i = 0; i < 30 * 60 && !score->activeInHierarchy(); ++i) s.t.frames(1);
    EXPECT_TRUE(score->activeInHierarchy());
}
