// Number text: shortest float text, fixed decimals, integers.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace plat;

// Compares number formatting with exact expected strings, then checks by parsing that shortened
// float text loses nothing. The tables hold the edges of each format: where exponents begin, how
// halves round, how negative zero, NaN and infinities are written. The tests share no state, and a
// trace names the table row that failed.
TEST(NumberText, FormatFloatIsShortest) {
    struct Case {
        double v;
        const char* text;
    };
    // Input is a double but is shortened as a float: 1.0 / 3.0 stops at 0.33333334, and 1e300
    // exceeds the float range and becomes Infinity. 123456789 is held as the float 123456792, for
    // which 12345679 are digits enough, so a zero fills the last place. Plain notation covers
    // 0.0001 up to 1e14; 1e-5 and 1e15 already use an exponent with a sign and at least two
    // digits.
    for (Case c : std::vector<Case>{{55, "55"},
                                    {0.5, "0.5"},
                                    {0.1f, "0.1"},
                                    {0.1, "0.1"},
                                    {-1.25, "-1.25"},
                                    {1.0 / 3.0, "0.33333334"},
                                    {100000, "100000"},
                                    {16777216, "16777216"},
                                    {123456789, "123456790"},
                                    {1e14, "100000000000000"},
                                    {0.0001, "0.0001"},
                                    {0.00012345, "0.00012345"},
                                    {1e-5, "1E-05"},
                                    {1.5e-5, "1.5E-05"},
                                    {-2e-7, "-2E-07"},
                                    {1e15, "1E+15"},
                                    {3.4e38, "3.4E+38"},
                                    {0.0, "0"},
                                    {-0.0, "0"},
                                    {std::nan(""), "NaN"},
                                    {1e300, "Infinity"},
                                    {-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(c.text, formatFloat(c.v));
    }
}

TEST(NumberText, FormatFloatReadsBackTheSameFloat) {
    std::uint32_t state = 12345u; // fixed seed: any finite float pattern
    for (int i = 0; i < 5000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, so each step gives a new bit pattern and every run
        // tests the same sequence.
        state = state * 1664525u + 1013904223u;
        float f;
        // Copying the bytes reinterprets the pattern as a float without breaking aliasing rules;
        // many patterns are NaN or infinite, hence the filter below.
        std::memcpy(&f, &state, sizeof f);
        if (!std::isfinite(f) || f == 0.f) continue;
        std::string text = formatFloat(f);
        float back = 0.f;
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::errc(), res.ec) << text;
        // The parser stops at the first character it can't use, so ending at the text's end proves
        // that the whole string is one number.
        ASSERT_EQ(text.data() + text.size(), res.ptr) << text;
        ASSERT_EQ(f, back) << text;
        ASSERT_EQ(std::string::npos, text.find_first_of(",e")) << text;
    }
}

TEST(NumberText, FormatFixed) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // Rounding follows the exact stored binary value, and a carry may add a digit, as in 9.999 to
    // 10.00. A negative count of decimals acts as 0, and large values such as 1e20 are written out
    // in full, never with an exponent.
    for (Case c : std::vector<Case>{{1.5, 2, "1.50"},
                                    {2.5, 0, "3"},
                                    {-1.5, 0, "-2"},
                                    {0.125, 2, "0.13"}, // an exact half rounds away from zero
                                    {0.15, 1, "0.1"},   // stored just below the half
                                    {9.999, 2, "10.00"},
                                    {99.5, 0, "100"},
                                    {1234.5678, 3, "1234.568"},
                                    {-0.004, 2, "0.00"}, // no "-0.00"
                                    {0, 3, "0.000"},
                                    {5, -1, "5"},
                                    {1e20, 1, "100000000000000000000.0"},
                                    {1e-300, 2, "0.00"},
                                    {std::nan(""), 2, "NaN"},
                                    {-std::numeric_limits<double>::infinity(), 2, "-Infinity"}}) {
        SCOPED_TRACE(testing::Message() << c.v << " to " << c.decimals);
        EXPECT_EQ(c.text, formatFixed(c.v, c.decimals));
    }
    // That is one digit, the point and 100 decimals: 1 + 1 + 100 = 102.
    EXPECT_EQ(102u, formatFixed(0.5, 1000).size()); // decimals cap at 100
}

TEST(NumberText, FormatInt) {
    EXPECT_EQ("0", formatInt(0));
    EXPECT_EQ("-42", formatInt(-42));
    // The two extremes matter because LLONG_MIN has no positive counterpart: negating it before
    // printing the digits would overflow.
    EXPECT_EQ("9223372036854775807", formatInt(LLONG_MAX));
    EXPECT_EQ("-9223372036854775808", formatInt(LLONG_MIN));
}
