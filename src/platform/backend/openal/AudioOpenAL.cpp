// OpenAL Soft voices. The game's axes (z forward) are mirrored into OpenAL's (z toward the viewer), and
// OpenAL's own distance model is off so that every backend fades sound with the same roll-off.
#include "platform/backend/openal/AudioOpenAL.h"

#include "platform/AudioClip.h"
#include "platform/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace plat {

namespace {

// Used both as the loopback device's frequency and to turn game seconds into sample frames in
// update(), so play positions keep step with game time only while both use this value.
constexpr int kLoopbackRate = 22050;

// The point (1, 2, 3) becomes (1, 2, -3). The listener's orientation in update() is mirrored in
// the same way; flipping only one of the two would swap front and back.
void toAL(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

/// Mono samples of a clip: spatial sound in OpenAL needs one channel.
std::vector<std::int16_t> monoOf(const AudioClip& clip) {
    if (clip.channels <= 1) return clip.samples;
    std::vector<std::int16_t> out(clip.frames());
    for (std::size_t f = 0; f < out.size(); ++f) {
        // Summed as int because the total can pass the 16-bit range: 30000 and 20000 make 50000,
        // while their mean, 25000, fits again.
        int sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += clip.samples[f * clip.channels + c];
        out[f] = static_cast<std::int16_t>(sum / clip.channels);
    }
    return out;
}

} // namespace

struct AudioOpenAL::Impl {
    Log* log = nullptr;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // The part of a sample frame, below 1, that the last loopback render could not deliver.
    double renderCarry = 0;
    std::vector<std::int16_t> scratch;
    // Set at the first failure to get a source, so that a full mixer is logged once and not for
    // each skipped sound.
    bool warnedFull = false;

    struct Buffer {
        // Weak, so that the cache does not keep a clip loaded; update() deletes the buffer once
        // the clip is gone.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    // Keyed by address, which a new clip may take over from a freed one, so a hit counts only
    // after bufferOf() has compared the clip itself.
    std::map<const AudioClip*, Buffer> buffers;

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
    };
    std::map<VoiceId, Voice> voices;
    // Starts at 1 because play() returns 0 for "no voice".
    VoiceId next = 1;
    Vec3 listener{0.f};
    Quat listenerRotation = identityQuat();

    ~Impl() {
        // The order matters: AL objects can be deleted only with their context current, a buffer
        // only once no source uses it, and the context must be let go before it is destroyed, with
        // the device closed last. After a failed open() the maps are empty and the null checks
        // skip what was never made.
        current();
        for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    /// Several worlds (tests) may each hold a device; AL calls go to the current context.
    void current() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint bufferOf(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
        if (it != buffers.end()) {
            // No voice can still be using this buffer: each voice shares ownership of its clip, so
            // an expired clip has no voices.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        std::vector<std::int16_t> mono = monoOf(*clip);
        ALuint id = 0;
        // Clears any older error, so that the check below speaks only for this buffer. A failed
        // clip is not cached, and the next play() tries it again.
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, mono.data(), static_cast<ALsizei>(mono.size() * sizeof(std::int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            log->error("Audio: clip '" + clip->name + "' could not be loaded into OpenAL");
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id};
        return id;
    }

    void apply(Voice& v) {
        const VoiceSettings& s = v.settings;
        // The distance fade is worked out here and not by OpenAL, so the source position below
        // serves only for direction. The result depends on the listener too, which is why update()
        // applies every remaining voice again each frame.
        alSourcef(v.source, AL_GAIN, voiceGain(s, listener));
        // OpenAL accepts only a pitch above zero; zero and negative values become 0.01.
        alSourcef(v.source, AL_PITCH, std::max(0.01f, s.pitch));
        alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        ALfloat p[3] = {0, 0, 0};
        if (s.spatialBlend > 0.f) {
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
            toAL(s.position, p);
        } else {
            // Relative to the listener at (0, 0, 0): the sound sits on the listener and comes from
            // no direction, wherever the listener goes.
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        alSourcefv(v.source, AL_POSITION, p);
    }

    /// Moves a voice's play position. OpenAL refuses an offset at the clip's very end, which would leave
    /// the voice where it was (or at its start): there it goes to the last sample frame instead, so that the
    /// voice ends (or loops round) as on every backend.
    static void seek(const Voice& v, double seconds) {
        // NaN is caught first because clamp would pass it through.
        const double at = std::isnan(seconds) ? 0.0 : std::clamp<double>(seconds, 0.0, v.clip->length());
        const auto last = static_cast<double>(v.clip->frames() - 1);
        // Compared in sample frames. In a one-second clip of 22050 frames at 22050 Hz, 0.5 s is
        // frame 11025 and is set in seconds; 1.0 s is frame 22050, not below the last frame 22049,
        // so the voice goes to 22049. The subtraction above needs at least one frame, which play()
        // ensures by refusing empty clips.
        if (at * v.clip->sampleRate < last) alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(at));
        else alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(last));
    }

    ALint state(const Voice& v) const {
        // Preset so that a query that fails reads as a voice that has ended.
        ALint st = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &st);
        return st;
    }

    const Voice* find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
};

// Each early return destroys impl, and its destructor closes whatever had been opened by then.
std::unique_ptr<AudioOpenAL> AudioOpenAL::open(Log& log, std::string& error, bool loopback) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    impl->loopback = loopback;
    if (loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback device";
            return nullptr;
        }
        // Extension functions are looked up by name at run time, and either lookup may give null.
        auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        impl->device = openLoop ? openLoop(nullptr) : nullptr;
        if (!impl->device || !impl->renderSamples) {
            error = "the OpenAL loopback device cannot be opened";
            return nullptr;
        }
        // A loopback context must be told its output format. Stereo 16-bit here is what update()
        // sizes its scratch buffer for: two shorts per frame.
        ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, kLoopbackRate, 0};
        impl->context = alcCreateContext(impl->device, attrs);
    } else {
        impl->device = alcOpenDevice(nullptr);
        if (!impl->device) {
            error = "no audio output device";
            return nullptr;
        }
        impl->context = alcCreateContext(impl->device, nullptr);
    }
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "no OpenAL context";
        return nullptr;
    }
    // The distance model belongs to the context, so it is set only once the new context is
    // current.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<AudioOpenAL>(new AudioOpenAL(std::move(impl)));
}

