// Sound: the roll-off, sources on the silent backend (play position, loops, one-shots, run-time sources),
// clips from WAV data, and the OpenAL backend on its loopback device.
#include "support/TestWorld.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/PlatformTypes.h"
#include "platform/backend/openal/AudioOpenAL.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using plat::AudioClip;
using plat::AudioSource;
using plat::RolloffMode;

namespace {

// Logarithmic gain is min / distance, with the distance held between min and max: 1 / 10 = 0.1,
// and 1000 counts as 500. Linear gain is (max - distance) / (max - min), held between 0 and 1: (11
// - 6) / (11 - 1) = 0.5. A distance below min, even a negative one, gives full gain in the linear
// mode.
TEST(Attenuation, RolloffModesAtDistances) {
    // Falls from 1 at 0 to 0 at 1. The custom mode reads it at distance / max, not from min
    // onward: 5 / 10 gives 0.5, where a start at min would give about 0.56.
    plat::Curve custom = plat::Curve::linear(0.f, 1.f, 1.f, 0.f);
    struct Case {
        RolloffMode mode;
        float distance, min, max;
        const plat::Curve* curve;
        float expected;
    } cases[] = {
        {RolloffMode::Logarithmic, 0.5f, 1, 500, nullptr, 1.f},
        {RolloffMode::Logarithmic, 2.f, 1, 500, nullptr, 0.5f},
        {RolloffMode::Logarithmic, 10.f, 1, 500, nullptr, 0.1f},
        {RolloffMode::Logarithmic, 1000.f, 1, 500, nullptr, 1.f / 500.f}, // held past the far end
        {RolloffMode::Logarithmic, 5.f, 0, 500, nullptr, 0.f},
        {RolloffMode::Linear, 1.f, 1, 11, nullptr, 1.f},
        {RolloffMode::Linear, 6.f, 1, 11, nullptr, 0.5f},
        {RolloffMode::Linear, 11.f, 1, 11, nullptr, 0.f},
        {RolloffMode::Linear, 50.f, 1, 11, nullptr, 0.f},
        {RolloffMode::Linear, 0.7f, 0.3f, 0.3f, nullptr, 0.f}, // no range: a step at the near end
        {RolloffMode::Custom, 5.f, 1, 10, &custom, 0.5f},
        {RolloffMode::Custom, 50.f, 1, 10, &custom, 0.f},
        {RolloffMode::Custom, 4.f, 1, 10, nullptr, 0.25f}, // no curve: logarithmic
        {RolloffMode::Linear, -3.f, 1, 10, nullptr, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(plat::attenuation(c.mode, c.distance, c.min, c.max, c.curve), c.expected, 1e-6)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
}

// The gain is the volume times a mix of 1 and the roll-off, weighted by the blend. At 5 of 10 the
// linear roll-off is 0.5, so blend 1 gives 0.8 * 0.5 = 0.4 and blend 0.5 gives 0.8 * 0.75 = 0.6.
// The first check sets no blend and expects the full volume, so it also pins the default to plain
// sound.
TEST(Attenuation, SpatialBlendMixesPlainAndPositionalGain) {
    plat::VoiceSettings s;
    s.volume = 0.8f;
    s.rolloff = RolloffMode::Linear;
    s.minDistance = 0.f;
    s.maxDistance = 10.f;
    s.position = {5, 0, 0};
    EXPECT_FLOAT_EQ(plat::voiceGain(s, {0, 0, 0}), 0.8f);
    s.spatialBlend = 1.f;
    EXPECT_FLOAT_EQ(plat::voiceGain(s, {0, 0, 0}), 0.4f);
    s.spatialBlend = 0.5f;
    EXPECT_FLOAT_EQ(plat::voiceGain(s, {0, 0, 0}), 0.6f);
    s.mute = true;
    EXPECT_FLOAT_EQ(plat::voiceGain(s, {0, 0, 0}), 0.f);
}

// Each row spoils one setting and leaves the others finite. A gain that is not a number compares
// equal to nothing, so the float check fails if the bad value gets through. The roll-off mode
// stays at its default.
TEST(Attenuation, SettingsThatAreNotNumbersGiveAFiniteGain) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float volume, blend, min, max;
        plat::Vec3 position;
        float expected;
    } cases[] = {
        {"blend", 0.8f, nan, 1, 500, {4, 0, 0}, 0.8f}, // read as plain, as OpenAL plays it
        {"volume", nan, 1, 1, 500, {4, 0, 0}, 0.f},     {"min distance", 1, 1, nan, 10, {4, 0, 0}, 0.f},
        {"max distance", 1, 1, 1, nan, {4, 0, 0}, 1.f}, {"position", 1, 1, 1, 500, {nan, 0, 0}, 1.f},
    };
    for (const Case& c : cases) {
        plat::VoiceSettings s;
        s.volume = c.volume, s.spatialBlend = c.blend, s.minDistance = c.min, s.maxDistance = c.max;
        s.position = c.position;
        EXPECT_FLOAT_EQ(plat::voiceGain(s, {0, 0, 0}), c.expected) << c.what;
    }
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Runs before each test body, so a test may add sources in code or load them from scene text.
    AudioSourceTest() { plat::registerEffectsTypes(t.types, t.world->sceneLibrary().decoders()); }
    // The component is added before it has a clip, so play on awake starts nothing and each test
    // decides when to call play. The world owns the source; the reference is good only while its
    // object lives.
    AudioSource& source(float clipSeconds, const std::string& name = "Speaker") {
        auto& s = t.world->createObject(name).addComponent<AudioSource>();
        s.clip = AudioClip::silent(clipSeconds);
        s.clip->name = "clip";
        return s;
    }
    plat::Audio& audio() { return t.world->audio(); }
    test::TestWorld t;
};

TEST_F(AudioSourceTest, PlayPositionAdvancesWithGameTimeAndPitch) {
    AudioSource& s = source(2.f);
    s.play();
    // The test world runs 60 frames to the second, so 30 frames are 0.5 s of game time. The frame
    // counts in the other tests rest on this too.
    t.frames(30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playPosition(), 0.5f, 1e-4);
    s.pitch = 2.f;
    // 15 frames are 0.25 s, which pitch 2 turns into 0.5 s of clip: 0.5 + 0.5 = 1.
    t.frames(15);
    EXPECT_NEAR(s.playPosition(), 1.f, 1e-4);
    s.pause();
    t.frames(30);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.playPosition(), 1.f, 1e-4);
    s.unPause();
    // One second of the clip is left and pitch 2 plays it in 0.5 s, exactly these 30 frames. On
    // ending, the position goes back to 0 rather than staying at the length.
    t.frames(30);
    EXPECT_FALSE(s.isPlaying()) << "a clip that is not looping ends at its length";
    EXPECT_FLOAT_EQ(s.playPosition(), 0.f);
}

