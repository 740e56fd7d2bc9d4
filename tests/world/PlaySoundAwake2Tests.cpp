// The switch-on player: which switch-ons play, from where, the shrinking delay and halving volume, and the
// copies that remove themselves.
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/PlaySoundAwake2.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Prepares a switched-off object with a voice player, then switches it on and off and counts the
// sounds recorded. Plays are never cleared, so the counts add up over successive switch-ons, and
// state kept in the player, such as its delay and level, carries over as well. The chatter point
// and the object stand at different places, so the position of a play tells which origin was used.
// A copy may remove itself when switched on, after which the player pointer must not be used.
struct Voice {
    test::EffectsWorld t;
    PlaySoundAwake2* player = nullptr; // gone once a copy has removed itself
    plat::GameObject* object = nullptr;
    plat::GameObject* chatter = nullptr;
    explicit Voice(const std::function<void(PlaySoundAwake2&)>& setUp, bool withChatter = true, std::uint64_t seed = 1)
        : t(seed) {
        if (withChatter) {
            chatter = &t.world->createObject("CHATTERpoints");
            chatter->transform().setPosition({0, 5, 0});
        }
        plat::GameObject& o = t.object("Voice");
        object = &o;
        o.transform().setPosition({1, 0, 0});
        player = &o.addComponent<PlaySoundAwake2>();
        player->Soundlevel = 0.6f;
        player->playsound = {plat::AudioClip::silent(1.f)};
        player->DelayTime = 2.f;
        // Runs while the object is still off, so the case's options are in place at the first
        // switch-on.
        setUp(*player);
    }
    /// Switches the object on, runs `s` seconds, switches it off and counts the plays so far.
    std::size_t switchOn(double s = 3) {
        object->setActive(true);
        t.seconds(s);
        object->setActive(false);
        return t.audio->plays.size();
    }
};

} // namespace

TEST(PlaySoundAwake2, WhichSwitchOnsPlay) {
    struct Case {
        const char* label;
        bool dontFirst, delay, twice;
        std::size_t afterFirst, afterSecond; // plays in all after each switch-on
    };
    // The usual 3 s run outlasts the 2 s delay, so delayed plays come before the switch-off. The
    // combined rows show how options interact: a delayed play is heard even on the first switch-on
    // despite Dontplay1ststart, while playtwice doubles only a switch-on that plays at all.
    for (Case c :
         {Case{"plain", false, false, false, 1, 2}, Case{"twice", false, false, true, 2, 4},
          Case{"delayed", false, true, false, 1, 2}, Case{"not first", true, false, false, 0, 1},
          Case{"not first, delayed", true, true, false, 1, 2}, Case{"not first, twice", true, false, true, 0, 2}}) {
        Voice v([&](PlaySoundAwake2& p) {
            p.Dontplay1ststart = c.dontFirst;
            p.DelayPlay = c.delay;
            p.playtwice = c.twice;
        });
        EXPECT_EQ(v.switchOn(), c.afterFirst) << c.label;
        EXPECT_EQ(v.switchOn(), c.afterSecond) << c.label;
        // Play reaches 2 even in the rows whose first switch-on was silent, so it does not count
        // sounds.
        EXPECT_EQ(v.player->Play, 2) << c.label;
    }
}

TEST(PlaySoundAwake2, PlaysFromTheChatterPointsOrItsOwnPlace) {
    Voice fromChatter([](PlaySoundAwake2&) {});
    fromChatter.switchOn();
    ASSERT_EQ(fromChatter.t.audio->plays.size(), 1u);
    EXPECT_EQ(fromChatter.t.audio->plays[0].settings.position, plat::Vec3(0, 5, 0));
    EXPECT_FLOAT_EQ(fromChatter.t.audio->plays[0].settings.volume, 0.6f);

    // A custom origin keeps the chatter origin unset, so it plays at its own position.
    Voice custom([](PlaySoundAwake2& p) { p.CustomOrigin = p.transform(); });
    custom.switchOn();
    ASSERT_EQ(custom.t.audio->plays.size(), 1u);
    EXPECT_EQ(custom.t.audio->plays[0].settings.position, plat::Vec3(1, 0, 0));

    // Without a chatter object in the world the player falls back to its own position.
    Voice alone([](PlaySoundAwake2&) {}, false);
    alone.switchOn();
    ASSERT_EQ(alone.t.audio->plays.size(), 1u);
    EXPECT_EQ(alone.t.audio->plays[0].settings.position, plat::Vec3(1, 0, 0));
}

TEST(PlaySoundAwake2, TheDelayShrinksAndTheVolumeHalvesForGood) {
    Voice v([](PlaySoundAwake2& p) {
        p.playtwice = true;
        p.HalfVol2ndtime = true;
        p.DelayTime = 8.f;
    });
    float delay = v.player->DelayTime, level = v.player->Soundlevel;
    for (int i = 0; i < 4; ++i) {
        // Nine seconds outlast the longest possible delay, 8 s, so the second play comes before
        // the switch-off. Each round starts from the values the last one left: the level goes 0.6,
        // 0.3, 0.15, 0.075, 0.0375, and the delay may at most halve, from 8 to no less than 4,
        // then 2, 1 and 0.5.
        v.switchOn(9);
        EXPECT_LE(v.player->DelayTime, delay);
        EXPECT_GE(v.player->DelayTime, delay * 0.5f);
        EXPECT_FLOAT_EQ(v.player->Soundlevel, level * 0.5f);
        delay = v.player->DelayTime;
        level = v.player->Soundlevel;
    }
}

TEST(PlaySoundAwake2, AboutOneCopyInThreeRemovesItselfAndNeverSpeaks) {
    int removed = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Voice v([](PlaySoundAwake2& p) { p.RandomDel = true; }, true, seed);
        // Taken before the switch-on because the raw pointer cannot tell whether its component has
        // gone; the reference becomes empty.
        plat::Ref<PlaySoundAwake2> ref(v.player);
        const std::size_t plays = v.switchOn(0.1);
        if (!ref) {
            ++removed;
            EXPECT_EQ(plays, 0u) << seed;
        } else {
            EXPECT_EQ(plays, 1u) << seed;
        }
    }
    // A third of 60 is 20. The seeds are fixed, so the count is repeatable, and the wide limits
    // only guard the rough proportion.
    EXPECT_GT(removed, 10);
    EXPECT_LT(removed, 30);
}
