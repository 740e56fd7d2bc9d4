// Rich-text tags as the on-screen console and the captions write them, nested, unbalanced or broken.
#include "platform/RichText.h"

#include <gtest/gtest.h>

using plat::Color;

// Feeds tagged strings to the parser and the stripper. Parsing splits the text into runs, each
// with the colour and size in force there, starting from the base values the caller passes.
// Stripping keeps only the visible text, and a tag that cannot be read counts as visible.
TEST(RichText, RunsCarryColourAndSize) {
    auto runs = plat::parseRichText("<size=7><color=yellow>[Warning]</color> low</size> done", Color::white, 14.f);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "[Warning]");
    EXPECT_FLOAT_EQ(runs[0].size, 7.f);
    EXPECT_FLOAT_EQ(runs[0].color.g, 0.92f);
    // The colour tag has closed but the size tag has not, so this run is white again and still
    // size 7.
    EXPECT_EQ(runs[1].text, " low");
    EXPECT_EQ(runs[1].color, Color::white);
    EXPECT_FLOAT_EQ(runs[1].size, 7.f);
    EXPECT_EQ(runs[2].text, " done");
    EXPECT_FLOAT_EQ(runs[2].size, 14.f);
}

TEST(RichText, StrippedTextAsItShows) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Known tags vanish even when unclosed or unopened; anything else stays as written.
    const Case cases[] = {
        {"<color=red>[Error]</color> boom\n", "[Error] boom\n"},
        {"<color=#FF000080>half</color>", "half"},
        {"<color=\"red\">quoted</color>", "quoted"},
        {"</color></size>closing only", "closing only"},
        {"<size=3>\n</size>", "\n"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"a < b > c", "a < b > c"},                         // not a tag
        {"<color=nocolour>x</color>", "<color=nocolour>x"}, // a colour that does not read shows as written
        {"<size=big>x", "<size=big>x"},
        {"<unknown>x", "<unknown>x"},
        {"unclosed <color=red", "unclosed <color=red"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::stripRichText(c.in), c.out) << c.in;
}

TEST(RichText, HexColoursAndNestedTagsRestoreOnClose) {
    auto runs = plat::parseRichText("<color=#00FF00>a<color=red>b</color>c</color>d", Color::black, 10.f);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, Color::green);
    EXPECT_EQ(runs[1].color, Color::red);
    // Closing the inner tag returns to the enclosing green, not to the base black, so open colours
    // have to be remembered in order.
    EXPECT_EQ(runs[2].color, Color::green);
    EXPECT_EQ(runs[3].color, Color::black);
}