AudioOpenAL::AudioOpenAL(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
AudioOpenAL::~AudioOpenAL() = default;

void AudioOpenAL::update(World& world, double dt) {
    Impl& m = *impl_;
    m.current();
    syncSources(world);
    ALfloat pos[3];
    toAL(m.listener, pos);
    Vec3 at = m.listenerRotation * kForward, up = m.listenerRotation * kUp;
    // OpenAL wants the forward vector first, then the up vector, both with z mirrored as in
    // toAL().
    ALfloat orient[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orient);
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        // Ended voices are dropped here and their ids become unknown; paused ones stay.
        if (m.state(it->second) == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = m.voices.erase(it);
            continue;
        }
        m.apply(it->second);
        ++it;
    }
    if (m.loopback && dt > 0) {
        // At 60 frames a second dt gives 367.5 sample frames: 367 are rendered and 0.5 is carried,
        // so the next update renders 368. Without the carry, play positions would fall behind game
        // time.
        double want = dt * kLoopbackRate + m.renderCarry;
        auto frames = static_cast<ALCsizei>(want);
        m.renderCarry = want - frames;
        if (frames > 0) {
            m.scratch.resize(static_cast<std::size_t>(frames) * 2);
            // The samples are not used; rendering them is what moves the loopback voices forward.
            m.renderSamples(m.device, m.scratch.data(), frames);
        }
    }
    // Runs after the ended voices are erased, so a clip that only such a voice kept alive loses
    // its buffer in the same update.
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
}

VoiceId AudioOpenAL::play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings, double offset) {
    Impl& m = *impl_;
    if (!clip || clip->frames() == 0) return 0;
    m.current();
    ALuint buffer = m.bufferOf(clip);
    if (!buffer) return 0;
    Impl::Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        if (!m.warnedFull) m.log->warning("Audio: every OpenAL voice is in use; a sound was skipped");
        m.warnedFull = true;
        return 0;
    }
    v.clip = clip;
    v.settings = settings;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Settings and offset go in before the source starts, so that nothing is heard at the wrong
    // gain or place.
    m.apply(v);
    if (offset > 0) Impl::seek(v, offset);
    alSourcePlay(v.source);
    VoiceId id = m.next++;
    m.voices[id] = std::move(v);
    return id;
}

void AudioOpenAL::setSettings(VoiceId voice, const VoiceSettings& settings) {
    Impl& m = *impl_;
    auto it = m.voices.find(voice);
    if (it == m.voices.end()) return;
    m.current();
    it->second.settings = settings;
    m.apply(it->second);
}

void AudioOpenAL::stop(VoiceId voice) {
    Impl& m = *impl_;
    auto it = m.voices.find(voice);
    if (it == m.voices.end()) return;
    m.current();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    m.voices.erase(it);
}

// The state is checked because alSourcePlay on a playing source restarts it from the beginning,
// and on a stopped one would play it again.
void AudioOpenAL::setPaused(VoiceId voice, bool paused) {
    Impl& m = *impl_;
    auto it = m.voices.find(voice);
    if (it == m.voices.end()) return;
    m.current();
    ALint st = m.state(it->second);
    if (paused && st == AL_PLAYING) alSourcePause(it->second.source);
    else if (!paused && st == AL_PAUSED) alSourcePlay(it->second.source);
}

// A paused voice is alive. One that has ended is not, even while it waits for update() to remove
// it.
bool AudioOpenAL::alive(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    if (!v) return false;
    impl_->current();
    return impl_->state(*v) != AL_STOPPED;
}

bool AudioOpenAL::playing(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    if (!v) return false;
    impl_->current();
    return impl_->state(*v) == AL_PLAYING;
}

double AudioOpenAL::position(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    if (!v) return 0;
    impl_->current();
    if (impl_->state(*v) == AL_STOPPED) return 0;
    ALfloat s = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &s);
    return s;
}

void AudioOpenAL::setPosition(VoiceId voice, double seconds) {
    const Impl::Voice* v = impl_->find(voice);
    if (!v) return;
    impl_->current();
    Impl::seek(*v, seconds);
}

// Worked out from the stored settings without asking OpenAL, so it follows a new listener position
// at once.
float AudioOpenAL::gain(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v ? voiceGain(v->settings, impl_->listener) : 0.f;
}

// Includes voices that have ended since the last update().
std::size_t AudioOpenAL::voiceCount() const { return impl_->voices.size(); }

std::size_t AudioOpenAL::audibleVoiceCount() const {
    std::size_t n = 0;
    for (const auto& [id, v] : impl_->voices)
        if (impl_->state(v) == AL_PLAYING && voiceGain(v.settings, impl_->listener) > 1e-3f) ++n;
    return n;
}

// Only stored here; OpenAL hears of the new listener at the next update().
void AudioOpenAL::setListener(Vec3 position, Quat rotation) {
    impl_->listener = position;
    impl_->listenerRotation = rotation;
}

Vec3 AudioOpenAL::listenerPosition() const { return impl_->listener; }

} // namespace plat
