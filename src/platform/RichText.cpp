// The rich-text tag reader.
#include "platform/RichText.h"

#include <cctype>
#include <charconv>

namespace plat {

bool namedColor(std::string_view n, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static constexpr Named kNames[] = {
        {"red", {1.f, 0.f, 0.f, 1.f}},
        {"white", {1.f, 1.f, 1.f, 1.f}},
        {"yellow", {1.f, 0.92f, 0.016f, 1.f}},
        {"green", {0.f, 0.5f, 0.f, 1.f}},
        {"blue", {0.f, 0.f, 1.f, 1.f}},
        {"black", {0.f, 0.f, 0.f, 1.f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.f}},
        {"orange", {1.f, 0.647f, 0.f, 1.f}},
        {"cyan", {0.f, 1.f, 1.f, 1.f}},
        {"magenta", {1.f, 0.f, 1.f, 1.f}},
        {"lime", {0.f, 1.f, 0.f, 1.f}},
        {"brown", {0.647f, 0.165f, 0.165f, 1.f}},
        {"purple", {0.5f, 0.f, 0.5f, 1.f}},
        {"silver", {0.75f, 0.75f, 0.75f, 1.f}},
        {"navy", {0.f, 0.f, 0.5f, 1.f}},
        {"teal", {0.f, 0.5f, 0.5f, 1.f}},
        {"olive", {0.5f, 0.5f, 0.f, 1.f}},
        {"maroon", {0.5f, 0.f, 0.f, 1.f}},
        {"aqua", {0.f, 1.f, 1.f, 1.f}},
    };
    // The match is exact, so "Red" is not found. `out` stays as it was when no name fits.
    for (const Named& k : kNames)
        if (n == k.name) return out = k.c, true;
    return false;
}

namespace {

std::string_view unquote(std::string_view v) {
    // Both ends must carry the same quote mark. The length test keeps a lone quote from counting
    // as its own partner.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The look at one point of the text. The bottom entry of each stack is the base look and is never
// popped, so back() always has a value. Bold and italic are counters, so <b><b>x</b>y still shows
// y in bold.
struct State {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
};

/// Applies the tag `body` (between < and >); false when it is not a tag the reader knows.
bool applyTag(std::string_view body, State& s) {
    // Every path that returns false leaves `s` unchanged, which lets the caller treat the tag as
    // ordinary text.
    if (body == "b") return ++s.bold, true;
    if (body == "/b") return s.bold = s.bold > 0 ? s.bold - 1 : 0, true;
    if (body == "i") return ++s.italic, true;
    if (body == "/i") return s.italic = s.italic > 0 ? s.italic - 1 : 0, true;
    if (body == "/color") {
        if (s.colors.size() > 1) s.colors.pop_back();
        return true;
    }
    if (body == "/size") {
        if (s.sizes.size() > 1) s.sizes.pop_back();
        return true;
    }
    auto eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = body.substr(0, eq), value = unquote(body.substr(eq + 1));
    if (key == "color") {
        Color c;
        if (auto h = parseHtmlColor(value)) c = *h;
        else if (!namedColor(value, c)) return false;
        s.colors.push_back(c);
        return true;
    }
    if (key == "size") {
        float v = 0.f;
        // The number may be followed by nothing or by "px": "20" and "20px" both give 20, while
        // "20em", "0" and "-3" are refused.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || v <= 0.f) return false;
        std::string_view rest(end, static_cast<std::size_t>(value.data() + value.size() - end));
        if (!rest.empty() && rest != "px") return false;
        s.sizes.push_back(v);
        return true;
    }
    return false;
}

} // namespace

std::vector<TextRun> parseRichText(std::string_view text, Color baseColor, float baseSize) {
    State s;
    s.colors.push_back(baseColor);
    s.sizes.push_back(baseSize);
    std::vector<TextRun> runs;
    std::string cur;
    auto flush = [&](const State& look) {
        // Without this test, tags that follow each other directly would produce empty runs.
        if (cur.empty()) return;
        runs.push_back({cur, look.colors.back(), look.sizes.back(), look.bold > 0, look.italic > 0});
        cur.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A '<' can open a tag only when a '>' comes before the next '<'. In "a < b <b>c" the
            // first '<' fails this and stays text, giving the runs "a < b " and a bold "c".
            std::size_t close = text.find('>', i + 1);
            std::size_t nextOpen = text.find('<', i + 1);
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                // The text gathered so far belongs to the look before the tag, but applyTag
                // changes `s` at once, so the old look is kept for the flush.
                State before = s;
                if (applyTag(text.substr(i + 1, close - i - 1), s)) {
                    flush(before);
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a tag that was not accepted only the '<' is added here; its other characters follow
        // one by one as plain text.
        cur.push_back(text[i]);
        ++i;
    }
    flush(s);
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    // The colour and size are placeholders, as only the text of the runs is used.
    for (const TextRun& r : parseRichText(text, Color::white, 14.f)) out += r.text;
    return out;
}

} // namespace plat
