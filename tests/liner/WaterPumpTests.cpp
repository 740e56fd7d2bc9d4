// The bilge pump: the jet's ramp, the sound loop with its fade-in and fade-out, failure for good, and the
// clip lists and delays it must not trip over.
#include "liner/WaterPump.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;

// One pump with a recorded sound output. By default a 6 s clip is repeated every 4 s, so a new
// clip begins while the one before still has 2 s left; the expected counts and fades in the tests
// follow from these two numbers.
struct PumpRig {
    test::EffectsWorld t;
    WaterPump* pump = nullptr;
    plat::ParticleSystem* jet = nullptr;
    explicit PumpRig(Clips clips = {plat::AudioClip::silent(6.f)}, bool withJet = true, float repeatDelay = 4.f) {
        plat::GameObject& o = t.object("Pump.Fore.Port");
        if (withJet) {
            plat::GameObject& spray = t.world->createObject("Pump.Spray", &o.transform());
            jet = &spray.addComponent<plat::ParticleSystem>();
            jet->emissionRate = 50.f; // the scene's value; the pump starts it at 0
        }
        pump = &o.addComponent<WaterPump>();
        // Null when the rig is built without a jet, which is the case the pump has to ignore.
        pump->waterEffect = jet;
        pump->SoundClip = std::move(clips);
        pump->Soundlevel = 0.8f;
        pump->RolloffMode = plat::RolloffMode::Linear;
        pump->MinDistance = 0.3f;
        pump->MaxDistance = 6.f;
        pump->repeatDelay = repeatDelay;
        // Activated last, so the pump finds its jet, clips and distances already set when it
        // wakes.
        o.setActive(true);
    }
    plat::AudioSource& source() { return *pump->pumpAudioSource.get(); }
    // Counts the clips started so far, not those still sounding.
    std::size_t plays() const { return t.audio->plays.size(); }
};

} // namespace

TEST(WaterPump, CreationSilencesTheJetAndSetsUpAPositionalSource) {
    PumpRig r;
    // The rig gave the jet a rate of 50, so a zero here was written by the pump.
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_FLOAT_EQ(r.pump->currentRate, 0.f);
    ASSERT_TRUE(r.pump->pumpAudioSource);
    EXPECT_EQ(r.pump->SoundPoint.get(), &r.pump->gameObject()) << "no sound point: its own object";
    plat::AudioSource& s = r.source();
    EXPECT_FLOAT_EQ(s.spatialBlend, 1.f);
    EXPECT_EQ(s.rolloffMode, plat::RolloffMode::Linear);
    EXPECT_FLOAT_EQ(s.minDistance, 0.3f);
    EXPECT_FLOAT_EQ(s.maxDistance, 6.f);
    // The source does not loop by itself, because the repeats are timed by repeatDelay and not by
    // the clip's length.
    EXPECT_FALSE(s.loop);
    EXPECT_FALSE(s.playOnAwake);
    // The volume starts at 0 and not at Soundlevel, since the first clip has to fade in.
    EXPECT_FLOAT_EQ(s.volume(), 0.f);
    EXPECT_EQ(r.plays(), 0u);
}

TEST(WaterPump, AStartedPumpRampsTo77InAbout2Point6SecondsAndSounds) {
    PumpRig r;
    r.pump->StartPump();
    EXPECT_TRUE(r.pump->audioLoopRunning);
    EXPECT_EQ(r.plays(), 1u) << "the first clip plays at once";
    r.t.seconds(1.0);
    // The rate climbs by 30 per second, or 0.6 per frame of 0.02 s, so the tolerance of 0.7 allows
    // for one frame more or less.
    EXPECT_NEAR(r.jet->emissionRate, 30.f, 0.7f);
    EXPECT_NEAR(r.source().volume(), 0.8f / 6.f, 0.01f) << "fading in over the clip's 6 s";
    // At 2.5 s the ramp has reached about 75, still short of the limit. At 2.6 s it would be at 78
    // and has to be held at exactly 77.
    r.t.seconds(1.5); // 77 / 30 = 2.567 s
    EXPECT_LT(r.jet->emissionRate, 77.f);
    r.t.seconds(0.1);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 77.f);
    EXPECT_FLOAT_EQ(r.pump->currentRate, 77.f);
    r.t.seconds(1.5); // the second clip, 4 s after the first, plays at the full level
    EXPECT_EQ(r.plays(), 2u);
    // Now 6.6 s after the start: the 6 s fade-in is over and the third clip, due at 8 s, has not
    // begun. The last wait goes on to 8.7 s and passes it.
    r.t.seconds(2.5);
    EXPECT_FLOAT_EQ(r.source().volume(), 0.8f);
    EXPECT_EQ(r.plays(), 2u);
    r.t.seconds(2.1);
    EXPECT_EQ(r.plays(), 3u);
}

TEST(WaterPump, StartingARunningPumpAgainChangesNothingVisible) {
    PumpRig r;
    r.pump->StartPump();
    r.t.seconds(1.0);
    const float rate = r.pump->currentRate;
    r.pump->StartPump();
    EXPECT_GE(r.pump->currentRate, rate) << "the new ramp goes on from the current rate";
    // A second start may take its first step at once, which is 30 times 0.02, or 0.6. The small
    // extra term only absorbs float rounding.
    EXPECT_LE(r.pump->currentRate, rate + 30.f * 0.02f + 1e-4f) << "one step at most";
    EXPECT_EQ(r.plays(), 1u) << "the sound loop is not started twice";
    // At 4.5 s the one loop has played at 0 s and 4 s. A second loop started at 1 s would have
    // added a clip of its own.
    r.t.seconds(3.5);
    EXPECT_EQ(r.plays(), 2u);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 77.f);
}

