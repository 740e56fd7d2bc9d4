// Text for the user interface: one TrueType font baked into an atlas, and the layout of rich text in a box.
#pragma once

#include "platform/RectTransform.h"
#include "platform/backend/gl/GlResources.h"

#include <string>
#include <vector>

namespace plat {

class Text;

class GlFont {
public:
    GlFont() = default;
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;
    /// Reads the font file and bakes the atlas (Latin-1); false with a message.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    /// Appends the triangles (six vertices a glyph) of `text` laid out in `rect` (screen pixels, origin bottom left); sizes are
    /// reference pixels times `scale`. `tint` multiplies every colour (alpha fades).
    void layout(const Text& text, const UiRect& rect, float scale, Color tint, std::vector<QuadVertex>& out) const;
    /// Width in pixels of one line of plain text at a pixel size.
    float measure(const std::string& line, float pixelSize) const;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad relative to the pen, y down, at the bake size
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    const Glyph& glyph(unsigned codepoint) const;
    std::vector<Glyph> glyphs_; // codepoints 32 to 255
    float ascent_ = 0, descent_ = 0, lineGap_ = 0; // at the bake size
    GLuint texture_ = 0;
};

/// Code points of UTF-8 text (a malformed byte reads as '?').
std::vector<unsigned> decodeUtf8(const std::string& s);

} // namespace plat
