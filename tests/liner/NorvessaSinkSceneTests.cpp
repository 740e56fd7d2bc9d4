// The free sinking scene under way: a scripted swipe on the telegraph and a held right joystick.
#include "gameflow/SceneNames.h"
#include "liner/SINKfast.h"
#include "liner/SINKfast1.h"
#include "liner/SINKsplit.h"
#include "liner/SinkSpeed.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Dump.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

namespace {

struct SinkScene : test::SceneRun {
    explicit SinkScene(const std::string& script) : SceneRun("NorvessaSINK", script) {}
    UserControl& uc() { return *t.world->find("NORVESSA.MAIN.CONTROL")->getComponent<UserControl>(); }
    plat::Transform& ship() { return t.world->find("NORVESSA.MAIN.CONTROL")->transform(); }
};

} // namespace

TEST(NorvessaSinkScene, SwipeToFullAheadAndHoldRightTurnsToStarboard) {
    // The wheel sits at about (1114, 609) of the reference screen; a swipe toward larger x steps to full ahead.
    // The wheel rides on the deck camera, which shows once the start camera's 10 s are over.
    SinkScene s(R"({"events": [
        {"at": 11.0, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}},
        {"at": 2.0, "joystick": {"name": "Variable Joystick Right", "x": 1}}]})");
    s.seconds(0.5);
    EXPECT_EQ(s.uc().CruSetting, 2);
    EXPECT_NEAR(s.uc().S, -341.f, 0.01f);
    plat::Vec3 start = s.ship().position();
    s.seconds(11.5);
    EXPECT_EQ(s.uc().CruSetting, 3);
    s.seconds(28);
    EXPECT_NEAR(s.uc().S, -432.f, 0.01f);
    EXPECT_GT(s.uc().turnS, 1.f);
    float yaw = s.ship().eulerAngles().y;
    EXPECT_GT(yaw, 5.f);
    EXPECT_LT(yaw, 90.f); // a wide, slow turn to starboard
    plat::Vec3 moved = s.ship().position() - start;
    EXPECT_GT(moved.z, 1.f);
    EXPECT_GT(moved.x, 0.f);
}

TEST(NorvessaSinkScene, SameSeedSameDump) {
    std::string script =
        R"({"events": [{"at": 1.0, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}}]})";
    SinkScene a(script), b(script);
    a.seconds(8);
    b.seconds(8);
    EXPECT_EQ(plat::dumpScene(*a.t.world), plat::dumpScene(*b.t.world));
}

TEST(NorvessaSinkScene, WithNoInputTheStagesSpeedUpInOrderAndTheRunEndsAfterTheWreckGoesUnder) {
    SinkScene s(R"({"events": []})");
    s.seconds(60);
    plat::GameObject* model = s.t.world->find(names::kNorvessa3);
    ASSERT_TRUE(model);
    EXPECT_TRUE(s.t.log.contains("ICE COLLISION"));
    auto* fast1 = s.t.world->findComponent<SINKfast1>();
    auto* fast = s.t.world->findComponent<SINKfast>();
    auto* split = s.t.world->findComponent<SINKsplit>();
    ASSERT_TRUE(fast1 && fast && split);
    // The seconds at which each marker first met the sea.
    double fast1At = -1, fastAt = -1, splitAt = -1;
    for (int frame = 0; frame < 440 * 60 && splitAt < 0; ++frame) {
        s.t.frames(1);
        const double now = 60 + frame / 60.0;
        if (fast1At < 0 && !fast1->Once) fast1At = now;
        if (fastAt < 0 && !fast->Once) fastAt = now;
        if (splitAt < 0 && !split->Once) splitAt = now;
    }
    ASSERT_GT(fast1At, 0);
    EXPECT_LT(fast1At, fastAt);
    EXPECT_LT(fastAt, splitAt);
    EXPECT_TRUE(split->Split);
    // The split writes the last and fastest rates.
    auto* sink = model->getComponent<SinkSpeed>();
    ASSERT_TRUE(sink);
    EXPECT_FLOAT_EQ(sink->ValueSink, 1.9e-6f);
    s.seconds(300 - splitAt);
    EXPECT_FLOAT_EQ(sink->ValueSink, 1.9e-6f);
    s.seconds(180); // 480 s
    EXPECT_EQ(s.t.world->activeSceneName(), "NorvessaSINK");
    EXPECT_LT(model->transform().position().y, -1.f);
    s.seconds(220); // 700 s: the stern's end-of-run trigger has sent the run back to the menu
    EXPECT_EQ(s.t.world->activeSceneName(), "MenuMain");
}

TEST(NorvessaSinkScene, AScriptedSwipeReachesTheTelegraphInAWindowWithoutATouchScreen) {
    SinkScene s(R"({"events": [{"at": 11.0, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}}]})");
    s.t.world->input().setTouchSupported(false); // what the window backend reports on a desktop
    s.seconds(12);
    EXPECT_EQ(s.uc().CruSetting, 3);
}

TEST(NorvessaSinkScene, TheEngineLoopIsHeardFromTheDeckCameraFromTheStartWithoutAGap) {
    SinkScene s(R"({"events": []})");
    plat::GameObject* rudder = s.t.world->find("Rudder");
    ASSERT_TRUE(rudder);
    for (int frame = 0; frame < 15 * 60; ++frame) {
        s.t.frames(1);
        if (frame < 30) continue; // the loop fades in from silence
        bool heard = false;
        const plat::Vec3 ear = s.t.world->audio().listenerPosition(); // the start camera, then the deck camera
        for (auto* src : rudder->getComponents<plat::AudioSource>())
            heard = heard || (src->isPlaying() && plat::attenuation(plat::RolloffMode::Linear,
                                                                    plat::distance(rudder->transform().position(), ear),
                                                                    src->minDistance, src->maxDistance) > 0.05f);
        ASSERT_TRUE(heard) << "silent at frame " << frame;
    }
    EXPECT_GE(s.t.world->audio().audibleVoiceCount(), 1u);
}

TEST(NorvessaSinkScene, TheHullVisiblyBreaksInTwoAndTheBowBlockGoesDownWithTheWreck) {
    SinkScene s(R"({"events": []})");
    auto* split = s.t.world->findComponent<SINKsplit>();
    plat::GameObject* fore = s.t.world->find("Hull.Fore");
    plat::GameObject* aft = s.t.world->find("Hull.Aft");
    plat::GameObject* bow = s.t.world->find("Bow.Mesh");
    ASSERT_TRUE(split && fore && aft && bow);
    s.seconds(1);
    int frames = 0;
    while (!split->Split && frames++ < 400 * 60) s.t.frames(1);
    ASSERT_TRUE(split->Split);
    auto pitch = [](plat::GameObject* o) {
        float x = o->transform().localEulerAngles().x;
        return x > 180.f ? x - 360.f : x;
    };
    EXPECT_NEAR(pitch(fore), 0.f, 0.5f);
    s.seconds(28);
    EXPECT_GT(pitch(fore), 10.f); // the bow section goes down
    EXPECT_LT(pitch(aft), -6.f);  // the stern section settles back
    s.seconds(120);
    EXPECT_LT(bow->transform().position().y, -0.2f);
}
