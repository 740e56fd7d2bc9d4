// The repeating player: plays on new sources at their times, fades, and the sources going after a clip's length.
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/PlaySoundAmount.h"

#include <gtest/gtest.h>

namespace {

// Sets up a player that repeats a 5 s clip every 2 s, then follows the recorded plays and the
// audio sources on its object. Because the clip outlasts the delay, several sources exist at once,
// and each goes when its own clip ends. The tests step to moments inside these overlaps to check
// fades, the number of live sources and the play count.
struct Repeater {
    test::EffectsWorld t;
    PlaySoundAmount* player = nullptr;
    Repeater(int amount, bool fadeIn, bool withClips = true) {
        plat::GameObject& o = t.object("Horn");
        player = &o.addComponent<PlaySoundAmount>();
        player->RepeatAmount = amount;
        player->Delaytime = 2.f;
        player->Soundlevel = 0.8f;
        player->FadeIn = fadeIn;
        player->MinDistance = 2.f;
        player->MaxDistance = 30.f;
        player->RolloffMode = plat::RolloffMode::Linear;
        if (withClips) player->SoundClip = {plat::AudioClip::silent(5.f)};
        o.setActive(true);
    }
    // Looked up afresh on each call, since a source pointer kept from earlier may belong to a
    // source that has gone.
    std::vector<plat::AudioSource*> sources() { return player->gameObject().getComponents<plat::AudioSource>(); }
};

} // namespace

TEST(PlaySoundAmount, ThreePlaysTwoSecondsApartAndTheLastFadesOut) {
    Repeater r(3, false);
    r.t.seconds(4.1);
    ASSERT_EQ(r.t.audio->plays.size(), 3u);
    // Plays are due at 0, 2 and 4 s; the tolerance covers the frame on which each one lands.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.t.audio->plays[i].at, 2.0 * i, 0.03) << i;
    auto s = r.sources();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]->rolloffMode, plat::RolloffMode::Linear);
    EXPECT_FLOAT_EQ(s[0]->maxDistance, 30.f);
    EXPECT_FLOAT_EQ(s[0]->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(s[0]->volume(), 0.8f);
    r.t.seconds(2.5); // 2.5 s into the last play's fade
    // The last play falls from 0.8 to 0 over its 5 s clip, so it is near 0.4 halfway. The first
    // source ended at 5 s, while the other two last until 7 and 9 s.
    EXPECT_NEAR(r.sources().back()->volume(), 0.4f, 0.02f);
    EXPECT_EQ(r.sources().size(), 2u) << "each source goes when its clip has played";
    r.t.seconds(3);
    // The fade-out lowers the player's own Soundlevel too, not just the volume of the source.
    EXPECT_FLOAT_EQ(r.player->Soundlevel, 0.f);
    EXPECT_TRUE(r.sources().empty());
    EXPECT_EQ(r.t.audio->plays.size(), 3u);
}

TEST(PlaySoundAmount, TheFirstPlayFadesInWhenAsked) {
    Repeater r(3, true);
    r.t.seconds(2.5);
    auto s = r.sources();
    ASSERT_EQ(s.size(), 2u);
    // Halfway through the 5 s clip the fade-in has reached half of 0.8.
    EXPECT_NEAR(s[0]->volume(), 0.8f * 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(s[1]->volume(), 0.8f) << "only the first play fades in";
}

TEST(PlaySoundAmount, AtLeastOnePlayAndNothingWithoutClips) {
    // An amount of 0 is raised to one play, whereas a missing clip list gives none and leaves the
    // count at 0.
    Repeater once(0, false);
    once.t.seconds(10);
    EXPECT_EQ(once.t.audio->plays.size(), 1u);
    EXPECT_EQ(once.player->currentPlayCount(), 1);
    Repeater none(3, false, false);
    none.t.seconds(10);
    EXPECT_TRUE(none.t.audio->plays.empty());
    EXPECT_EQ(none.player->currentPlayCount(), 0);
}
