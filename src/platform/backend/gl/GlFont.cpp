// The font atlas (stb_truetype) and rich-text layout: runs, word wrap, alignment.
#include "platform/backend/gl/GlFont.h"

#include "platform/FileRead.h"
#include "platform/RichText.h"
#include "platform/Text.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace plat {

namespace {
// Glyphs are baked once at this pixel height and scaled by size / kBakeSize when used, so size 24
// halves every measure.
constexpr float kBakeSize = 48.f;
constexpr int kAtlas = 1024;
// Covers code points 32 to 255; the glyph for 'A' (65) sits at index 33.
constexpr unsigned kFirst = 32, kCount = 224;
} // namespace

// Malformed bytes become '?' one at a time, so decoding picks up again at the next byte: a lead
// byte E2 followed by plain "AB" gives '?', 'A', 'B'.
std::vector<unsigned> decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, before the loop below would
        // read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three of them in a longer
        // sequence. For C3 A9, C3 leaves 3, then 3 * 64 + 41 = 233.
        unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Needs a current GL context. Each failure returns before glyphs_ is filled, so on a fresh font
// measure() gives 0 and layout() draws nothing.
bool GlFont::load(const std::string& path, std::string& error) {
    std::string bytes;
    if (!readFileLimited(path, kFontFileLimit, bytes, error)) return error = "cannot read the font: " + error, false;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    if (data.empty()) return error = "cannot read the font " + path, false;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return error = "not a font: " + path, false;
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    float k = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    // Pixels at the bake height. The descent is normally negative, which is why layout() subtracts
    // it.
    ascent_ = a * k, descent_ = d * k, lineGap_ = g * k;

    std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlas) * kAtlas);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas.data(), kAtlas, kAtlas, 0, 2, nullptr)) return error = "cannot pack the font", false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    int ok = stbtt_PackFontRange(&pc, data.data(), 0, kBakeSize, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pc);
    if (!ok) return error = "the font's glyphs do not fit the atlas", false;

    glyphs_.resize(kCount);
    for (unsigned i = 0; i < kCount; ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& gl = glyphs_[i];
        gl.x0 = p.xoff, gl.y0 = p.yoff, gl.x1 = p.xoff2, gl.y1 = p.yoff2;
        // The atlas is uploaded top row first, so v grows downward with the atlas rows.
        gl.u0 = p.x0 / float(kAtlas), gl.v0 = p.y0 / float(kAtlas), gl.u1 = p.x1 / float(kAtlas), gl.v1 = p.y1 / float(kAtlas);
        gl.advance = p.xadvance;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    uploadMipmapped(GL_R8, GL_RED, kAtlas, kAtlas, 1, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Code points outside the baked range show as '?'. Callers check first that glyphs_ is not empty,
// since the index is not checked here.
const GlFont::Glyph& GlFont::glyph(unsigned cp) const {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return glyphs_[cp - kFirst];
}

float GlFont::measure(const std::string& line, float size) const {
    if (glyphs_.empty()) return 0.f;
    float w = 0.f;
    for (unsigned cp : decodeUtf8(line)) w += glyph(cp).advance * size / kBakeSize;
    return w;
}

// Turns the text into coloured items, cuts them into lines, then appends six vertices to out for
// each drawn glyph, in screen pixels with y upward.
void GlFont::layout(const Text& t, const UiRect& rect, float scale, Color tint, std::vector<QuadVertex>& out) const {
    if (glyphs_.empty() || t.text.empty()) return;
    struct Item {
        unsigned cp;
        Color color;
        float size; // screen pixels
        float advance;
    };
    std::vector<TextRun> runs = t.richText ? parseRichText(t.text, t.color, float(t.fontSize))
                                           : std::vector<TextRun>{{t.text, t.color, float(t.fontSize), false, false}};
    std::vector<Item> items;
    for (const TextRun& r : runs)
        for (unsigned cp : decodeUtf8(r.text)) {
            float size = r.size * scale;
            // A newline keeps an item so that the line breaker can see it; without the zero its
            // advance would be that of '?'.
            items.push_back({cp, r.color * tint, size, cp == '\n' ? 0.f : glyph(cp).advance * size / kBakeSize});
        }

    // Lines as index ranges, broken at new lines and, when wrapping, at the last blank that fits.
    struct Line {
        std::size_t begin, end;
        float width = 0.f, size = 0.f;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    float width = 0.f;
    std::size_t lastBlank = std::string::npos;
    // Closes the line at end and starts the following one at next; a blank or newline between the
    // two belongs to neither.
    auto finish = [&](std::size_t end, std::size_t next) {
        Line l{start, end};
        for (std::size_t i = start; i < end; ++i) l.width += items[i].advance, l.size = std::max(l.size, items[i].size);
        // An empty line takes the height of the newline that ends it, or of the base font size
        // when the text ends there.
        if (l.size == 0.f) l.size = (end < items.size() ? items[end].size : float(t.fontSize) * scale);
        lines.push_back(l);
        start = next, width = 0.f, lastBlank = std::string::npos;
        for (std::size_t i = start; i < next; ++i) width += items[i].advance;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].cp == '\n') {
            finish(i, i + 1);
            continue;
        }
        // The test i > start gives a wrapped line at least one item, even when a single glyph is
        // wider than the rect.
        if (t.wrap && rect.width > 0 && width + items[i].advance > rect.width && i > start) {
            if (lastBlank != std::string::npos && lastBlank > start) finish(lastBlank, lastBlank + 1);
            else finish(i, i);
            // The items carried over are counted again. With a width of 100 and advances of 20,
            // "ab cdef" overflows at e: "ab" is closed, c and d carry over as 40, and e makes 60.
            width = 0.f;
            for (std::size_t k = start; k < i; ++k) width += items[k].advance;
        }
        if (items[i].cp == ' ') lastBlank = i;
        width += items[i].advance;
    }
    finish(items.size(), items.size());

    float spacing = t.lineSpacing > 0 ? t.lineSpacing : 1.f;
    auto lineHeight = [&](float size) { return (ascent_ - descent_ + lineGap_) * size / kBakeSize * spacing; };
    float total = 0.f;
    for (const Line& l : lines) total += lineHeight(l.size);
    // Alignment counts row by row, so 5 is column 2, row 1: right, middle.
    int a = static_cast<int>(t.alignment);
    int column = a % 3, row = a / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
    // The middle row centres the block: y 0, height 100 and total 40 give a top of 70 and a bottom
    // of 30.
    float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + rect.height * 0.5f + total * 0.5f : rect.y + total;
    for (const Line& l : lines) {
        float baseline = top - ascent_ * l.size / kBakeSize;
        float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.x + rect.width - l.width;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            const Glyph& g = glyph(it.cp);
            float k = it.size / kBakeSize;
            if (it.cp != ' ') {
                // Glyph offsets grow downward from the baseline but the screen's y grows upward,
                // so g.y1 gives the lower edge, which is paired with v1 below.
                float x0 = x + g.x0 * k, x1 = x + g.x1 * k, y0 = baseline - g.y1 * k, y1 = baseline - g.y0 * k;
                const Color& c = it.color;
                QuadVertex q[4] = {{x0, y0, 0, g.u0, g.v1, c.r, c.g, c.b, c.a, 1}, {x1, y0, 0, g.u1, g.v1, c.r, c.g, c.b, c.a, 1},
                                   {x1, y1, 0, g.u1, g.v0, c.r, c.g, c.b, c.a, 1}, {x0, y1, 0, g.u0, g.v0, c.r, c.g, c.b, c.a, 1}};
                for (int v : {0, 1, 2, 0, 2, 3}) out.push_back(q[v]);
            }
            x += it.advance;
        }
        top -= lineHeight(l.size);
    }
}

} // namespace plat
