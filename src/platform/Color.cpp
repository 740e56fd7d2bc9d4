// Colour blends and the conversions to and from "#RRGGBB" text.
#include "platform/Color.h"

#include "platform/Math.h"

namespace plat {

namespace {

// Blends colours and converts them to and from hex text; parsing reads pairs of digits through
// hexDigit, whose -1 marks a bad character, and writing rounds each component through toByte.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int toByte(float c) { return roundToInt(clamp01(c) * 255.f); }

} // namespace

Color lerp(Color x, Color y, float t) {
    t = clamp01(t);
    return {lerpUnclamped(x.r, y.r, t), lerpUnclamped(x.g, y.g, t), lerpUnclamped(x.b, y.b, t),
            lerpUnclamped(x.a, y.a, t)};
}

std::optional<Color> parseHtmlColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {0.f, 0.f, 0.f, 1.f};
    // Seven characters give three passes and nine give four, so the short form keeps the preset
    // alpha of 1. The pair "80" reads as 8 * 16 + 0 = 128, stored as about 0.502.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + i * 2]);
        int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string toHtml(Color c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    auto put = [&](float v) {
        int byte = toByte(v);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    };
    put(c.r);
    put(c.g);
    put(c.b);
    // An alpha of 0.999 still takes the long form, though it rounds to FF.
    if (c.a < 1.f) put(c.a);
    return out;
}

} // namespace plat