TEST_F(AudioSourceTest, LoopingWrapsAndPositionCanBeSet) {
    AudioSource& s = source(1.f);
    s.loop = true;
    s.setPlayPosition(0.25f);
    s.play();
    EXPECT_NEAR(s.playPosition(), 0.25f, 1e-6) << "a position set while stopped is where play starts";
    // One full second from 0.25 reaches 1.25, which wraps to 0.25 in the one-second clip.
    t.frames(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playPosition(), 0.25f, 1e-3);
    s.setPlayPosition(5.f);
    // Read before another frame runs, because the looping voice would then move on from the end.
    EXPECT_FLOAT_EQ(s.playPosition(), 1.f) << "clamped into the clip";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.playPosition(), 0.f);
    s.play();
    s.play(); // a second play restarts, leaving one voice
    EXPECT_EQ(audio().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, SourceAddedAtRunTimeIsDestroyedAfterItsClipLength) {
    plat::GameObject& rudder = t.world->createObject("Rudder");
    auto clip = AudioClip::silent(1.5f);
    auto& s = rudder.addComponent<AudioSource>();
    // Adding the component to a live object tries play on awake at once, before the next line
    // gives it a clip.
    EXPECT_FALSE(s.isPlaying()) << "no clip: play on awake plays nothing";
    s.clip = clip;
    s.setVolume(0.6f);
    s.spatialBlend = 1.f;
    s.rolloffMode = RolloffMode::Linear;
    s.minDistance = 0.3f;
    s.maxDistance = 1.f;
    s.play();
    // Removes the component only; the object stays, as the last lookup on it shows. The delay of
    // 1.5 s is 90 frames, so the source is still there after 60 and gone after 91.
    t.world->destroy(&s, clip->length());
    // Tells whether the source still exists. The plain reference s must not be used once the delay
    // has run out, so the checks below go through ref.
    plat::Ref<AudioSource> ref(s);
    t.frames(60);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->isPlaying());
    t.frames(31);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rudder.getComponent<AudioSource>(), nullptr);
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumesClampAndAbsentClipsPlayNothing) {
    AudioSource& s = source(1.f);
    s.setVolume(-0.5f);
    EXPECT_FLOAT_EQ(s.volume(), 0.f);
    s.setVolume(3.f);
    EXPECT_FLOAT_EQ(s.volume(), 1.f);
    s.setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.volume(), 0.f) << "silent, as its voice plays";

    // Voice id 0 means that nothing was started. An empty clip list yields a null clip, which may
    // be passed straight on, so callers need no check of their own.
    EXPECT_EQ(audio().playClipAtPoint(nullptr, {0, 0, 0}, 1.f), 0u);
    std::vector<std::shared_ptr<AudioClip>> none;
    EXPECT_EQ(plat::randomClip(none, t.world->random()), nullptr);
    EXPECT_EQ(audio().playClipAtPoint(plat::randomClip(none, t.world->random()), {0, 0, 0}, 1.f), 0u);
    s.playOneShot(nullptr);
    EXPECT_EQ(audio().voiceCount(), 0u);

    // Unlike a null clip, a volume below 0 still starts a real voice; it just plays at gain 0.
    plat::VoiceId v = audio().playClipAtPoint(s.clip, {0, 0, 0}, -0.4f);
    ASSERT_NE(v, 0u);
    EXPECT_FLOAT_EQ(audio().gain(v), 0.f);
}

