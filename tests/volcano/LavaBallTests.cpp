// Lava bombs: the landing on the mountain (one ground hit, smoke trails let go in order, slowing and fading),
// the blast point, trees set on fire, the splash and shrink on the sea; and trees that burn.
#include "volcano/LavaBall.h"

#include "volcano/DebrisFixture.h"
#include "volcano/TreeControl.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Ref;
using plat::Vec3;
using volcano_test::at;
using volcano_test::Debris;

namespace {

struct Bomb : Debris {
    GameObject* mountain = nullptr;
    GameObject* sea = nullptr;
    GameObject* bomb = nullptr;
    LavaBall* ball = nullptr;
    plat::Rigidbody* rb = nullptr;
    Ref<GameObject> smoke[3];

    explicit Bomb(bool blastPoint = true) {
        if (blastPoint) object("FINALblastPoint", {0.f, 1.5f, 0.f});
        mountain = &object("Mountain", {}, "Mountain");
        mountain->addComponent<plat::BoxCollider>();
        sea = &object("Sea", {}, "OceanTop");
        sea->addComponent<plat::BoxCollider>();
        bomb = &object("Bomb", {2.f, 1.f, 0.f}, "LavaBall");
        rb = &body(*bomb);
        ball = &bomb->addComponent<LavaBall>();
        ball->GroundHits = {&makeTemplate("Hit")};
        ball->RockCrack = {&makeTemplate("Crack")};
        ball->LavaSplatwater = {&makeTemplate("Splat")};
        for (int i = 0; i < 3; ++i) {
            GameObject& s = object("Smoke" + std::to_string(i + 1));
            s.transform().setParent(&bomb->transform());
            smoke[i] = &s;
        }
        ball->Smoke1 = smoke[0], ball->Smoke2 = smoke[1], ball->Smoke3 = smoke[2];
        frames(1);
    }
    bool attached(int i) const { return smoke[i]->transform().parent() == &bomb->transform(); }
};

} // namespace

TEST(LavaBall, LandsOnTheMountainWithOneGroundHitThenSlowsAndFades) {
    Bomb b;
    b.script({1000}); // the fade waits its longest whole draw, 3 s
    b.touch(*b.bomb, *b.mountain, {at({2.f, 0.9f, 0.f}), at({2.1f, 0.9f, 0.f}, {1.f, 0.f, 0.f})});
    EXPECT_EQ(b.count("Hit"), 1);
    GameObject* hit = b.first("Hit");
    EXPECT_EQ(hit->transform().position(), Vec3(2.f, 0.9f, 0.f)); // the first point only
    EXPECT_NEAR(hit->transform().forward().y, 1.f, 1e-5f);        // looks up off flat ground
    EXPECT_EQ(b.count("Crack"), 1);
    EXPECT_EQ(b.first("Crack")->transform().position(), Vec3(2.f, 1.f, 0.f));
    EXPECT_FALSE(b.attached(0) || b.attached(1) || b.attached(2));
    EXPECT_FLOAT_EQ(b.rb->drag, 1.2f);
    EXPECT_FLOAT_EQ(b.ball->Dis, std::sqrt(4.f + 0.25f));

    // A second landing leaves no second ground hit.
    b.touch(*b.bomb, *b.mountain, {at({2.f, 0.9f, 0.f})});
    EXPECT_EQ(b.count("Hit"), 1);

    b.runFor(3.0 - 2 * Debris::kDt);
    EXPECT_FLOAT_EQ(b.rb->mass, 1.f);
    b.runFor(3 * Debris::kDt);
    EXPECT_FLOAT_EQ(b.rb->mass, 5.f);
    EXPECT_FLOAT_EQ(b.rb->drag, 18.f);
    EXPECT_TRUE(b.bomb->getComponent<plat::Collider>()->isTrigger);
    Ref<GameObject> bomb = b.bomb;
    b.runFor(3.4);
    EXPECT_TRUE(bomb);
    b.runFor(0.2);
    EXPECT_FALSE(bomb);
}

TEST(LavaBall, SmokeTrailsAreLetGoOnlyInTheirOrder) {
    Bomb b;
    b.ball->Smoke1 = nullptr;
    b.touch(*b.bomb, *b.mountain, {at({2.f, 0.9f, 0.f})});
    EXPECT_TRUE(b.attached(0) && b.attached(1) && b.attached(2));

    Bomb c;
    c.ball->Smoke2 = nullptr;
    c.touch(*c.bomb, *c.mountain, {at({2.f, 0.9f, 0.f})});
    EXPECT_FALSE(c.attached(0));
    EXPECT_TRUE(c.attached(2));
}