TEST(WaterPump, AStoppedPumpRampsDownFadesOutAndNeverStartsAgain) {
    PumpRig r;
    r.pump->StartPump();
    r.t.seconds(7.0); // the second clip started at 4 s: 3 s of it are left
    ASSERT_FLOAT_EQ(r.source().volume(), 0.8f);
    const std::size_t before = r.plays();
    r.pump->StopPump();
    EXPECT_TRUE(r.pump->isNotWorking);
    EXPECT_FALSE(r.pump->audioLoopRunning);
    // Halfway through the 3 s fade the volume is half of 0.8. The jet falls by 30 per second on
    // its own schedule: 77 less 45 leaves 32, and it is empty after about 2.6 s, before the sound
    // ends.
    r.t.seconds(1.5);
    EXPECT_NEAR(r.source().volume(), 0.4f, 0.02f) << "halfway through the rest of the clip";
    EXPECT_NEAR(r.jet->emissionRate, 32.f, 0.7f);
    r.t.seconds(1.6);
    EXPECT_FLOAT_EQ(r.source().volume(), 0.f);
    EXPECT_FALSE(r.source().isPlaying());
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    r.pump->StartPump();
    // Longer than the repeat delay of 4 s, so a sound loop that was still alive would have played
    // again by now.
    r.t.seconds(5.0);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_EQ(r.plays(), before) << "no clip after the failure";
}

TEST(WaterPump, StopBeforeAnyStartFailsThePumpForGood) {
    PumpRig r;
    r.pump->StopPump();
    r.pump->StopPump(); // the timeline may stop a pump more than once
    // The failure is recorded even though the pump never ran, and it makes the later start do
    // nothing: neither the jet nor the sound begins.
    EXPECT_TRUE(r.pump->isNotWorking);
    r.pump->StartPump();
    r.t.seconds(3.0);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_EQ(r.plays(), 0u);
    EXPECT_FALSE(r.pump->audioLoopRunning);
}

TEST(WaterPump, StoppedDuringTheFirstFadeInItFadesFromWhereItGotOverTheRestOfTheClip) {
    PumpRig r;
    r.pump->StartPump();
    r.t.seconds(3.0); // half of the 6 s fade-in: 0.4
    // The fade-out must begin at this level. Beginning at Soundlevel would make the sound jump
    // from 0.4 to 0.8 at the moment the pump fails.
    const float reached = r.source().volume();
    EXPECT_NEAR(reached, 0.4f, 0.02f);
    r.pump->StopPump();
    r.t.seconds(1.5);
    EXPECT_NEAR(r.source().volume(), reached * 0.5f, 0.02f) << "3 s of the clip were left";
    r.t.seconds(1.6);
    EXPECT_FLOAT_EQ(r.source().volume(), 0.f);
}

TEST(WaterPump, WithoutAJetStartAndStopAreIgnored) {
    PumpRig r({plat::AudioClip::silent(6.f)}, false);
    r.pump->StartPump();
    r.pump->StopPump();
    // Without a jet, stopping does not even mark the pump as failed, and starting plays no sound
    // although a clip is there.
    EXPECT_FALSE(r.pump->isNotWorking);
    EXPECT_FALSE(r.pump->audioLoopRunning);
    EXPECT_EQ(r.plays(), 0u);
}

TEST(WaterPump, EmptyClipEntriesAreSkippedAndAListOfOnlyEmptyEntriesRunsSilent) {
    auto clip = plat::AudioClip::silent(6.f);
    {
        PumpRig r({nullptr, clip, nullptr});
        r.pump->StartPump();
        // Clips start at 0, 4, 8 and 12 s, which makes four. The empty entries cost neither a turn
        // nor a delay.
        r.t.seconds(12.1);
        EXPECT_EQ(r.plays(), 4u);
        for (auto& p : r.t.audio->plays) EXPECT_EQ(p.clip, clip);
    }
    {
        PumpRig r({nullptr, nullptr});
        r.pump->StartPump();
        r.t.seconds(5.0);
        // With nothing to play the loop ends and clears its flag, while the ramp of the jet runs
        // on its own and reaches its limit.
        EXPECT_FALSE(r.pump->audioLoopRunning);
        EXPECT_EQ(r.plays(), 0u);
        EXPECT_FLOAT_EQ(r.jet->emissionRate, 77.f) << "the jet runs without sound";
    }
}

TEST(WaterPump, ARepeatDelayOfZeroOrLessWaitsOneFrame) {
    // Zero and a negative delay must behave alike. Without a wait of at least one frame the loop
    // would go on starting clips within a single frame.
    for (float delay : {0.f, -2.f}) {
        PumpRig r({plat::AudioClip::silent(6.f)}, true, delay);
        r.pump->StartPump();
        EXPECT_EQ(r.plays(), 1u) << "no second clip inside the same frame";
        r.t.frames(5, test::EffectsWorld::kFrame);
        // One clip at the start and one in each of the five frames make six.
        EXPECT_EQ(r.plays(), 6u) << delay;
    }
}
