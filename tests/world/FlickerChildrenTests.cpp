// Sprite fades and flickers.
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "support/EffectsWorld.h"
#include "world/FadeSpriteIN.h"
#include "world/FlickerChildren.h"

#include <gtest/gtest.h>

// Two sprite effects are stepped frame by frame and read back from the renderers. FadeSpriteIN
// lowers alpha from 1 to 0 over its duration, on its own sprite or on a list; FlickerChildren
// toggles the sprites of its children for a while and then leaves them on. Both are set up before
// setActive(true), which starts them.
TEST(FadeSpriteIN, FadesFromFullToNothingOverItsDuration) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Scrape");
    auto& own = o.addComponent<plat::SpriteRenderer>();
    own.color = {0.2f, 0.4f, 0.6f, 0.3f};
    o.addComponent<FadeSpriteIN>().fadeDuration = 3.f;
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    // The sprite's own alpha of 0.3 is replaced: the fade starts from 1 whatever was there.
    EXPECT_GT(own.color.a, 0.98f);
    // Subtracting the clock lands on 1.5 s, half of the 3 s, where alpha is 1 - 1.5 / 3 = 0.5.
    t.seconds(1.5 - t.now());
    EXPECT_NEAR(own.color.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(own.color.r, 0.2f) << "the colour stays";
    t.seconds(1.55);
    EXPECT_EQ(own.color.a, 0.f);
    // Another second after the end shows that alpha rests at 0 and does not go negative.
    t.seconds(1);
    EXPECT_EQ(own.color.a, 0.f);
}

TEST(FadeSpriteIN, FadesItsListSkippingGoneSprites) {
    test::EffectsWorld t;
    plat::GameObject& a = t.world->createObject("A");
    auto& ra = a.addComponent<plat::SpriteRenderer>();
    plat::GameObject& b = t.world->createObject("B");
    auto& rb = b.addComponent<plat::SpriteRenderer>();
    plat::GameObject& o = t.object("Fader");
    auto& f = o.addComponent<FadeSpriteIN>();
    f.Scrapes = {&ra, &rb};
    o.setActive(true);
    // The sprite is destroyed after the fade has started, so the list holds a dead entry while the
    // fade is running.
    t.world->destroy(&b);
    t.seconds(3.1);
    EXPECT_EQ(ra.color.a, 0.f);
}

TEST(FlickerChildren, ChildSpritesFlickerThenStayOnAtEverySwitchOn) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Sparks");
    plat::SpriteRenderer* sprites[2];
    for (int i = 0; i < 2; ++i)
        sprites[i] = &t.world->createObject("Spark", &o.transform()).addComponent<plat::SpriteRenderer>();
    // A child without a sprite must be passed over.
    t.world->createObject("No sprite", &o.transform());
    auto& f = o.addComponent<FlickerChildren>();
    f.minFlickerTime = 0.05f;
    f.maxFlickerTime = 0.1f;
    f.flickerDuration = 1.f;
    o.setActive(true);
    // No frame has run yet, so the first toggle happens inside setActive.
    EXPECT_FALSE(sprites[0]->enabled()) << "the first toggle hides it";
    int toggles = 0;
    bool last = false;
    // Sixty frames run past the 1 s of flickering, so the checks after the loop see the final
    // state.
    for (int i = 0; i < 60; ++i) {
        t.frames(1, test::EffectsWorld::kFrame);
        if (sprites[0]->enabled() != last) ++toggles, last = sprites[0]->enabled();
    }
    EXPECT_GE(toggles, 1);
    EXPECT_TRUE(sprites[0]->enabled()) << "on once its time is up";
    EXPECT_TRUE(sprites[1]->enabled());
    o.setActive(false);
    o.setActive(true);
    EXPECT_FALSE(sprites[1]->enabled()) << "again at the next switch-on";
}

TEST(FlickerChildren, ZeroGapsWaitAFramePerToggle) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Lamp");
    auto& s = t.world->createObject("Bulb", &o.transform()).addComponent<plat::SpriteRenderer>();
    auto& f = o.addComponent<FlickerChildren>();
    f.flickerDuration = 0.5f;
    t.script({0.5, 0}); // a 0.5 s flicker with gaps of 0
    o.setActive(true);
    int toggles = 1; // the first, at the switch-on
    bool last = s.enabled();
    for (int i = 0; i < 30; ++i) {
        t.frames(1, test::EffectsWorld::kFrame);
        if (s.enabled() != last) ++toggles, last = s.enabled();
    }
    // With a gap of 0 each toggle must still wait for the next frame, otherwise the flicker would
    // spin within one frame and the clock would never reach 0.5 s.
    EXPECT_GE(toggles, 20) << "about one toggle a frame";
    EXPECT_LE(toggles, 27);
    // The sprites end switched on whether the number of toggles was odd or even.
    EXPECT_TRUE(s.enabled());
}
