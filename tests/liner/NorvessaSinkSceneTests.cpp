// The free sinking scene under way: a scripted swipe on the telegraph and a held right joystick.
#include "gameflow/SceneNames.h"
#include "liner/SINKsplit.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "platform/Dump.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

struct SinkScene {
    test::GameWorld t;
    explicit SinkScene(const std::string& script) {
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        auto input = plat::ScriptedInput::fromText(script, "script", err);
        EXPECT_TRUE(input) << err;
        t.world->input().addSource(std::move(input));
        EXPECT_TRUE(t.world->loadScene("NorvessaSINK", &err)) << err;
    }
    UserControl& uc() { return *t.world->find(names::kNorvessaMainControl)->getComponent<UserControl>(); }
    plat::Transform& ship() { return t.world->find(names::kNorvessaMainControl)->transform(); }
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

TEST(NorvessaSinkScene, SwipeToFullAheadAndHoldRightTurnsToStarboard) {
    // The wheel sits at about (1114, 609) of the reference screen; a swipe toward larger x steps to full ahead.
    SinkScene s(R"({"events": [
        {"at": 1.0, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}},
        {"at": 2.0, "joystick": {"name": "Variable Joystick Right", "x": 1}}]})");
    s.seconds(0.5);
    EXPECT_EQ(s.uc().CruSetting, 2);
    EXPECT_NEAR(s.uc().S, -341.f, 0.01f);
    plat::Vec3 start = s.ship().position();
    s.seconds(1.5);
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

TEST(NorvessaSinkScene, WithNoInputTheLinerStrikesTheIceSplitsAndGoesUnder) {
    SinkScene s(R"({"events": []})");
    s.seconds(60);
    plat::GameObject* model = s.t.world->find(names::kNorvessa3);
    ASSERT_TRUE(model);
    EXPECT_TRUE(s.t.log.contains("ICE COLLISION"));
    s.seconds(590);
    EXPECT_EQ(s.t.world->activeSceneName(), "NorvessaSINK");
    EXPECT_LT(model->transform().position().y, -0.05f);
    auto splits = s.t.world->findComponents<SINKsplit>(true);
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_TRUE(splits[0]->Split);
}
