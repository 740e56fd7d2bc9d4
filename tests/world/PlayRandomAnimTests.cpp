// The animation starters: one named state, a random one of three or six, the speed, and the "Idle" lead-in.
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/PlayAnimation.h"
#include "world/PlayRandomAnim.h"
#include "world/flareAdjust.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Gives an object an animator with eight named states, puts a starter component beside it and
// checks which state and speed it picks. The components are filled in while the object is still
// off, then it is switched on and one frame is run, after which the choice can be read from the
// animator. For the random starter this is repeated over many seeds to see the spread of choices.
// The two simpler starters use the same animator and are checked after a single frame.
plat::Animator& animatorWith(plat::GameObject& o) {
    auto& a = o.addComponent<plat::Animator>();
    for (const char* s : {"Idle", "A", "B", "C", "D", "E", "F", "Burn"}) {
        auto c = std::make_shared<plat::AnimationClip>();
        c->name = s;
        c->length = 10.f;
        a.clips.push_back(c);
    }
    return a;
}

// One complete start of PlayRandomAnim. The seed fixes the draws, so a given seed and setUp give
// the same state and speed on each run.
struct Starter {
    test::EffectsWorld t;
    PlayRandomAnim* p = nullptr;
    plat::Animator* anim = nullptr;
    Starter(const std::function<void(PlayRandomAnim&)>& setUp, std::uint64_t seed) : t(seed) {
        plat::GameObject& o = t.object("Walker");
        anim = &animatorWith(o);
        p = &o.addComponent<PlayRandomAnim>();
        p->PlayClip1 = "A", p->PlayClip2 = "B", p->PlayClip3 = "C";
        p->PlayClip4 = "D", p->PlayClip5 = "E", p->PlayClip6 = "F";
        // Runs after the six clip names are set and before the object is switched on, so a case
        // can override any field in time for the start.
        setUp(*p);
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
};

// Starts a fresh world for each seed from 1 to `seeds` and counts how often each state was
// playing, checking on the way that ChosenClip names the state the animator is really in.
std::map<std::string, int> statesOver(const std::function<void(PlayRandomAnim&)>& setUp, int seeds = 90) {
    std::map<std::string, int> seen;
    for (int s = 1; s <= seeds; ++s) {
        Starter st(setUp, static_cast<std::uint64_t>(s));
        ++seen[st.anim->currentStateName()];
        EXPECT_EQ(st.anim->currentStateName(), st.p->ChosenClip);
    }
    return seen;
}

} // namespace

TEST(PlayRandomAnim, WhichStatesCanBeChosen) {
    auto first = statesOver([](PlayRandomAnim& p) { p.SellectAnimation = true; });
    // Nothing is left to chance here: all 90 seeds must give the first clip.
    EXPECT_EQ(first, (std::map<std::string, int>{{"A", 90}}));
    auto three = statesOver([](PlayRandomAnim&) {});
    EXPECT_EQ(three.size(), 3u);
    // An even split would be 30 each; more than 15 allows for chance but still catches a state
    // that is rarely drawn.
    for (auto& [state, n] : three) EXPECT_GT(n, 15) << state;
    auto six = statesOver([](PlayRandomAnim& p) { p.ExtraAnim = true; });
    // With six states an even share is only 15, so it is enough that each one turns up.
    EXPECT_EQ(six.size(), 6u);
}

TEST(PlayRandomAnim, TheSpeed) {
    struct Case {
        const char* label;
        std::function<void(PlayRandomAnim&)> setUp;
        float low, high;
    };
    for (const Case& c : {Case{"random", [](PlayRandomAnim&) {}, 0.7f, 1.2f},
                          Case{"set", [](PlayRandomAnim& p) { p.SetSpeed = true; }, 1.f, 1.f},
                          Case{"custom",
                               [](PlayRandomAnim& p) {
                                   // Both switches are on. SetSpeed alone gives 1, so a speed from
                                   // 2 to 3 shows that CustomSpeed wins.
                                   p.CustomSpeed = true;
                                   p.SetSpeed = true;
                                   p.speedmin = 2.f, p.speedmax = 3.f;
                               },
                               2.f, 3.f}}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            Starter st(c.setUp, seed);
            EXPECT_GE(st.anim->speed, c.low) << c.label;
            EXPECT_LE(st.anim->speed, c.high) << c.label;
            EXPECT_FLOAT_EQ(st.p->RanSpeed, st.anim->speed) << c.label;
        }
    }
}

TEST(PlayRandomAnim, TheDelayedStartLeadsInFromIdle) {
    Starter st(
        [](PlayRandomAnim& p) {
            p.DelayAnim = true;
            // Fixes the final state as A, so that only the timing of the change is under test.
            p.SellectAnimation = true;
        },
        1);
    EXPECT_EQ(st.anim->currentStateName(), "Idle");
    // The frame in Starter has already passed, so the checks fall at about 0.12 s and 0.18 s; the
    // lead-in must end between them.
    st.t.seconds(0.1);
    EXPECT_EQ(st.anim->currentStateName(), "Idle");
    st.t.seconds(0.06);
    EXPECT_EQ(st.anim->currentStateName(), "A");
}

TEST(PlayAnimation, PlaysItsStateAtARandomOrUsualSpeed) {
    for (bool randomSpeed : {false, true}) {
        test::EffectsWorld t(2);
        plat::GameObject& o = t.object("Flag");
        auto& a = animatorWith(o);
        auto& p = o.addComponent<PlayAnimation>();
        p.PlayThisAnim = "B";
        p.RandomSpeed = randomSpeed;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(a.currentStateName(), "B");
        // The test never sets AimControl: the component has to find the animator on its own
        // object.
        EXPECT_EQ(p.AimControl.get(), &a);
        if (randomSpeed) {
            EXPECT_GE(a.speed, 0.7f);
            EXPECT_LE(a.speed, 1.2f);
        } else {
            EXPECT_FLOAT_EQ(a.speed, 1.f);
        }
    }
}

TEST(flareAdjust, PlaysTheFlaresStateOnce) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Flare");
    auto& a = animatorWith(o);
    o.addComponent<flareAdjust>().PlayThisAnim = "Burn";
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(a.currentStateName(), "Burn");
}
