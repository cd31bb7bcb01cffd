#pragma once
// Numbers as the panels show and read them, in the global C++ locale (the app sets the user's
// at start; "C" otherwise): only the decimal separator and digit grouping follow the locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace editor::text {

// The general text form: up to 7 significant digits, trailing zeros dropped, no separator for
// whole values (30, 0.05, -5); the scientific form 1E-05 / 1.5E+07 below 0.0001 or from 10^7
// on; "NaN", "Infinity", "-Infinity".
std::string general(float v);
// Decimal digits with a leading minus when negative.
std::string integer(std::int32_t v);
// A fixed number of decimals ("0", "0.0", "0.00"), rounded half away from zero; never "-0".
std::string fixed(float v, int decimals);

// White space around a number in the locale's form (sign, digits, decimal separator, exponent,
// grouping where the locale groups). False for empty text, anything else, and a value beyond
// the range of the type; `out` is then left as it was.
bool parseFloat(std::string_view s, float& out);
bool parseInt(std::string_view s, std::int32_t& out);

}  // namespace editor::text
