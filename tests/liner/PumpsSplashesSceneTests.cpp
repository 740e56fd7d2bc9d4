// The free sinking scene with "Start Pumps?" answered YES: the pumps spray, fail in pairs on the sinking
// timeline, the wake fades, the hull's splash markers come on as the bow goes under and leave their
// splashes on the sea when fired.
#include "gameflow/SceneNames.h"
#include "liner/SINKcontrol.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/WaterPump.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/SceneRun.h"
#include "world/SplashActivator.h"
#include "world/SplashSpawn.h"

#include <gtest/gtest.h>

namespace {

// The hit comes at about 35 s; the prompt shows 40 s later for 10 s.
constexpr const char* kYesToPumps = R"({"events": [
    {"at": 78.0, "button": "StartCAPorder"}, {"at": 79.0, "button": "YES..orders"}]})";

struct PumpScene : test::SceneRun {
    PumpScene() : SceneRun("NorvessaSINK", kYesToPumps) {}
    double now() const { return t.world->time().time(); }
    void until(double when) {
        while (now() < when - 1e-9) t.frames(1);
    }
    std::vector<WaterPump*> pumps() {
        std::vector<WaterPump*> out;
        for (auto& ref : t.world->find(names::kNorvessa3)->getComponent<SINKcontrol>()->WaterPumps)
            out.push_back(ref.get()->getComponent<WaterPump>());
        return out;
    }
    static bool spraying(WaterPump& p) {
        auto* jet = p.waterEffect.get();
        return jet && jet->emissionRate == 77.f && jet->particleCount() > 0;
    }
};

} // namespace

TEST(PumpsSplashesScene, PumpsSprayFailInPairsTheWakeFadesAndSplashMarkersComeOnAsTheBowGoesUnder) {
    PumpScene s;
    auto* sink = s.t.world->find(names::kNorvessa3)->getComponent<SINKcontrol>();
    ASSERT_TRUE(sink);
    while (!sink->Sinking && s.now() < 60) s.t.frames(1);
    ASSERT_TRUE(sink->Sinking) << "no iceberg hit";
    const double hit = s.now();

    // The wake takes its fade material 20 s after the hit and fades to 0.05.
    auto* wake = s.t.world->find("Hull.Wake.Main")->getComponent<plat::MeshRenderer>();
    s.until(hit + 19.9);
    EXPECT_FALSE(wake->ownsMaterial(0));
    s.until(hit + 26);
    ASSERT_TRUE(wake->ownsMaterial(0));
    const float mid = wake->sharedMaterial()->getColor("_BaseColor").a;
    EXPECT_LT(mid, 0.31f);
    EXPECT_GT(mid, 0.05f);
    s.until(hit + 33);
    EXPECT_FLOAT_EQ(wake->sharedMaterial()->getColor("_BaseColor").a, 0.05f);

    s.until(78);
    auto* wheel = s.t.world->find(names::kTouchControler)->getComponent<TouchSpriteRotationController>();
    ASSERT_TRUE(wheel && wheel->CAPtext);
    EXPECT_EQ(wheel->CAPtext.get()->text, "Start Pumps?");
    s.until(100);
    EXPECT_TRUE(wheel->PumpsON);
    auto pumps = s.pumps();
    ASSERT_EQ(pumps.size(), 4u);
    for (WaterPump* p : pumps) {
        EXPECT_TRUE(PumpScene::spraying(*p)) << p->gameObject().name();
        EXPECT_TRUE(p->audioLoopRunning);
        EXPECT_TRUE(p->pumpAudioSource.get()->isPlaying());
    }
    // The first pair fails 133 s after the hit, the second pair 32 to 65 s after that.
    s.until(hit + 132.9);
    for (WaterPump* p : pumps) EXPECT_FALSE(p->isNotWorking) << "not yet: " << p->gameObject().name();
    s.until(hit + 140);
    EXPECT_TRUE(pumps[0]->isNotWorking && pumps[1]->isNotWorking);
    EXPECT_FLOAT_EQ(pumps[0]->waterEffect.get()->emissionRate, 0.f);
    EXPECT_FLOAT_EQ(pumps[1]->waterEffect.get()->emissionRate, 0.f);
    EXPECT_TRUE(PumpScene::spraying(*pumps[2]) && PumpScene::spraying(*pumps[3]));

    s.until(300);
    for (WaterPump* p : pumps) {
        EXPECT_TRUE(p->isNotWorking);
        EXPECT_FLOAT_EQ(p->currentRate, 0.f);
        EXPECT_FALSE(p->pumpAudioSource.get()->isPlaying());
    }

    // The splash markers along the hull: on once a check found them at or below the activation height.
    auto* activator = s.t.world->find(names::kNorvessa3)->getComponent<SplashActivator>();
    ASSERT_TRUE(activator);
    ASSERT_EQ(activator->splashObjects.size(), 18u);
    std::vector<plat::GameObject*> on;
    size_t fired = 0; // the water line reached these already: the detector fired and removed them
    for (auto& ref : activator->splashObjects) {
        plat::GameObject* m = ref.get();
        if (!m) {
            ++fired;
            continue;
        }
        if (m->activeSelf()) on.push_back(m);
        else EXPECT_GT(m->transform().position().y, activator->activationHeight - 0.1f) << m->name();
    }
    EXPECT_GE(on.size() + fired, 6u) << "the bow's markers";
    EXPECT_LT(on.size() + fired, 18u) << "the stern's are still above the water";
    EXPECT_LT(activator->RepeatTime, 37.f);
    // Fired as the water-line detector fires them: each leaves a splash on the sea.
    std::vector<plat::Vec3> at;
    for (plat::GameObject* m : on) {
        EXPECT_FALSE(m->getComponent<plat::MeshRenderer>()->enabled()) << "markers are invisible";
        at.push_back(m->transform().position());
        m->getComponent<SplashSpawn>()->StartSplash();
        EXPECT_FALSE(m->activeSelf());
    }
    s.seconds(1);
    int splashes = 0;
    for (plat::GameObject* o : s.t.world->sceneObjects()) {
        if (o->name() != "HullSplashBurst" || !o->activeInHierarchy()) continue;
        ++splashes;
        auto* ps = o->getComponent<plat::ParticleSystem>();
        ASSERT_TRUE(ps);
        EXPECT_TRUE(ps->isEmitting());
        EXPECT_GT(ps->particleCount(), 0);
    }
    // The markers fired here and those the detector fired on its own (a splash lasts two minutes).
    EXPECT_GE(splashes, static_cast<int>(on.size()));
    EXPECT_GE(splashes, 6) << "the bow's splashes on the sea";
}
