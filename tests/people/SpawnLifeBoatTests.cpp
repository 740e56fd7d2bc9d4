// The lowered boat: its descent and sway beside the moving liner body, and its release at the water line.
#include "WalkerScene.h"
#include "people/RopeControl.h"
#include "people/SpawnLifeBoat.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using plat::Vec3;

namespace {

// Builds the boat as it hangs before lowering: its own component and both ropes switched off, and
// the floating boat an inactive child. Without the liner the body to follow is left out and the
// rest stays the same.
std::string lowered(bool withLiner = true) {
    std::string liner = withLiner ? R"({"name": "NORVESSA.MAIN.CONTROL", "rotation": [0, 20, 0],
        "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},)"
                                  : "";
    return "[" + liner + R"(
        {"name": "Rope1", "id": "r1", "components": [{"type": "RopeControl", "enabled": false}]},
        {"name": "Rope2", "id": "r2", "components": [{"type": "RopeControl", "enabled": false}]},
        {"name": "Lowered", "position": [0.2, 0.1, 0.3], "scale": [2, 1, 1], "components": [{"type": "SpawnLifeBoat",
            "enabled": false, "fields": {"Rope1": "r1", "Rope2": "r2", "LifeBoatDeploy": "float", "Passangers": "seated",
            "LifeBoatBob": "bob", "flip": true}}],
         "children": [
            {"name": "Seated", "id": "seated", "position": [0, 0.01, 0]},
            {"name": "Float", "id": "float", "active": false, "position": [0, 0.002, 0.01], "components": [
                {"type": "Rigidbody", "fields": {"useGravity": false}}],
             "children": [{"name": "Bob", "id": "bob"}]}]}])";
}

struct LoweringScene : test::WalkerScene {
    using WalkerScene::WalkerScene;
    SpawnLifeBoat& boat() { return *any("Lowered")->getComponent<SpawnLifeBoat>(); }
    // Walks all scene objects because find() passes over inactive ones, and the floating boat is
    // inactive until the release. Gives null when no object has the name.
    plat::GameObject* any(const std::string& name) const {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
};

} // namespace

TEST(SpawnLifeBoat, ItGoesDownAtItsDrawnPaceWhileFollowingTheLinerBody) {
    LoweringScene s(lowered());
    s.frames(2);
    EXPECT_FALSE(s.boat().lower); // switched off until the davits hand over
    s.boat().setEnabled(true);
    s.frames(1);
    SpawnLifeBoat& b = s.boat();
    ASSERT_TRUE(b.lower);
    EXPECT_FLOAT_EQ(b.tiltSpeed, 0.2f);
    EXPECT_FLOAT_EQ(b.forwardSpeed, 1.8e-4f);
    EXPECT_GE(b.swaySpeed, 0.8f);
    EXPECT_LE(b.swaySpeed, 2.f);
    EXPECT_GE(b.tiltOffset, -5.f);
    EXPECT_LE(b.tiltOffset, 4.f);
    // The tilt is drawn as a whole number of degrees, so cutting off the fraction must change
    // nothing.
    EXPECT_EQ(b.tiltOffset, static_cast<float>(static_cast<int>(b.tiltOffset)));
    // Read after the first enabled frame, so that the drop measured below covers just the ten
    // seconds that follow.
    const float y0 = s.find("Lowered")->transform().position().y;
    s.find("NORVESSA.MAIN.CONTROL")->transform().setPosition({1.f, 0.f, 0.f});
    s.seconds(10);
    const Vec3 at = s.find("Lowered")->transform().position();
    EXPECT_NEAR(at.y, y0 - 10 * b.lowerSpeed, 2e-4f);
    const float sway = b.swayAmount + 1e-5f;
    // The liner body moved by 1 along x, and the boat keeps its distance from it: 0.2 becomes 1.2,
    // give or take the sway.
    EXPECT_NEAR(at.x, 1.2f, sway);
    EXPECT_NEAR(at.z, 0.3f + b.forwardOffset, sway);
    EXPECT_NEAR(b.forwardOffset, 10 * 1.8e-4f, 1e-5f);
}

TEST(SpawnLifeBoat, WithoutTheLinerBodyItStaysPut) {
    LoweringScene s(lowered(false));
    s.boat().setEnabled(true);
    s.seconds(2);
    EXPECT_NEAR(plat::distance(s.find("Lowered")->transform().position(), {0.2f, 0.1f, 0.3f}), 0.f, 1e-6f);
}

TEST(SpawnLifeBoat, TheReleaseHandsOverToTheFloatingBoatWithTheLinersVelocity) {
    LoweringScene s(lowered());
    auto* liner = s.find("NORVESSA.MAIN.CONTROL")->getComponent<plat::Rigidbody>();
    liner->setVelocity({0.1f, 0.f, 0.2f});
    liner->setAngularVelocity({0.f, 0.3f, 0.f});
    // Taken before the release, while the parent still places it: about (0.2, 0.102, 0.31) in the
    // world. Letting go of the parent must not shift it.
    const Vec3 floatAt = s.any("Float")->transform().position();
    s.boat().ActivateChildren();
    plat::GameObject* f = s.find("Float");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parent(), nullptr);
    EXPECT_NEAR(plat::distance(f->transform().position(), floatAt), 0.f, 1e-6f);
    // The parent's x scale of 2 is carried over into the freed boat, and flip turns its sign,
    // hence -2.
    EXPECT_EQ(f->transform().localScale(), Vec3(-2.f, 1.f, 1.f));
    EXPECT_EQ(s.any("Seated")->parent(), s.any("Bob"));
    auto* body = f->getComponent<plat::Rigidbody>();
    // The liner's own velocity is handed over as it is. Adding the part its spin gives at the
    // boat's offset would make this about (0.193, 0, 0.14) instead.
    EXPECT_EQ(body->velocity(), Vec3(0.1f, 0.f, 0.2f));
    EXPECT_EQ(body->angularVelocity(), Vec3(0.f, 0.3f, 0.f));
    EXPECT_TRUE(s.find("Rope1")->getComponent<RopeControl>()->enabled());
    EXPECT_TRUE(s.find("Rope2")->getComponent<RopeControl>()->enabled());
    EXPECT_FALSE(s.find("Lowered"));
}

// No rope, floating boat, passengers or liner is set here, so each step of the release has to cope
// with an unset reference.
TEST(SpawnLifeBoat, AReleaseWithNothingToHandOverOnlyHidesTheBoat) {
    LoweringScene s(R"([{"name": "Lowered", "components": [{"type": "SpawnLifeBoat", "enabled": false}]}])");
    s.boat().ActivateChildren();
    EXPECT_FALSE(s.find("Lowered"));
}