TEST_F(AudioSourceTest, OneShotAtAPointFadesWithTheListenersDistance) {
    auto& ear = t.world->createObject("Ear").addComponent<plat::AudioListener>();
    ear.transform().setPosition({0, 0, 4});
    auto clip = AudioClip::silent(0.5f);
    plat::VoiceId v = audio().playClipAtPoint(clip, {0, 0, 0}, 0.5f);
    t.frames(1);
    // The listener is 4 away and the default roll-off gives 1 / 4, which scales the volume of 0.5
    // to 0.125.
    EXPECT_NEAR(audio().gain(v), 0.5f * 0.25f, 1e-6);
    // With the frame above this makes 31, one more than the 30 that the half-second clip needs.
    t.frames(30);
    EXPECT_FALSE(audio().alive(v)) << "a one-shot ends with its clip";
}

TEST_F(AudioSourceTest, WithoutAListenerTheCameraHears) {
    // The fixture registers only the effects types, so the camera's types are added here before
    // the component is used.
    plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
    auto& cam = t.world->createObject("View").addComponent<plat::Camera>();
    cam.transform().setPosition({0, 0, 10});
    plat::VoiceId v = audio().playClipAtPoint(AudioClip::silent(1.f), {0, 0, 0}, 1.f);
    t.frames(1);
    EXPECT_NEAR(audio().gain(v), 0.1f, 1e-6);
    auto& ear = t.world->createObject("Ear").addComponent<plat::AudioListener>();
    ear.transform().setPosition({0, 0, 2});
    // The voice keeps playing while the ear changes: the camera 10 away gave 1 / 10, and the
    // listener 2 away now gives 1 / 2.
    t.frames(1);
    EXPECT_NEAR(audio().gain(v), 0.5f, 1e-6) << "a listener component wins over the camera";
}

