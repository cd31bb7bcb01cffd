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

// Plain decimal text as the writer writes it, read without the general parser: an optional
// minus sign and at most 9 digits with an optional point among them, worth less than 2^24
// as a whole number. That number and the power of ten that scales it are exact floats, so
// one float division rounds as a parse of the text does.
bool plainReal(std::string_view s, float& out) {
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    const bool negative = !s.empty() && s[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (s.size() <= first || s.size() - first > 10 || !isDigit(s[first])) return false;
    std::uint32_t m = 0;
    int digits = 0, fraction = -1;
    for (std::size_t i = first; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            m = m * 10 + static_cast<std::uint32_t>(c - '0');
            ++digits;
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits > 9 || fraction == 0 || m >= (1u << 24)) return false;
    const float v = static_cast<float>(m) / kPow10[fraction < 0 ? 0 : fraction];
    out = negative ? -v : v;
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
    // Up to 9 digits and a minus sign, as the writer writes them, fit without a check.
    if (!s.empty() && s.size() <= 10) {
        const bool negative = s[0] == '-';
        const std::size_t first = negative ? 1 : 0;
        std::int32_t v = 0;
        std::size_t i = first;
        while (i < s.size() && i - first < 9 && isDigit(s[i])) v = v * 10 + (s[i++] - '0');
        if (i == s.size() && i > first) {
            out = negative ? -v : v;
            return true;
        }
    }
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !isDigit(s.front())) return false;
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool parseReal(std::string_view s, float& out) {
    if (plainReal(s, out)) return true;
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
    if (!isDigit(s.front()) && s.front() != '.' && s.front() != ',') return false;

    // A decimal comma: exactly one comma and no point; any other comma is an error.
    std::size_t comma = s.find(',');
    if (comma != std::string_view::npos) {
        if (s.find(',', comma + 1) != std::string_view::npos || s.find('.') != std::string_view::npos) return false;
    }
    // from_chars needs the point, and strtod_l a terminating zero: work on a copy.
    char small[64];
    std::string large;
    char* b = small;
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
