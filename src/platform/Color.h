// RGBA colour value with components in [0, 1] (not clamped), its blends and its "#RRGGBB" text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Exact component-wise equality.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static const Color white;
    static const Color black;
    static const Color clear; ///< transparent black
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
};

inline constexpr Color Color::white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color Color::clear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color Color::red{1.f, 0.f, 0.f, 1.f};
inline constexpr Color Color::green{0.f, 1.f, 0.f, 1.f};
inline constexpr Color Color::blue{0.f, 0.f, 1.f, 1.f};
inline constexpr Color Color::yellow{1.f, 1.f, 0.f, 1.f};
inline constexpr Color Color::cyan{0.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::magenta{1.f, 0.f, 1.f, 1.f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.f};

/// Every component (alpha too) scaled by `k`.
constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
constexpr Color operator*(float k, Color c) { return c * k; }
/// Component-wise product, as a tint.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
/// Component-wise sum and difference.
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }

/// Component-wise blend from x to y, t clamped to [0, 1].
Color lerp(Color x, Color y, float t);

/// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); anything else gives nullopt.
std::optional<Color> parseHtmlColor(std::string_view text);

/// "#RRGGBB" in upper case, or "#RRGGBBAA" when alpha is below 1; components are clamped to [0, 1] and
/// rounded to the nearest of 0..255 (halves to even).
std::string toHtml(Color c);

} // namespace plat
