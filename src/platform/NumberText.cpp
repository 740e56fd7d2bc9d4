// Number formatting on std::to_chars, which ignores the locale.
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace plat {

namespace {

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// Every double's exact decimal expansion ends within this many places after the point.
constexpr int kExactDecimals = 1074;

} // namespace

std::string formatFloat(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    // The digits are those of the nearest float, so double precision beyond that is dropped on
    // purpose: 0.1f widened to double still prints "0.1".
    float f = static_cast<float>(v);
    // A finite double can lie beyond the float range, so the narrowed value is tested again.
    if (!std::isfinite(f)) return nonFinite(f);
    if (f == 0.f) return "0";
    char buf[64];
    // Without a precision argument to_chars writes the fewest digits that read back as the same
    // float, such as "1.25e+01" for 12.5.
    auto sci = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(sci.ptr - buf));
    std::size_t e = text.find('e');
    int exponent = 0;
    // from_chars accepts a leading '-' but not a '+', so the plus sign is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    if (exponent < -4 || exponent >= 15) {
        std::string out(text);
        out[e] = 'E';
        return out;
    }
    // Lay the shortest digits out in plain form; fixed to_chars would print every digit of large floats
    // (123456792 where 123456790 reads back the same).
    bool negative = text[0] == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    std::string out = negative ? "-" : "";
    // Digits "15" with exponent -2 become "0." plus one zero plus "15", which is 0.015.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
        // The digits end at or before the point: "12" with exponent 3 gets 4 - 2 = 2 zeros and
        // reads 1200.
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    } else {
        // The point falls inside the digits: "1234" with exponent 1 splits after two and reads
        // 12.34.
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<std::size_t>(exponent + 1), std::string::npos);
    }
    return out;
}

std::string formatFixed(double v, int decimals) {
    if (!std::isfinite(v)) return nonFinite(v);
    decimals = std::clamp(decimals, 0, 100);
    // The exact expansion, so that rounding below sees true halves and nothing else.
    std::string exact(kExactDecimals + 400, '\0');
    // The magnitude is formatted alone, so rounding up means away from zero for both signs; the
    // sign is added at the end.
    auto res = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(v), std::chars_format::fixed,
                             kExactDecimals);
    exact.resize(static_cast<std::size_t>(res.ptr - exact.data()));
    std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(decimals));
    // As the expansion is exact, the first dropped digit settles the rounding. 2.5 with no
    // decimals drops a '5' and gives 3.
    bool roundUp = exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        // The carry runs leftwards through the nines: 9.99 with one decimal has digits "99", which
        // turn to "00" and then "100".
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    // Measured after the carry, which may have added a digit: "100" with one decimal has two
    // integer digits and prints 10.0.
    std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    std::string out;
    // The rounded digits are tested, not v, so -0.04 with one decimal prints "0.0".
    if (v < 0 && digits.find_first_not_of('0') != std::string::npos) out += '-';
    out.append(digits, 0, intLen);
    if (decimals > 0) {
        out += '.';
        out.append(digits, intLen, std::string::npos);
    }
    return out;
}

std::string formatInt(long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

} // namespace plat
