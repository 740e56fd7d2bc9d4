// The blinker's timing over its children, the alternating fades, and the empty cases.
#include "gameflow/SpriteBlinker.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

constexpr double kFrame = 1.0 / 100.0;

struct Blinker {
    test::GameWorld t;
    SpriteBlinker* blinker = nullptr;
    std::vector<plat::SpriteRenderer*> sprites;
    double now = 0;
    Blinker(int children, float fade = 0.5f, bool withSprites = true) {
        plat::World& w = *t.world;
        GameObject& root = w.createObject("Blinker");
        root.setActive(false);
        for (int i = 0; i < children; ++i) {
            GameObject& c = w.createObject("Child." + std::to_string(i), &root.transform());
            sprites.push_back(withSprites ? &c.addComponent<plat::SpriteRenderer>() : nullptr);
        }
        blinker = &root.addComponent<SpriteBlinker>();
        blinker->fadeDuration = fade;
        root.setActive(true);
    }
    void until(double s) {
        while (now < s - 1e-9) {
            t.frames(1, kFrame);
            now += kFrame;
        }
    }
    float alpha(int i) const { return sprites[static_cast<std::size_t>(i)]->color.a; }
};

} // namespace

TEST(SpriteBlinker, ThreeChildrenFadeOutInOutThenPauseFiveSeconds) {
    Blinker b(3);
    b.until(0.05);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(b.alpha(i), 0.f);
    // Child 0 fades out from full alpha at 1 s: half way through its 0.5 s fade at 1.25 s.
    b.until(0.995);
    EXPECT_FLOAT_EQ(b.alpha(0), 0.f);
    b.until(1.255);
    EXPECT_NEAR(b.alpha(0), 0.5f, 0.03f);
    b.until(1.6);
    EXPECT_FLOAT_EQ(b.alpha(0), 0.f);
    // Child 1 fades in at 2 s, child 2 fades out at 3 s.
    b.until(1.995);
    EXPECT_FLOAT_EQ(b.alpha(1), 0.f);
    b.until(2.6);
    EXPECT_FLOAT_EQ(b.alpha(1), 1.f);
    b.until(3.255);
    EXPECT_NEAR(b.alpha(2), 0.5f, 0.03f);
    // Then 5 s of pause; child 0 fades in at 9 s.
    b.until(8.9);
    EXPECT_FLOAT_EQ(b.alpha(0), 0.f);
    b.until(9.6);
    EXPECT_FLOAT_EQ(b.alpha(0), 1.f);
}

TEST(SpriteBlinker, WithTwoChildrenTheFirstAlwaysFadesOutAndTheSecondIn) {
    Blinker b(2);
    // Over three passes every change of child 0 is downward once its fade has begun, and of child 1 upward.
    float last0 = 0.f, last1 = 0.f;
    int fadesOut = 0, fadesIn = 0;
    for (int frame = 0; frame < 2200; ++frame) {
        b.until(b.now + kFrame);
        const float a0 = b.alpha(0), a1 = b.alpha(1);
        if (a0 > last0 + 0.5f) ++fadesOut; // a fade out starts from full alpha
        else EXPECT_LE(a0, last0 + 1e-6f) << b.now;
        EXPECT_GE(a1, last1 - 1e-6f) << b.now;
        if (a1 > last1 && last1 == 0.f) ++fadesIn;
        if (a1 == 1.f) b.sprites[1]->color.a = last1 = 0.f; // ready for the next fade in
        else last1 = a1;
        last0 = a0;
    }
    EXPECT_EQ(fadesOut, 3);
    EXPECT_EQ(fadesIn, 3);
}

TEST(SpriteBlinker, AFadeOfNoLengthSetsItsEndAtOnce) {
    Blinker b(2, 0.f);
    b.until(1.025);
    EXPECT_FLOAT_EQ(b.alpha(0), 0.f);
    b.until(2.025);
    EXPECT_FLOAT_EQ(b.alpha(1), 1.f);
}

TEST(SpriteBlinker, NoChildrenOrNoSpritesFadeNothing) {
    Blinker none(0);
    none.until(20);
    Blinker bare(3, 0.5f, false);
    bare.until(20);
    SUCCEED();
}
