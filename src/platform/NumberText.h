// Numbers to text for logs, dumps and the screen: always "." and never the user's locale.
#pragma once

#include <string>

namespace plat {

/// The shortest text that reads back as the same float ("55", "0.5", "0.1", "-1.25"). Plain digits for
/// ordinary sizes; exponent form like "1E-05" or "1.5E+20" below 1e-4 or from 1e15 up. Zero (either
/// sign) is "0"; other values print "NaN", "Infinity" and "-Infinity".
std::string formatFloat(double v);

/// `v` with exactly `decimals` digits after the "." (clamped to 0..100; 0 gives no "."). Halves round
/// away from zero, judged on the exact stored value (so 2.5 gives "3" but 0.15, stored a little
/// below, gives "0.1"). A result that shows only zeros has no minus sign.
std::string formatFixed(double v, int decimals);

/// Decimal digits of `v`, with a leading "-" when negative.
std::string formatInt(long long v);

} // namespace plat
