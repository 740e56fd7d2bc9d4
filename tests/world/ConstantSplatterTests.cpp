// The repeating effect: the first copy after 30 s, then one every 5 to 11 s, and copies that do not pile up.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/ConstantSplatter.h"
#include "world/DestroyObjectTimer.h"

#include <gtest/gtest.h>

namespace {

// Runs ConstantSplatter on a scripted list of intervals, so the moment of each copy is known and
// can be checked just before and just after. The template stays inactive in the world, and the
// component is activated once its fields are set. With selfRemoving the template carries its own
// 100 s timer, which outlasts these tests, so a copy that vanishes earlier was removed by
// copyLifetime.
struct Splatter {
    test::EffectsWorld t;
    plat::GameObject* effect = nullptr;
    ConstantSplatter* cs = nullptr;
    explicit Splatter(bool selfRemoving, std::vector<double> draws) {
        t.script(std::move(draws));
        effect = &t.world->createObject("Spray.Burst");
        effect->setActive(false);
        if (selfRemoving) effect->addComponent<DestroyObjectTimer>().DeleteTime = 100.f;
        plat::GameObject& o = t.object("Funnel.Splatter");
        o.transform().setPosition({0.3f, -0.04f, 0.1f});
        cs = &o.addComponent<ConstantSplatter>();
        cs->SE = effect;
        cs->copyLifetime = 12.f;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
    // The template has the same name as its copies and is counted too, hence the minus 1.
    int copies() const { return t.count("Spray.Burst") - 1; }
};

} // namespace

TEST(ConstantSplatter, FirstCopyAfter30SecondsThenOneEachDrawnInterval) {
    Splatter s(true, {5, 11, 7});
    s.t.seconds(29.96);
    EXPECT_EQ(s.copies(), 0);
    s.t.seconds(0.06);
    EXPECT_EQ(s.copies(), 1);
    s.t.seconds(4.96);
    EXPECT_EQ(s.copies(), 1);
    s.t.seconds(0.06);
    EXPECT_EQ(s.copies(), 2) << "5 s later";
    // The third copy is due at 30 + 5 + 11 = 46 s. The first is then 16 s old, past the 12 s
    // copyLifetime, yet still counted.
    s.t.seconds(10.94);
    EXPECT_EQ(s.copies(), 2);
    s.t.seconds(0.06);
    EXPECT_EQ(s.copies(), 3) << "11 s later";
}

TEST(ConstantSplatter, CopiesGoAfterTheirLifetimeUnlessTheTemplateRemovesItself) {
    Splatter s(false, {11, 11, 11, 11});
    s.t.seconds(30.02);
    ASSERT_EQ(s.copies(), 1);
    s.t.seconds(11.96);
    EXPECT_EQ(s.copies(), 2) << "the second copy at 41 s; the first goes at 42 s";
    s.t.seconds(0.06);
    EXPECT_EQ(s.copies(), 1);
    // Copies every 11 s fall at 52, 63, 74, 85 and 96 s; the one of 85 s goes at 97 s.
    s.t.seconds(60);
    EXPECT_EQ(s.copies(), 1) << "at 102 s only the copy of 96 s is left";

    Splatter own(true, {11, 11, 11, 11});
    own.t.seconds(30.02 + 12.1);
    EXPECT_EQ(own.copies(), 2) << "the template's own timer decides";
}
