// The warning bell (once a minute, icebergs only) and the one-shot splash sound.
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/PlayWaterSplash.h"
#include "world/WarningBell.h"

#include <gtest/gtest.h>

namespace {

// Contacts carrying just a tag are delivered to the bell by hand, while the splash needs none and
// plays once its object is active. Both are judged by the plays recorded in the world's audio,
// with clips assigned before activation. The bell tests run a brief moment before the first
// contact.
plat::Contact touching(const char* tag) {
    plat::Contact c;
    c.tag = tag;
    return c;
}

} // namespace

TEST(WarningBell, RingsAtAnIcebergAtMostOnceAMinute) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Bell.warning");
    auto& bell = o.addComponent<WarningBell>();
    bell.sounds = {plat::AudioClip::silent(2.f)};
    o.setActive(true);
    t.seconds(0.02);
    ASSERT_TRUE(o.getComponent<plat::AudioSource>()) << "a source of its own is added";
    struct Step {
        double at;
        const char* tag;
        std::size_t rings;
    };
    // Times are absolute. The near-miss tag at 1 neither rings nor starts the rest, since the
    // right tag rings at that same moment. Contacts at 31 and 60.9 are refused without extending
    // the rest, so 61.1, which is 60.1 seconds after the first ring, rings again.
    for (Step s :
         {Step{1, "ICED", 0}, Step{1, "ICE", 1}, Step{31, "ICE", 1}, Step{60.9, "ICE", 1}, Step{61.1, "ICE", 2}}) {
        t.seconds(s.at - t.now());
        t.world->deliverContact(o, plat::ContactEvent::TriggerEnter, touching(s.tag));
        EXPECT_EQ(t.audio->plays.size(), s.rings) << s.at << " " << s.tag;
    }
    // Five contacts leave two lines, so a refused contact logs nothing.
    EXPECT_EQ(t.lines("Player entered the warning bell area!").size(), 2u);
}

TEST(WarningBell, WithoutClipsItStillRestsAMinute) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Bell.warning");
    auto& bell = o.addComponent<WarningBell>();
    o.setActive(true);
    t.seconds(0.02);
    t.world->deliverContact(o, plat::ContactEvent::TriggerEnter, touching("ICE"));
    EXPECT_TRUE(t.audio->plays.empty());
    // The rest starts with the accepted contact, even though no sound was played.
    EXPECT_FALSE(bell.canTrigger());
    t.seconds(60.1);
    EXPECT_TRUE(bell.canTrigger());
}

TEST(PlayWaterSplash, PlaysOneClipAtItsPlaceAndSkipsEmptyLists) {
    struct Case {
        std::vector<std::shared_ptr<plat::AudioClip>> clips;
        std::size_t plays;
    };
    // The last list is not empty but holds a null clip, which must be skipped as well.
    for (const Case& c : {Case{{plat::AudioClip::silent(1.f)}, 1}, Case{{}, 0}, Case{{nullptr}, 0}}) {
        test::EffectsWorld t;
        plat::GameObject& o = t.object("Splash");
        o.transform().setPosition({2, 0, 1});
        auto& splash = o.addComponent<PlayWaterSplash>();
        splash.playsound = c.clips;
        splash.Soundlevel = 0.7f;
        o.setActive(true);
        // Well past the one-second clip, so a repeat would show up in the count.
        t.seconds(5);
        // A wrong count ends the test here, before plays[0] could be read from an empty list.
        ASSERT_EQ(t.audio->plays.size(), c.plays);
        if (c.plays) {
            EXPECT_EQ(t.audio->plays[0].settings.position, plat::Vec3(2, 0, 1));
            EXPECT_FLOAT_EQ(t.audio->plays[0].settings.volume, 0.7f);
        }
    }
}