TEST_F(AudioSourceTest, SourceFollowsItsObjectAndOneShotsLayerOnTop) {
    AudioSource& s = source(2.f);
    s.spatialBlend = 1.f;
    s.rolloffMode = RolloffMode::Linear;
    s.minDistance = 0.f;
    s.maxDistance = 10.f;
    s.loop = true;
    s.play();
    s.transform().setPosition({5, 0, 0});
    t.frames(1);
    auto bell = AudioClip::silent(0.25f);
    s.playOneShot(bell, 0.5f);
    EXPECT_EQ(audio().voiceCount(), 2u);
    s.stop();
    EXPECT_EQ(audio().voiceCount(), 0u) << "stop ends the one-shots too";

    // With looping off and the main voice stopped, isPlaying below can be true only through the
    // one-shot. Its 0.25 s are 15 frames, so 20 are enough to end it.
    s.loop = false;
    s.playOneShot(bell);
    EXPECT_TRUE(s.isPlaying()) << "a one-shot counts as playing";
    t.frames(20);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SwitchedOffSourceStopsAndPlaysOnAwakeWhenOnAgain) {
    AudioSource& s = source(2.f);
    s.play();
    t.frames(10);
    s.gameObject().setActive(false);
    // No frame runs in between: switching the object off ends its voice at once.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().voiceCount(), 0u);
    // A play call while switched off is refused with a log line and is not kept for later.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(t.log.contains("is switched off and cannot play"));
    s.gameObject().setActive(true);
    // Comes from play on awake, which had no clip when the source was first added but has one now.
    // It starts from 0, not from where the earlier play was cut off.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.playPosition(), 0.f);
}

TEST_F(AudioSourceTest, CopiesKeepSettingsButNotVoices) {
    AudioSource& s = source(2.f);
    // Otherwise the copy would start a voice of its own as it appears, and the check that it is
    // silent would fail.
    s.playOnAwake = false;
    s.setVolume(0.3f);
    s.play();
    plat::GameObject* copy = t.world->instantiate(s.gameObject());
    auto* c = copy->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FALSE(c->isPlaying());
    // Would silence the original if the copy had taken over its voice id.
    c->stop();
    EXPECT_TRUE(s.isPlaying()) << "stopping the copy leaves the original's voice alone";
}

// ---- clips ----------------------------------------------------------------------------------------------

std::vector<std::uint8_t> wavBytes(int channels, int rate, int bits, const std::vector<int>& samples) {
    // Builds a 44-byte header followed by the samples, which are interleaved by channel: left,
    // right, left, right for stereo. Apart from 16, any bit depth writes one byte for each sample,
    // so use only 8 and 16.
    std::vector<std::uint8_t> b;
    // Copies the value's bytes as they lie in memory. WAV numbers are little-endian, so this needs
    // a little-endian machine.
    auto put = [&](const void* p, std::size_t n) {
        auto* c = static_cast<const std::uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * (bits / 8));
    // The RIFF size counts what comes after its own field: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    put("RIFF", 4), u32(36 + dataSize), put("WAVE", 4);
    put("fmt ", 4), u32(16), u16(1), u16(static_cast<std::uint16_t>(channels)), u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 gives 32000 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8)), u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    put("data", 4), u32(dataSize);
    for (int s : samples) {
        // The two casts keep the sign's bit pattern: -100 is stored as 0xFF9C. 8-bit samples are
        // unsigned, with silence at 128, and go in as they are.
        if (bits == 16) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
        else b.push_back(static_cast<std::uint8_t>(s));
    }
    return b;
}

