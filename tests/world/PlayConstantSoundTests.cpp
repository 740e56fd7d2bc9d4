// The looping player: cycles a little shorter than the clip, the silent first cycle, and lists it cannot loop.
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/PlayConstantSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Sets up one looping player with given clips, runs game time and compares the recorded play times
// with the expected cycles. Clips and options are set before the object is switched on, because
// the loop begins then. The cases cover the cycle length, lists with nothing to loop, and the
// random pause between cycles.
struct Looper {
    test::EffectsWorld t;
    PlayConstantSound* player = nullptr;
    explicit Looper(std::vector<std::shared_ptr<plat::AudioClip>> clips, bool dontPlayFirst = false) {
        plat::GameObject& o = t.object("Engine room");
        player = &o.addComponent<PlayConstantSound>();
        player->otherClip = std::move(clips);
        player->DontPlayFirst = dontPlayFirst;
        o.setActive(true);
    }
    std::vector<double> playTimes() const {
        std::vector<double> out;
        for (auto& p : t.audio->plays) out.push_back(p.at);
        return out;
    }
};

} // namespace

TEST(PlayConstantSound, ATenSecondClipRestartsAfterTenOverOnePointOneSeconds) {
    for (bool silentFirst : {false, true}) {
        Looper l({plat::AudioClip::silent(10.f)}, silentFirst);
        l.t.frames(1, test::EffectsWorld::kFrame); // the first cycle starts before the first frame: at 0.02 s
        plat::AudioSource* source = l.player->SorceOfsound.get();
        ASSERT_TRUE(source);
        EXPECT_FLOAT_EQ(source->spatialBlend, 1.f);
        EXPECT_FALSE(source->playOnAwake);
        // 10 / 1.1 is 9.09 s, so cycles begin near 0.02, 9.11 and 18.20 s, and the counts are
        // taken near 9.08, 9.18 and 18.28 s. A silent first cycle still takes its full time, which
        // is why its counts are one lower throughout.
        l.t.seconds(9.06);
        EXPECT_EQ(l.playTimes().size(), silentFirst ? 0u : 1u) << "not yet at 9.11 s";
        l.t.seconds(0.1);
        EXPECT_EQ(l.playTimes().size(), silentFirst ? 1u : 2u);
        l.t.seconds(9.1);
        EXPECT_EQ(l.playTimes().size(), silentFirst ? 2u : 3u);
        EXPECT_FALSE(l.player->DontPlayFirst);
    }
}

TEST(PlayConstantSound, WithoutAClipThatLastsTheLoopStops) {
    struct Case {
        const char* label;
        std::vector<std::shared_ptr<plat::AudioClip>> clips;
    };
    for (const Case& c :
         {Case{"empty", {}}, Case{"null", {nullptr}}, Case{"zero length", {plat::AudioClip::silent(0.f)}}}) {
        Looper l(c.clips);
        l.t.seconds(2);
        EXPECT_TRUE(l.t.audio->plays.empty()) << c.label;
        // A single line in two seconds shows that the loop ended instead of reporting again each
        // cycle.
        EXPECT_EQ(l.t.lines("PlayConstantSound: no clip").size(), 1u) << c.label;
    }
}

TEST(PlayConstantSound, ARandomPauseComesBetweenCycles) {
    // 1.1 s of clip gives a cycle of 1.1 / 1.1 = 1 s. A pause of 0 to 2 s then puts the gaps
    // between 1 and 3 s; the extra 0.05 allows for plays that can only start on a frame.
    Looper l({plat::AudioClip::silent(1.1f)});
    l.player->RandomPlay = true;
    l.player->RandomPlayTime = 2.f;
    l.t.seconds(60);
    auto at = l.playTimes();
    ASSERT_GE(at.size(), 3u);
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 1.0 - 1e-6);
        EXPECT_LE(at[i] - at[i - 1], 3.0 + 0.05);
    }
}
