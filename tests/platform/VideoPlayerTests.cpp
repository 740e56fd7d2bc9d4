// Video players: frames advance by game time at the playback speed; stop, loop and copies.
#include "support/TestWorld.h"

#include "platform/PlatformTypes.h"
#include "platform/VideoPlayer.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

using plat::VideoPlayer;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        plat::registerEffectsTypes(t.types, t.world->sceneLibrary().decoders());
        std::string error;
        // Splash lasts 0.4 s (4 frames at 10 a second) and Wave 2 s (40 at 20). EXPECT is used
        // because a fatal ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(t.loadText(R"({
          "assets": [{"name": "Splash", "type": "video", "frameRate": 10, "frames": ["s0", "s1", "s2", "s3"]},
                     {"name": "Wave", "type": "video", "frameRate": 20, "frameCount": 40}],
          "objects": [{"name": "Screen", "components": [{"type": "VideoPlayer", "fields": {"clip": "Splash", "loop": false}}]},
                      {"name": "Sea", "components": [{"type": "VideoPlayer", "fields": {"clip": "Wave", "playOnAwake": false}}]}]
        })",
                               &error))
            << error;
        splash = t.world->find("Screen")->getComponent<VideoPlayer>();
        wave = t.world->find("Sea")->getComponent<VideoPlayer>();
    }
    test::TestWorld t;
    // Both players belong to objects in the world; the fixture only points to them.
    VideoPlayer* splash = nullptr;
    VideoPlayer* wave = nullptr;
};

TEST_F(VideoPlayerTest, FramesAdvanceAtThePlaybackSpeed) {
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_FALSE(wave->isPlaying());
    // 15 game frames make 0.25 s, or 2.5 video frames, which rounds down to 2.
    t.frames(15);
    EXPECT_EQ(splash->frame(), 2);
    EXPECT_EQ(splash->frameTexture(), "s2");
    wave->playbackSpeed = 1.8f; // a wake stretched with the ship's speed
    wave->play();
    // 0.5 s at speed 1.8 gives 0.9 s of play time, and 0.9 x 20 is frame 18.
    t.frames(30);
    EXPECT_NEAR(wave->playTime(), 0.9, 1e-4);
    EXPECT_EQ(wave->frame(), 18);
    // Speed 0 holds the current frame and does not rewind.
    wave->playbackSpeed = 0.f;
    t.frames(30);
    EXPECT_EQ(wave->frame(), 18);
}

TEST_F(VideoPlayerTest, EndsOrLoopsAndStopReturnsToTheStart) {
    // 0.5 s runs past the 0.4 s clip.
    t.frames(30);
    EXPECT_FALSE(splash->isPlaying()) << "a clip that does not loop ends on its last frame";
    EXPECT_EQ(splash->frame(), 3);
    splash->play();
    EXPECT_EQ(splash->frame(), 0) << "playing an ended clip starts it again";

    wave->play();
    t.frames(150); // 2.5 s of a 2 s clip
    EXPECT_TRUE(wave->isPlaying());
    // Looping keeps the remainder: 2.5 s less 2 s leaves 0.5 s, which is frame 10.
    EXPECT_EQ(wave->frame(), 10);
    wave->stop();
    EXPECT_FALSE(wave->isPlaying());
    // Unlike reaching the end, which stays on the last frame, stopping goes back to the first.
    EXPECT_EQ(wave->frame(), 0);
}

TEST_F(VideoPlayerTest, CopiesPlayFromTheirOwnStart) {
    // 0.2 s brings the original to frame 2, so a copied play position would show.
    t.frames(12);
    plat::GameObject* copy = t.world->instantiate(splash->gameObject());
    auto* v = copy->getComponent<VideoPlayer>();
    // The copy plays at once, before any frame has passed.
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(v->frame(), 0);
    EXPECT_EQ(splash->frame(), 2);
}

} // namespace
