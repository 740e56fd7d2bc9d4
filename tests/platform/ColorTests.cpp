// Colour text in both directions, blends and operators.
#include "platform/Color.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

// Colours are taken from text to numbers and back, then combined. Text is a # followed by six hex
// digits, or eight when alpha is given, in either case; each pair becomes its value divided by
// 255. Text that does not fit gives an empty optional, and writing gives upper case. The round
// trip at the end of the writing test ties both directions together.
TEST(Color, ParsesHtmlText) {
    struct Case {
        const char* text;
        Color expected;
    };
    for (Case c : std::vector<Case>{{"#FF0000", Color::red},
                                    {"#000000", Color::black},
                                    {"#ffffff", Color::white},
                                    {"#ff8000", {1.f, 128.f / 255.f, 0.f, 1.f}},
                                    {"#AbCdEf", {0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, 1.f}},
                                    {"#00000080", {0.f, 0.f, 0.f, 128.f / 255.f}},
                                    {"#12345600", {0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 0.f}}}) {
        SCOPED_TRACE(c.text);
        std::optional<Color> parsed = parseHtmlColor(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(c.expected, *parsed);
    }
}

TEST(Color, RejectsOtherText) {
    // Wrong lengths, including the short three and four digit forms, a missing #, spaces at any
    // place, and signs. The signed ones matter because the usual number parsers accept + and -
    // before hex digits.
    for (const char* text : {"", "#", "FF0000", "#FFF", "#FFFF", "#FF00000", "#FF0000000", "#GG0000", "#FF00 0",
                             "#FF0000 ", " #FF0000", "red", "#+F0000", "#-10000", "0xFF0000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseHtmlColor(text).has_value());
    }
}

TEST(Color, WritesHtmlText) {
    // Alpha is written only when it is not full, so opaque colours come out with six digits.
    EXPECT_EQ("#FF0000", toHtml(Color::red));
    EXPECT_EQ("#000000", toHtml(Color::black));
    EXPECT_EQ("#00000000", toHtml(Color::clear));
    EXPECT_EQ("#FF000080", toHtml({1.f, 0.f, 0.f, 0.5f})); // 127.5 rounds to even
    EXPECT_EQ("#FF0080", toHtml({2.f, -1.f, 0.5f, 1.f}));  // out of range components clamp
    EXPECT_EQ("#ABCDEF", toHtml(*parseHtmlColor("#abcdef")));
    // Every byte survives the trip through a colour, in every place.
    for (int byte = 0; byte < 256; ++byte) {
        char text[16];
        // The places get different values, so swapped channels would show. At byte = 16 the text
        // is #10EF0810.
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte, 255 - byte, byte / 2, byte);
        // With alpha FF the writer drops the last pair, so only the # and six digits are expected.
        std::string expected = byte == 255 ? std::string(text, 7) : std::string(text);
        EXPECT_EQ(expected, toHtml(*parseHtmlColor(text)));
    }
}

TEST(Color, BlendsAndOperators) {
    // The blend factor is held to 0 to 1, so 2 gives the end colour and -1 the start.
    EXPECT_EQ(Color::white, lerp(Color::black, Color::white, 2.f));
    EXPECT_EQ(Color::black, lerp(Color::black, Color::white, -1.f));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.f), lerp(Color::black, Color::white, 0.5f));
    // Alpha blends like the other components, from 1 to 0, and does not weight them.
    EXPECT_EQ(Color(0.5f, 0.f, 0.5f, 0.5f), lerp(Color::red, Color(0.f, 0.f, 1.f, 0.f), 0.5f));

    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.5f), Color::white * 0.5f);
    EXPECT_EQ(Color::white * 0.5f, 0.5f * Color::white);
    EXPECT_EQ(Color(0.25f, 0.f, 0.f, 0.5f), Color(0.5f, 1.f, 0.f, 1.f) * Color(0.5f, 0.f, 1.f, 0.5f));
    // Sums are not clamped: two opaque colours add up to alpha 2. Clamping happens only when text
    // is written.
    EXPECT_EQ(Color(1.f, 1.f, 0.f, 2.f), Color::red + Color::green);
    EXPECT_EQ(Color(0.f, 0.f, 0.f, 0.f), Color::blue - Color::blue);
    EXPECT_NE(Color::red, Color::green);
    constexpr Color made(0.1f, 0.2f, 0.3f);
    static_assert(made.a == 1.f, "alpha defaults to opaque");
    static_assert(Color().r == 0.f && Color().a == 1.f, "the default colour is opaque black");
}
