#pragma once
// The text forms of values in a net document. Numbers are always written in the invariant
// form (a point, no grouping), whatever the process's locale; readers accept that form and,
// for reals, a decimal comma (exactly one comma and no point).
#include <cstdint>
#include <string>
#include <string_view>

namespace netfiles::text {

// Room for any text these writers produce, with its terminating zero.
constexpr std::size_t kMaxNumber = 24;

// A real in the general form: up to 7 significant digits, trailing zeros dropped, no point
// for whole values (30, 0.05, -5); the scientific form 1E-05 / 1.5E+07 below 0.0001 or from
// 10^7 on; "NaN", "Infinity", "-Infinity". Writes into `buf` and returns the text's length.
std::size_t writeReal(float v, char* buf);
std::string real(float v);
// Decimal digits with a leading minus when negative.
std::size_t writeInteger(std::int32_t v, char* buf);
std::string integer(std::int32_t v);
inline const char* boolean(bool v) { return v ? "True" : "False"; }
inline const char* flag(bool v) { return v ? "+" : "-"; }

// White space and a leading sign around decimal digits, within 32 bits; false otherwise.
bool parseInteger(std::string_view s, std::int32_t& out);
// White space, a leading sign, digits with an optional point and exponent; a decimal comma in
// place of the point; "NaN", "Infinity" in any letter case. False for anything else and for
// a magnitude beyond the 32-bit float range (values too small to hold read as zero).
bool parseReal(std::string_view s, float& out);
// "True" or "False" in any letter case, surrounding white space ignored.
bool parseBoolean(std::string_view s, bool& out);
// True exactly when the text is "+".
inline bool parseFlag(std::string_view s) { return s == "+"; }

}  // namespace netfiles::text