TEST(AudioClipTest, DecodesPcmWavAndRefusesOtherData) {
    std::string error;
    auto stereo = plat::decodeWav(wavBytes(2, 8000, 16, {100, -100, 200, -200, 300, -300, 400, -400}), error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->frames(), 4u);
    EXPECT_FLOAT_EQ(stereo->length(), 4.f / 8000.f);
    // Index 1 is the first frame's second channel, so this fails if the decoder drops or reorders
    // channels.
    EXPECT_EQ(stereo->samples[1], -100);

    auto eight = plat::decodeWav(wavBytes(1, 4000, 8, {128, 255, 0}), error);
    ASSERT_TRUE(eight) << error;
    // 8-bit samples are centred on 128 and widened by 8 bits: 255 becomes 127 * 256 = 32512 and 0
    // becomes -32768.
    EXPECT_EQ(eight->samples, (std::vector<std::int16_t>{0, 127 << 8, -128 << 8}));

    EXPECT_FALSE(plat::decodeWav({'n', 'o', 'p', 'e'}, error));
    EXPECT_FALSE(error.empty());
    auto bits24 = wavBytes(1, 8000, 16, {1, 2});
    // Byte 34 is the low byte of the bits-per-sample field: 12 bytes of RIFF header, 8 of chunk
    // header and 14 of earlier format fields come before it.
    bits24[34] = 24;
    EXPECT_FALSE(plat::decodeWav(bits24, error));
    auto fast = wavBytes(1, 8000, 16, {1, 2});
    for (int i = 24; i < 28; ++i) fast[static_cast<std::size_t>(i)] = 0xFF; // a rate past the int range
    EXPECT_FALSE(plat::decodeWav(fast, error)) << "refused, not a clip of no length that never plays";
    auto truncated = wavBytes(1, 8000, 16, {1, 2, 3, 4});
    // Cuts 8 data bytes to 5, which hold two whole 2-byte frames and a stray byte. The header
    // still claims 8, so the decoder has to go by the bytes really there.
    truncated.resize(truncated.size() - 3);
    auto t = plat::decodeWav(truncated, error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames(), 2u) << "a cut-off file keeps its whole frames";
}

