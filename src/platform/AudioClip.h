// Sound clips: decoded samples shared by every source that plays them, read from WAV files.
#pragma once

#include "platform/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Random;

/// A decoded sound: signed 16-bit samples, interleaved by channel.
class AudioClip : public Asset {
public:
    static constexpr const char* kTypeName = "AudioClip";

    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;

    /// Sample frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// Length in seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate) : 0.f;
    }

    /// A silent clip of `seconds` (for tests and for scene data that only needs a length).
    static std::shared_ptr<AudioClip> silent(float seconds, int sampleRate = 8000);
};

/// Reads a PCM WAV file (8 or 16 bit, any channel count); nullptr with a message in `error` when it cannot.
std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);

/// Decodes WAV bytes already in memory.
std::shared_ptr<AudioClip> decodeWav(const std::vector<std::uint8_t>& bytes, std::string& error);

/// One clip picked at random from the list (index drawn from [0, count)); nullptr for an empty list, so
/// that playing the result plays nothing.
std::shared_ptr<AudioClip> randomClip(const std::vector<std::shared_ptr<AudioClip>>& clips, Random& random);

} // namespace plat
