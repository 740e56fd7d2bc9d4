// The splash markers' schedule: collected and hidden at creation, checks at shrinking intervals from 30 s
// after the start, markers switched on once low enough and never off again.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/SplashActivator.h"

#include <gtest/gtest.h>

namespace {

// Drives the splash schedule against a liner whose markers sit at chosen heights. The markers must
// exist before the holder is activated, because activation collects and hides them. Tests then
// either call CheckDistances directly or start the timed sequence and run the clock up to a
// moment. RepeatTime serves as the check counter: each check takes 1.5 off it until it reaches 4,
// so its value tells how many checks have run.
struct Markers {
    test::EffectsWorld t;
    SplashActivator* sa = nullptr;
    std::vector<plat::GameObject*> marks;
    explicit Markers(std::vector<float> heights) {
        plat::GameObject& liner = t.world->createObject("Norvessa3");
        for (std::size_t i = 0; i < heights.size(); ++i) {
            plat::GameObject& m = t.world->createObject("SPLASH." + std::to_string(i), &liner.transform());
            m.setTag("SPLASH");
            m.transform().setPosition({0.f, heights[i], 0.f});
            marks.push_back(&m);
        }
        plat::GameObject& hidden = t.world->createObject("SPLASH.hidden", &liner.transform());
        hidden.setTag("SPLASH");
        hidden.setActive(false);
        plat::GameObject& holder = t.object("Activator");
        sa = &holder.addComponent<SplashActivator>();
        sa->activationHeight = -0.03f;
        sa->RepeatTime = 10.f; // the scene's value is replaced at creation
        holder.setActive(true);
    }
    // Takes an absolute world time, not a length. It moves in whole frames and can pass the target
    // by up to one, which is why callers leave a margin on either side of an event.
    void runUntil(double when) {
        while (t.now() < when) t.frames(1, test::EffectsWorld::kFrame);
    }
    int on() const {
        int n = 0;
        for (auto* m : marks) n += m->activeSelf() ? 1 : 0;
        return n;
    }
};

} // namespace

TEST(SplashActivator, CreationCollectsTheShownMarkersAndHidesThem) {
    Markers m({0.f, -0.03f, -0.05f});
    EXPECT_EQ(m.sa->splashObjects.size(), 3u) << "a marker hidden at creation is not collected";
    EXPECT_EQ(m.on(), 0);
    EXPECT_FLOAT_EQ(m.sa->RepeatTime, 37.f);
}

TEST(SplashActivator, ACheckSwitchesOnMarkersAtOrBelowTheHeightAndNeverOff) {
    Markers m({0.f, -0.03f, -0.05f});
    m.sa->CheckDistances();
    EXPECT_FALSE(m.marks[0]->activeSelf());
    EXPECT_TRUE(m.marks[1]->activeSelf()) << "exactly at the height";
    EXPECT_TRUE(m.marks[2]->activeSelf());
    EXPECT_FLOAT_EQ(m.sa->RepeatTime, 35.5f);
    // Moves one marker below the height and another above it, so the second check tests both
    // directions.
    m.marks[0]->transform().setPosition({0.f, -0.04f, 0.f});
    m.marks[2]->transform().setPosition({0.f, 0.2f, 0.f});
    m.sa->CheckDistances();
    EXPECT_EQ(m.on(), 3) << "the lower one joins; the raised one stays on";
}

TEST(SplashActivator, ChecksFallAt30And65Point5And99Point5And132SecondsAfterTheStart) {
    Markers m({0.1f});
    m.sa->StartWaveChecks();
    float repeat = 37.f;
    // Each wait is the RepeatTime left after the check before it: 30 + 35.5 = 65.5, then + 34 =
    // 99.5, + 32.5 = 132 and + 31 = 163.
    for (double at : {30.0, 65.5, 99.5, 132.0, 163.0}) {
        m.runUntil(at - 0.03);
        EXPECT_FLOAT_EQ(m.sa->RepeatTime, repeat) << "not yet at " << at;
        m.runUntil(at + 0.05);
        repeat -= 1.5f;
        EXPECT_FLOAT_EQ(m.sa->RepeatTime, repeat) << "checked by " << at;
    }
}

TEST(SplashActivator, TheWaitSettlesAtFiveSecondsAndRepeatTimeAtFour) {
    Markers m({0.1f});
    // From 37, 22 checks of 1.5 reach 4; the other eight show that it stays there.
    for (int i = 0; i < 30; ++i) m.sa->CheckDistances();
    EXPECT_FLOAT_EQ(m.sa->RepeatTime, 4.f);
    m.sa->StartWaveChecks();
    m.runUntil(30.05);
    // Lowered just after the check at 30 s, so only the next check can switch it on, and that
    // comes 5 s later although RepeatTime is 4.
    m.marks[0]->transform().setPosition({0.f, -0.1f, 0.f});
    m.runUntil(34.97);
    EXPECT_FALSE(m.marks[0]->activeSelf());
    m.runUntil(35.05);
    EXPECT_TRUE(m.marks[0]->activeSelf());
}

TEST(SplashActivator, ASecondStartLeavesOneSequenceWhoseFirstCheckIs30SecondsLater) {
    Markers m({0.1f});
    m.sa->StartWaveChecks();
    m.runUntil(20);
    m.sa->StartWaveChecks();
    m.runUntil(49.97);
    // Had the first sequence lived on, its check at 30 s would have left 35.5 here.
    EXPECT_FLOAT_EQ(m.sa->RepeatTime, 37.f) << "the first sequence was stopped";
    m.runUntil(50.05);
    EXPECT_FLOAT_EQ(m.sa->RepeatTime, 35.5f) << "exactly one check";
}

TEST(SplashActivator, AMarkerDestroyedBeforeACheckIsSkipped) {
    Markers m({-0.05f, -0.05f});
    m.t.world->destroy(m.marks[0]);
    m.t.frames(1, test::EffectsWorld::kFrame);
    m.sa->CheckDistances();
    // Only the surviving marker is read, since on() would also follow the pointer to the destroyed
    // one.
    EXPECT_TRUE(m.marks[1]->activeSelf());
}
