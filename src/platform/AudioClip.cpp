// WAV decoding and clip helpers.
#include "platform/AudioClip.h"

#include "platform/FileRead.h"
#include "platform/Random.h"

#include <cstdint>
#include <cstring>

namespace plat {

namespace {

// Bytes are put together lowest first, whatever the machine's own order. The top byte is widened
// to unsigned before its shift, since 0x80 or more shifted by 24 does not fit an int. The caller
// must make sure four bytes are readable.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

std::shared_ptr<AudioClip> AudioClip::silent(float seconds, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate > 0 ? rate : 8000;
    clip->channels = 1;
    double frames = seconds > 0 ? static_cast<double>(seconds) * clip->sampleRate : 0.0;
    // Adding 0.5 rounds to the nearest frame instead of cutting down; 0.5 seconds at 8000 gives
    // 4000 samples. Zero, negative and NaN lengths give an empty clip.
    clip->samples.assign(static_cast<std::size_t>(frames + 0.5), 0);
    return clip;
}

std::shared_ptr<AudioClip> decodeWav(const std::vector<std::uint8_t>& b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // Walks the chunks, each an 8-byte header (four-letter id, then size) and a body. The
    // condition guarantees a whole header, so `avail` below cannot wrap under zero.
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        std::size_t size = le32(chunk + 4);
        std::size_t body = at + 8;
        std::size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = le16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size < avail ? size : avail; // a truncated file keeps what it has
        }
        // Chunk bodies are padded to an even length, and the pad byte is not counted in `size`: a
        // 5-byte body starting at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    // Judged only after the walk, so the chunks may come in any order; if a kind is repeated, the
    // last one read counts.
    if (format != 1) {
        error =
            format == 0 ? "no fmt chunk" : "only PCM WAV files are supported (format " + std::to_string(format) + ")";
        return nullptr;
    }
    // Zero channels would make the frame size below zero and divide by it, and the rate has to fit
    // the clip's int field.
    if (channels < 1 || rate == 0 || rate > static_cast<std::uint32_t>(INT32_MAX) || (bits != 8 && bits != 16)) {
        error = "unsupported WAV layout (" + std::to_string(channels) + " channels, " + std::to_string(bits) + " bit)";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    std::size_t bytesPerFrame = static_cast<std::size_t>(channels) * (bits / 8);
    // Whole division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames and 4 samples.
    std::size_t frames = dataSize / bytesPerFrame;
    clip->samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        // 16-bit samples are stored signed, 8-bit ones unsigned around 128, so the latter are
        // centred and scaled up: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (bits == 16) clip->samples[i] = static_cast<std::int16_t>(le16(data + 2 * i));
        else clip->samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
    }
    return clip;
}

std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error) {
    std::string text;
    if (!readFileLimited(path, kAssetFileLimit, text, error)) return nullptr;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto clip = decodeWav(bytes, error);
    if (!clip) error = path + ": " + error;
    return clip;
}

std::shared_ptr<AudioClip> randomClip(const std::vector<std::shared_ptr<AudioClip>>& clips, Random& random) {
    if (clips.empty()) return nullptr;
    // The upper bound is exclusive, so the last clip can be drawn and the index stays inside the
    // list.
    return clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))];
}

} // namespace plat
