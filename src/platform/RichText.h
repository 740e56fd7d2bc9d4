// Rich-text tags of user-interface texts: <color=...>, <size=...>, <b>, <i> and their closing tags.
#pragma once

#include "platform/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// A piece of text with one look.
struct TextRun {
    std::string text;
    Color color;
    float size = 14.f;
    bool bold = false;
    bool italic = false;
};

/// Splits `text` into runs. Tags nest; a closing tag without its opening one, and a tag left open, do no
/// harm. A tag that is malformed or unknown (or a colour that does not read) shows as written. Colours are
/// "#RRGGBB", "#RRGGBBAA" or a name (red, white, yellow, ...), optionally quoted.
std::vector<TextRun> parseRichText(std::string_view text, Color baseColor, float baseSize);

/// The text without its tags, as it shows.
std::string stripRichText(std::string_view text);

/// A named rich-text colour ("red", "white", "yellow", "green", "blue", "black", "grey", "orange", ...).
bool namedColor(std::string_view name, Color& out);

} // namespace plat