TEST(LavaBall, AtTheBlastPointOrAsAHugeChunkItGoesAtOnceButLeavesItsMarks) {
    for (bool huge : {false, true}) {
        Bomb b;
        if (!huge) b.bomb->transform().setPosition({0.f, 1.4f, 0.05f});
        b.ball->HugeChunk = huge;
        Ref<GameObject> bomb = b.bomb;
        b.touch(*b.bomb, *b.mountain, {at({0.f, 1.4f, 0.f})});
        EXPECT_EQ(b.count("Hit"), 1);
        EXPECT_FALSE(b.attached(0));
        b.frames(1);
        EXPECT_FALSE(bomb) << huge;
    }
}

TEST(LavaBall, WithoutTheBlastPointTheLandingStillRuns) {
    Bomb b(false);
    b.touch(*b.bomb, *b.mountain, {at({2.f, 0.9f, 0.f})});
    EXPECT_EQ(b.count("Hit"), 1);
    EXPECT_FLOAT_EQ(b.rb->drag, 1.2f);
    b.frames(1);
    EXPECT_NE(b.first("Bomb"), nullptr);
}

TEST(LavaBall, OnTheSeaItSplashesOnceAndShrinksAway) {
    Bomb b;
    b.bomb->transform().setLocalScale(Vec3(1.f));
    b.script({0}); // no waits between the shrink steps
    b.touch(*b.bomb, *b.sea, {at({2.f, 0.f, 0.f}), at({2.2f, 0.f, 0.f})});
    EXPECT_EQ(b.count("Splat"), 1);
    EXPECT_NEAR(b.first("Splat")->transform().forward().y, 1.f, 1e-5f); // a flat sea still gives a valid turn
    EXPECT_FALSE(b.bomb->getComponent<plat::Collider>()->enabled());
    Ref<GameObject> bomb = b.bomb;
    b.frames(13); // the first divisor came with the splash, one more each frame
    ASSERT_TRUE(bomb);
    EXPECT_NEAR(b.bomb->transform().localScale().x, 3.f / 347.f, 3e-4f); // 14 of 15 divisors so far
    b.frames(2);
    EXPECT_FALSE(bomb);

    Bomb quiet;
    quiet.ball->noSplat = true;
    quiet.touch(*quiet.bomb, *quiet.sea, {at({2.f, 0.f, 0.f})});
    EXPECT_EQ(quiet.count("Splat"), 0);
}

TEST(LavaBall, SetsTheTreeItHitsOnFireAndSkipsATreeWithoutItsControl) {
    Bomb b;
    GameObject& tree = b.object("Tree", {3.f, 1.f, 0.f}, "Tree");
    plat::Rigidbody& trunk = b.body(tree);
    trunk.isKinematic = true;
    trunk.useGravity = false;
    auto& fire = tree.addComponent<TreeControl>();
    fire.Fire = {&b.makeTemplate("Fire")};
    GameObject& bare = b.object("Bare", {4.f, 1.f, 0.f}, "Tree");
    b.frames(1);
    b.touch(*b.bomb, tree);
    b.touch(*b.bomb, tree);
    b.touch(*b.bomb, bare);
    EXPECT_FALSE(trunk.isKinematic);
    EXPECT_TRUE(trunk.useGravity);
    EXPECT_EQ(b.count("Fire"), 2); // each hit adds a fire
    EXPECT_EQ(b.first("Fire")->transform().position(), Vec3(3.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(b.rb->drag, 0.f); // a tree is not the mountain
}

TEST(LavaBall, RecordsItsVelocityAtTwoAndFiveSeconds) {
    Bomb b;
    b.rb->setVelocity({1.f, 2.f, 3.f});
    b.runFor(1.9);
    EXPECT_EQ(b.ball->Vel, Vec3(0.f));
    b.rb->setVelocity({1.f, 2.f, 3.f}); // the null physics keeps what is set
    b.runFor(0.2);
    EXPECT_EQ(b.ball->Vel, Vec3(1.f, 2.f, 3.f));
    EXPECT_TRUE(b.ball->isCallPending("GetV2"));
}
