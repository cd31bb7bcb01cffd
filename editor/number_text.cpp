/*
 * Turns numbers into panel text and back, following the global C++ locale both ways. Output is
 * built with to_chars, which ignores locales, and then gets the locale's decimal separator. Input
 * runs through one stream template for floats and integers, which stores a result only when the
 * whole text was used up.
 */
#include "editor/number_text.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace editor::text {

namespace {

char decimalPoint() { return std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(); }

std::string localized(std::string s) {
    char dp = decimalPoint();
    for (char& c : s) {
        if (c == '.') c = dp;
        else if (c == 'e') c = 'E';
    }
    return s;
}

template <class T>
bool parse(std::string_view s, T& out) {
    std::istringstream is{std::string(s)};
    is.imbue(std::locale());
    T v{};
    is >> v;
    if (is.fail()) return false;
    is >> std::ws;
    if (!is.eof()) return false;
    out = v;
    return true;
}

}  // namespace

std::string general(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which to_chars would print as "-0".
    if (v == 0) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return localized(std::string(buf, r.ptr));
}

std::string integer(std::int32_t v) { return std::to_string(v); }

std::string fixed(float v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    double scale = std::pow(10.0, decimals);
    // 0.25 with one decimal becomes 2.5, rounds to 3 and yields 0.3.
    double rounded = std::round(static_cast<double>(v) * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.0"
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    return localized(std::string(buf, r.ptr));
}

bool parseFloat(std::string_view s, float& out) { return parse(s, out); }
bool parseInt(std::string_view s, std::int32_t& out) { return parse(s, out); }

}  // namespace editor::text