TEST_F(AudioSourceTest, SceneDeclaresSoundsByFileOrLength) {
    t.watch.allow("Scene refused");
    ASSERT_TRUE(t.loadText(R"({
      "assets": [{"name": "Bell", "type": "sound", "file": "assets/sounds/bell.wav"},
                 {"name": "Gap", "type": "sound", "length": 0.75}],
      "objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {
          "clip": "Bell", "volume": 0.5, "spatialBlend": 1, "rolloffMode": "Linear", "minDistance": 0.1,
          "maxDistance": 0.6, "loop": true}}]}]})"));
    auto* s = t.world->find("Speaker")->getComponent<AudioSource>();
    ASSERT_TRUE(s->clip);
    EXPECT_NEAR(s->clip->length(), 2.f, 0.01f);
    // No frame has run yet. Unlike a source added in code, this one has its clip by the time it
    // wakes, so loading the scene is enough to start it.
    EXPECT_TRUE(s->isPlaying()) << "play on awake";
    EXPECT_EQ(s->rolloffMode, RolloffMode::Linear);

    std::string error;
    EXPECT_FALSE(t.loadText(R"({"assets": [{"name": "X", "type": "sound", "file": "nowhere.wav"}]})", &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// ---- the OpenAL backend ----------------------------------------------------------------------------------

TEST_F(AudioSourceTest, OpenALLoopbackKeepsPlayPositionByGameTime) {
    std::string error;
    // The last argument asks for the loopback device, so no sound hardware is needed. Where OpenAL
    // cannot be opened the result is null and the test is skipped.
    auto al = plat::AudioOpenAL::open(t.log, error, true);
    if (!al) GTEST_SKIP() << error;
    // Swapped in before the source plays, so the voice belongs to this backend and is its first,
    // the id 1 whose gain is read below.
    t.world->setAudio(std::move(al));
    AudioSource& s = source(1.f);
    s.spatialBlend = 1.f;
    s.play();
    t.frames(30);
    EXPECT_TRUE(s.isPlaying());
    // The tolerance is far wider than the 1e-4 used on the silent backend.
    EXPECT_NEAR(s.playPosition(), 0.5f, 0.03f);
    s.transform().setPosition({0, 0, 20});
    t.frames(1);
    EXPECT_NEAR(audio().gain(1), 1.f / 20.f, 1e-5);
    // Brings the total to 71 frames, past the 60 that the one-second clip lasts.
    t.frames(40);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().voiceCount(), 0u);
}

/// Both backends answer alike at the clip's end: a voice set there ends, or loops round when looping.
TEST_F(AudioSourceTest, AVoiceSetToTheClipsEndEndsOrLoopsOnEveryBackend) {
    // The silent backend goes first, so a skip for want of OpenAL comes only after its checks have
    // run. Both passes share one world, hence the different object names.
    for (bool openal : {false, true}) {
        SCOPED_TRACE(openal ? "OpenAL" : "silent backend");
        if (openal) {
            std::string error;
            auto al = plat::AudioOpenAL::open(t.log, error, true);
            if (!al) GTEST_SKIP() << error;
            t.world->setAudio(std::move(al));
        }
        AudioSource& s = source(1.f, openal ? "Bell" : "Gong");
        s.setPlayPosition(1.f);
        s.play();
        t.frames(2);
        EXPECT_FALSE(s.isPlaying()) << "played from its end";
        s.play();
        t.frames(6);
        s.setPlayPosition(1.f);
        t.frames(2);
        EXPECT_FALSE(s.isPlaying()) << "moved to its end while playing";
        s.loop = true;
        s.play();
        // 40 frames take the loop to about 0.67. Only a wrap can then bring it under 0.5: six
        // frames after the move it should be near 0.1.
        t.frames(40);
        s.setPlayPosition(1.f);
        t.frames(6);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_LT(s.playPosition(), 0.5f) << "a loop moved to its end starts again";
        // Any time step times this pitch is infinite, and wrapping that by a remainder would give
        // a position that is not a number. Such a value fails both range checks below.
        s.pitch = std::numeric_limits<float>::infinity();
        t.frames(2);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_GE(s.playPosition(), 0.f) << "a pitch without bound keeps a place in the clip";
        EXPECT_LE(s.playPosition(), 1.f);
        // Back to a normal pitch with no loop, so that the 70 frames below outlast the one-second
        // clip and it can end.
        s.pitch = 1.f;
        s.loop = false;
        t.frames(1);
        s.setPlayPosition(std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ(s.playPosition(), 0.f) << "a place that is not a number is the start";
        t.frames(70);
        EXPECT_FALSE(s.isPlaying()) << "and the clip still ends";
        s.stop();
    }
}

TEST_F(AudioSourceTest, OpenALVoicesFreedAfterEveryOneWasInUseServeAgain) {
    std::string error;
    auto al = plat::AudioOpenAL::open(t.log, error, true);
    if (!al) GTEST_SKIP() << error;
    t.world->setAudio(std::move(al));
    auto clip = AudioClip::silent(0.5f);
    std::vector<plat::VoiceId> held;
    // Starts voices until the backend refuses one with id 0. The cap of 2000 keeps the loop finite
    // where OpenAL offers more.
    for (int i = 0; i < 2000; ++i) {
        plat::VoiceId v = audio().playClipAtPoint(clip, {0, 0, 0});
        if (!v) break;
        held.push_back(v);
    }
    if (held.size() == 2000u) GTEST_SKIP() << "this OpenAL is set up with more voices than the test fills";
    EXPECT_TRUE(t.log.contains("every OpenAL voice is in use; a sound was skipped"));
    EXPECT_EQ(audio().voiceCount(), held.size());
    // Frees half by stopping them; the rest are left to run out, so both ways of giving a voice
    // back are tested.
    for (std::size_t i = 0; i < held.size() / 2; ++i) audio().stop(held[i]);
    plat::VoiceId again = audio().playClipAtPoint(clip, {0, 0, 0});
    EXPECT_TRUE(audio().playing(again)) << "a stopped voice comes back";
    t.frames(40); // every clip ends
    EXPECT_EQ(audio().voiceCount(), 0u);
    // Asks for as many voices as were held at the peak, so a single one not returned makes a call
    // give 0.
    for (std::size_t i = 0; i < held.size(); ++i)
        ASSERT_NE(audio().playClipAtPoint(clip, {0, 0, 0}), 0u) << "voices that ended come back: " << i;
    // The first id was stopped long ago and its place may serve a newer sound by now, so ids must
    // not be handed out twice.
    EXPECT_FALSE(audio().alive(held.front())) << "an old id reads as ended, never as a new voice";
}

} // namespace
