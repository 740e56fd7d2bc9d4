// Sinking debris and the two water-level helpers: detach, untag, heavy drag and removal; settling to the
// water level; removal below it.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "support/EffectsWorld.h"
#include "world/CheckHight.h"
#include "world/LerpPos.h"
#include "world/SinkObj.h"

#include <gtest/gtest.h>

// Follows floating and sinking objects frame by frame until they settle or are removed. Scripted
// random draws fix the sinking delay, so each stage can be checked just before and just after it
// is due. The height tests place an object first and activate it afterwards, because its starting
// height decides what happens to it.
TEST(SinkObj, DetachesUntagsAndIsRemoved7Point5To9Point5SecondsAfterItsFirstFrame) {
    for (int draw : {4, 5, 6}) {
        test::EffectsWorld t;
        // The draw is the number of seconds between losing the tag and the heavy drag. Removal
        // comes at 0.5 + draw + 3 s, so a draw of 4 gives 7.5 s and a draw of 6 gives 9.5 s.
        t.script({static_cast<double>(draw)});
        plat::GameObject& deck = t.world->createObject("Deck");
        deck.transform().setPosition({1, 0, 0});
        plat::GameObject& o = t.object("Crate", &deck.transform());
        o.setTag("Stack");
        o.transform().setLocalPosition({0, 0.1f, 0});
        auto& rb = o.addComponent<plat::Rigidbody>();
        auto& box = o.addComponent<plat::BoxCollider>();
        o.addComponent<SinkObj>();
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(o.transform().parent(), nullptr);
        EXPECT_FLOAT_EQ(o.transform().position().x, 1.f) << "the world pose is kept";
        t.seconds(0.5);
        EXPECT_EQ(o.tag(), "Untagged");
        // Stops 0.04 s short of the moment when the collider goes off; the next step passes it by
        // 0.02 s.
        t.seconds(draw - 0.04);
        EXPECT_TRUE(box.enabled());
        t.seconds(0.06);
        EXPECT_FALSE(box.enabled());
        EXPECT_FLOAT_EQ(rb.drag, 12.f);
        // Now 2.92 s after the collider went off, so the crate must still exist; the next 0.12 s
        // crosses the 3 s mark.
        t.seconds(2.9);
        EXPECT_EQ(t.count("Crate"), 1) << draw;
        t.seconds(0.12);
        EXPECT_EQ(t.count("Crate"), 0) << draw;
    }
}

TEST(LerpPos, EasesToTheWaterLevelAndStopsOnceWithinAMillimetre) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Chair.Float");
    o.transform().setPosition({0.3f, 0.0475f, 0.2f});
    auto& lp = o.addComponent<LerpPos>();
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    // The level is -0.0525, so the first frame moves y by 0.004, from 0.0475 to 0.0435.
    EXPECT_NEAR(o.transform().position().y, 0.0475f - 0.1f * 0.04f, 1e-6); // 0.02 s × 2 of the 0.1 gap
    EXPECT_FLOAT_EQ(o.transform().position().x, 0.3f);
    t.seconds(3);
    EXPECT_FLOAT_EQ(o.transform().position().y, -0.0525f);
    EXPECT_FALSE(lp.enabled());

    plat::GameObject& near = t.object("Chair.Near");
    // Only 0.0005 above the level, which is already inside the millimetre.
    near.transform().setPosition({0, -0.052f, 0});
    auto& lp2 = near.addComponent<LerpPos>();
    near.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_FLOAT_EQ(near.transform().position().y, -0.0525f) << "snapped in the same frame";
    EXPECT_FALSE(lp2.enabled());
}

TEST(CheckHight, RemovesOnlyWhatStartsBelowMinus0Point054) {
    struct Case {
        float y;
        int left;
    };
    // The limit itself stays: -0.054 is kept and -0.0541 is removed.
    for (const Case& c : {Case{-0.054f, 1}, Case{-0.0541f, 0}, Case{0.1f, 1}}) {
        test::EffectsWorld t;
        plat::GameObject& o = t.object("Bag.Float");
        o.transform().setPosition({0, c.y, 0});
        o.addComponent<CheckHight>();
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(t.count("Bag.Float"), c.left) << c.y;
    }
}
