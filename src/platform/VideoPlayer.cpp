// Video playback by game time.
#include "platform/VideoPlayer.h"

#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace plat {

void VideoPlayer::describe(ClassBuilder<VideoPlayer>& c) {
    c.field("clip", &VideoPlayer::clip)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("loop", &VideoPlayer::loop)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("targetTexture", &VideoPlayer::targetTexture)
        .field("targetMaterial", &VideoPlayer::targetMaterial)
        .field("targetProperty", &VideoPlayer::targetProperty)
        .property("isPlaying", &VideoPlayer::isPlaying)
        .property("time", &VideoPlayer::timeField, &VideoPlayer::setTimeField)
        .property("frame", &VideoPlayer::frame)
        .op("Play", &VideoPlayer::play)
        .op("Pause", &VideoPlayer::pause)
        .op("Stop", &VideoPlayer::stop);
}

void VideoPlayer::play() {
    // A clip that ran out without looping rests at its full length, so playing it again has to
    // rewind first.
    if (clip && rt_.time >= clip->length()) rt_.time = 0;
    rt_.playing = true;
}

void VideoPlayer::pause() { rt_.playing = false; }

void VideoPlayer::stop() {
    rt_.playing = false;
    rt_.time = 0;
}

void VideoPlayer::setPlayTime(double seconds) {
    double len = clip ? clip->length() : 0.0;
    // Infinite and not-a-number values become 0 first, since clamping would let not-a-number
    // through. Without a clip only 0 is possible.
    rt_.time = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, len);
}

int VideoPlayer::frame() const {
    if (!clip || clip->frameCount <= 0) return 0;
    // The small addition offsets rounding: 0.29 seconds at 100 frames per second comes out just
    // under 29 and would show frame 28.
    int f = static_cast<int>(std::floor(rt_.time * clip->frameRate + 1e-9));
    // At the very end of a 30-frame clip the product is 30, so it is held at 29.
    return std::clamp(f, 0, clip->frameCount - 1);
}

std::string VideoPlayer::frameTexture() const {
    if (!clip || clip->frames.empty()) return "";
    // A name list shorter than the frame count repeats: frame 7 of three names uses index 1.
    return clip->frames[static_cast<std::size_t>(frame()) % clip->frames.size()];
}

void VideoPlayer::onEnable() {
    if (playOnAwake) play();
}

// The time is kept, so playing resumes from here.
void VideoPlayer::onDisable() { rt_.playing = false; }

void VideoPlayer::onFrame() {
    if (!rt_.playing || !clip) return;
    double len = clip->length();
    // A negative speed counts as 0.
    rt_.time += static_cast<double>(time().deltaTime()) * std::max(0.f, playbackSpeed);
    if (len <= 0) {
        rt_.time = 0;
    } else if (rt_.time >= len) {
        if (loop) {
            // Keeps the overshoot: 2.3 in a clip of 2 seconds goes on at 0.3.
            rt_.time = std::fmod(rt_.time, len);
        } else {
            rt_.time = len;
            rt_.playing = false;
        }
    }
}

} // namespace plat
