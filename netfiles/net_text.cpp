/*
 * Turns floats and 32-bit integers into text, and text back into floats, integers and booleans.
 * The writers fill a caller's buffer of kMaxNumber bytes, end it with a zero and return the length
 * without it; the string forms wrap them over a local buffer. The parsers trim first and assign
 * their output only on success. The numeric ones take the sign off themselves and need the rest
 * consumed to its end, and parseReal falls back to strtod_l when from_chars reports a value out of
 * range.
 */
#include "netfiles/net_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

namespace netfiles::text {

namespace {

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters only, so the result does not depend on the locale; other bytes must match
// exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The C locale, for the one case from_chars leaves open (telling overflow from underflow).
locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// `b` .. `e` is a NUL-terminated unsigned decimal text that from_chars found out of the float
// range: a magnitude too large is an error, one too small reads as zero (or a subnormal).
bool outOfFloatRange(const char* b, const char* e, float& v) {
    char* end = nullptr;
    double d = strtod_l(b, &end, cLocale());
    // from_chars may have matched just a prefix, as in "1e99x", and the caller does not check for
    // that on this path.
    if (end != e) return false;
    if (!std::isfinite(d)) return false;
    float f = static_cast<float>(d);
    // 1e39 is finite as a double but infinite as a float, so it stops here; 1e400 already failed
    // the test above, while 1e-60 passes and becomes 0.
    if (!std::isfinite(f)) return false;
    v = f;
    return true;
}

}  // namespace

std::size_t writeReal(float v, char* buf) {
    if (std::isnan(v)) {
        std::memcpy(buf, "NaN", 4);
        return 3;
    }
    if (std::isinf(v)) {
        const char* t = v < 0 ? "-Infinity" : "Infinity";
        std::size_t n = std::strlen(t);
        std::memcpy(buf, t, n + 1);
        return n;
    }
    // Seven digits hide the binary rounding, so 0.1f gives 0.1. The longest results, such as
    // -1.234567e-05, take 13 characters, so the conversion cannot run out of room.
    auto r = std::to_chars(buf, buf + kMaxNumber - 1, v, std::chars_format::general, 7);
    *r.ptr = '\0';
    for (char* p = buf; p != r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return static_cast<std::size_t>(r.ptr - buf);
}

std::string real(float v) {
    char buf[kMaxNumber];
    return std::string(buf, writeReal(v, buf));
}

std::size_t writeInteger(std::int32_t v, char* buf) {
    auto r = std::to_chars(buf, buf + kMaxNumber - 1, v);
    *r.ptr = '\0';
    return static_cast<std::size_t>(r.ptr - buf);
}

std::string integer(std::int32_t v) {
    char buf[kMaxNumber];
    return std::string(buf, writeInteger(v, buf));
}

bool parseInteger(std::string_view s, std::int32_t& out) {
    s = trim(s);
    bool negative = false;
    // from_chars takes a minus but no plus, so both are handled here; the digit test that follows
    // then refuses a second sign, as in "+-5".
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !isDigit(s.front())) return false;
    // 64 bits hold 2147483648 before the sign is applied, so "-2147483648" is accepted and
    // "2147483648" refused. Longer digit runs fail through r.ec.
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool parseReal(std::string_view s, float& out) {
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    if (equalsNoCase(s, "nan")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (equalsNoCase(s, "infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    // Keeps out forms from_chars would take by itself, such as "inf" or a second minus.
    if (!isDigit(s.front()) && s.front() != '.' && s.front() != ',') return false;

    // A decimal comma: exactly one comma and no point; any other comma is an error.
    std::size_t comma = s.find(',');
    // "1,5" reads as 1.5, while "1,234.5" and "1,234,567" are refused; a lone comma is never
    // grouping, so "1,234" reads as 1.234.
    if (comma != std::string_view::npos) {
        if (s.find(',', comma + 1) != std::string_view::npos || s.find('.') != std::string_view::npos) return false;
    }
    // from_chars needs the point, and strtod_l a terminating zero: work on a copy.
    char small[64];
    std::string large;
    char* b = small;
    // Up to 63 characters fit beside the terminating zero; longer text goes to the string, which
    // terminates itself.
    if (s.size() + 1 > sizeof small) {
        large.assign(s);
        b = large.data();
    } else {
        std::memcpy(small, s.data(), s.size());
        small[s.size()] = '\0';
    }
    char* e = b + s.size();
    if (comma != std::string_view::npos) b[comma] = '.';

    float v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        if (!outOfFloatRange(b, e, v)) return false;
    } else if (r.ec != std::errc() || r.ptr != e) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

bool parseBoolean(std::string_view s, bool& out) {
    s = trim(s);
    if (equalsNoCase(s, "true")) {
        out = true;
        return true;
    }
    if (equalsNoCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace netfiles::text
