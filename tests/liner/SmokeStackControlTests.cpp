// The funnel paths: standing (three draws in four when it may stand), slow collapse, fast collapse.
#include "liner/SmokeStackControl.h"
#include "people/RopeAnchorWiggle.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

constexpr double kFrame = 0.02;

struct Funnel {
    test::GameWorld t;
    GameObject* holder = nullptr;
    SmokeStackControl* stack = nullptr;
    GameObject* intact = nullptr;
    GameObject* collapsed = nullptr;
    GameObject* vent = nullptr;
    plat::ParticleSystem* smoke = nullptr;
    RopeAnchorWiggle* first = nullptr;
    std::vector<RopeAnchorWiggle*> cables;

    /// `draws` feeds the random source in order (the standing draw, then the delays).
    Funnel(bool noDestroy, std::vector<double> draws) {
        t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
        plat::World& w = *t.world;
        intact = &w.createObject("Funnel");
        intact->addComponent<plat::MeshRenderer>();
        collapsed = &w.createObject("Funnel collapsed");
        vent = &w.createObject("Vent smoke");
        smoke = &w.createObject("Smoke").addComponent<plat::ParticleSystem>();
        // The cables are held inactive: their flights are the ropes' business, here only the snap call counts.
        GameObject& cable1 = w.createObject("Cable 1");
        cable1.setActive(false);
        first = &cable1.addComponent<RopeAnchorWiggle>();
        holder = &w.createObject("Funnel holder");
        holder->setActive(false);
        stack = &holder->addComponent<SmokeStackControl>();
        stack->smokeStackmain = intact;
        stack->smokeStackdestroy = collapsed;
        stack->smokeVent = vent;
        stack->ps = smoke; // ps2 left empty
        stack->Cable1 = &first->gameObject();
        for (int i = 0; i < 2; ++i) {
            GameObject& stay = w.createObject("Stay " + std::to_string(i));
            stay.setActive(false);
            auto* c = &stay.addComponent<RopeAnchorWiggle>();
            cables.push_back(c);
            stack->Cables.emplace_back(&c->gameObject());
        }
        stack->Cables.emplace_back(); // an empty entry
        stack->NoDestroy = noDestroy;
        stack->DestoyTime = 7.f;
        holder->setActive(true);
        t.frames(1, kFrame);
    }
    bool isCollapsed() const {
        return collapsed->activeSelf() && !intact->getComponent<plat::MeshRenderer>()->enabled() && !vent->activeSelf();
    }
    void run(double seconds) { t.frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
};

} // namespace

TEST(SmokeStackControl, MayStandThreeDrawsInFour) {
    for (int draw : {1, 2, 3, 4}) {
        Funnel f(true, {static_cast<double>(draw)});
        EXPECT_EQ(f.stack->NoDestroyOnce, draw != 2) << draw;
        EXPECT_EQ(f.cables[0]->NoBreak, draw != 2) << draw;
        EXPECT_FALSE(f.collapsed->activeSelf());
    }
    Funnel always(false, {1});
    EXPECT_FALSE(always.stack->NoDestroyOnce);
}

TEST(SmokeStackControl, StandingFunnelOnlySnapsItsCablesAndRemovesItsHolder) {
    Funnel f(true, {1, 5}); // stands; the cables snap 5 s after the water arrives
    plat::Ref<SmokeStackControl> stack(f.stack);
    f.stack->StartDestroy();
    EXPECT_TRUE(f.t.log.contains("NoDestroyOnce is true, skipping destruction."));
    EXPECT_TRUE(f.first->Once); // not yet
    f.run(5.1);
    EXPECT_FLOAT_EQ(f.smoke->emissionRate, 0.f);
    EXPECT_FALSE(f.cables[0]->Once); // snapped
    EXPECT_FALSE(f.isCollapsed());
    f.run(2);
    EXPECT_TRUE(!stack || f.t.world->find("Funnel holder") == nullptr);
    EXPECT_FALSE(f.isCollapsed());
}

TEST(SmokeStackControl, SlowCollapse) {
    Funnel f(false, {4.5, 11, 2}); // snap at 4.5 s, collapse at 11 s, cables' snap delay 2
    f.stack->StartDestroy();
    EXPECT_FALSE(f.first->Once); // snapped
    f.run(4.4);
    EXPECT_TRUE(f.cables[0]->Once); // not yet
    f.run(0.2);
    EXPECT_FALSE(f.cables[0]->Once); // snapped
    EXPECT_FALSE(f.cables[1]->Once); // snapped
    EXPECT_FLOAT_EQ(f.cables[0]->SnapDelay, 2.f);
    EXPECT_FALSE(f.isCollapsed());
    f.run(6.5);
    EXPECT_TRUE(f.isCollapsed());
}

TEST(SmokeStackControl, FastCollapseEvenWhenItWouldHaveStood) {
    Funnel f(true, {1, 1.2, 1.9, 1}); // stands; snap at 1.2 s, collapse at 1.9 s, snap delay 1
    ASSERT_TRUE(f.stack->NoDestroyOnce);
    f.stack->StartDestroyNow();
    EXPECT_FALSE(f.first->Once); // snapped
    f.run(1.3);
    EXPECT_FALSE(f.cables[1]->Once); // snapped
    EXPECT_FLOAT_EQ(f.cables[1]->SnapDelay, 1.f);
    EXPECT_FALSE(f.isCollapsed());
    f.run(0.7);
    EXPECT_TRUE(f.isCollapsed());
}

TEST(SmokeStackControl, DrawsStayInsideTheirIntervalsWithTheWorldsSeed) {
    Funnel f(false, {});
    f.t.world->setRandom(std::make_unique<plat::Random>(7));
    f.stack->StartDestroyNow();
    f.run(1.0);
    EXPECT_FALSE(f.isCollapsed());
    EXPECT_TRUE(f.cables[0]->Once);  // not yet
    f.run(1.25);                     // past 1.8 and 2.2 s
    EXPECT_FALSE(f.cables[0]->Once); // snapped
    EXPECT_TRUE(f.isCollapsed());
    EXPECT_TRUE(f.cables[0]->SnapDelay == 1.f || f.cables[0]->SnapDelay == 2.f);
}
