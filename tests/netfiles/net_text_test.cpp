/*
 * Checks the conversion between numbers, booleans and flags and their text, in both directions.
 * Writing yields one fixed form, with a point and a capital E, while reading takes a wider set:
 * blanks around the text, either case of the exponent letter, a comma for the point. The parse
 * functions for reals, integers and booleans return whether the text was accepted and hand the
 * value out through a reference, so the tables pair each text with a verdict and compare the value
 * only where the verdict is true. A random comparison with std::from_chars and a run under a comma
 * locale complete the tables.
 */
#include "netfiles/net_text.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "net_fixture.h"

namespace {

using namespace netfiles::text;
using nftest::CommaLocale;

// Up to 7 significant digits are written, and the exponent form is chosen after rounding: below
// 0.0001 or from 10^7 on. So 0.0001 stays plain while 9.999999e-05 does not, and 0.123456789 is
// cut to 0.1234568. The exponent has at least two digits and always a sign.
TEST(NetText, RealsInTheGeneralForm) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {30, "30"},
        {0.05f, "0.05"},
        {-5, "-5"},
        {0.123456789f, "0.1234568"},
        {1e-5f, "1E-05"},
        {1.5e-10f, "1.5E-10"},
        {0.0001f, "0.0001"},
        {9.999999e-05f, "9.999999E-05"},
        {9999999, "9999999"},
        {1e7f, "1E+07"},
        {9999999.5f, "1E+07"},  // rounds to 7 digits, reaching 10^7
        {123456.7f, "123456.7"},
        {0, "0"},
        {3.4028235e38f, "3.402823E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(real(c.v), c.text) << c.v;
}

TEST(NetText, IntegersBooleansFlags) {
    EXPECT_EQ(integer(0), "0");
    EXPECT_EQ(integer(-2), "-2");
    EXPECT_EQ(integer(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_STREQ(boolean(true), "True");
    EXPECT_STREQ(boolean(false), "False");
    EXPECT_STREQ(flag(true), "+");
    EXPECT_STREQ(flag(false), "-");
}

TEST(NetText, ReadsReals) {
    struct Case {
        const char* text;
        bool ok;
        float v;
    } cases[] = {
        {"30", true, 30},
        {" 0.05 ", true, 0.05f},
        {"\t-5\n", true, -5},
        {"+2.5", true, 2.5f},
        {"1E-05", true, 1e-5f},
        {"1e+07", true, 1e7f},
        {".5", true, 0.5f},
        {"5.", true, 5},
        {"0,5", true, 0.5f},        // a decimal comma
        {"-1,25E2", true, -125},
        {"1e-50", true, 0},         // too small to hold: zero
        {"3.40282356e38", true, 3.4028235e38f},  // rounds to the largest float
        {"3.4028236e38", false, 0},                // rounds beyond it
        {"1e39", false, 0},         // beyond the float range
        {"-1e39", false, 0},
        {"1,234.5", false, 0},      // grouping is not read
        {"1,2,3", false, 0},
        {"1.2.3", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"abc", false, 0},
        {"0x10", false, 0},
        {"5 5", false, 0},
        {"--5", false, 0},
        {"inf", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a parser that returns true without storing a value fails the
        // comparison below.
        float v = -99;
        EXPECT_EQ(parseReal(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.v) << '"' << c.text << '"';
        }
    }
    // NaN is unequal to itself, so it can't sit in the table and is tested with isnan.
    float v = 0;
    EXPECT_TRUE(parseReal("NaN", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(parseReal("-infinity", v));
    EXPECT_EQ(v, -std::numeric_limits<float>::infinity());
}

// Short plain decimals take a quicker road than the general parser: they must read to the
// very same float, bit for bit, including the ties and the last digits that round.
TEST(NetText, PlainDecimalsReadAsTheGeneralParserReadsThem) {
    // The fixed seed gives the same 200000 texts on every run, so a failure can be repeated.
    std::uint64_t seed = 7;
    auto next = [&seed] {
        // The unsigned product wraps modulo 2^64. The low bits of such a generator repeat after
        // short periods, so only the upper 31 bits are used.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(seed >> 33);
    };
    for (int i = 0; i < 200000; ++i) {
        // Up to 9 digits with the point anywhere among them (or none), either sign.
        const int digits = 1 + static_cast<int>(next() % 9);
        std::string text = next() % 2 ? "-" : "";
        // Of 3 digits, point 1 gives "d.dd" and point 2 gives "dd.d"; 0 and 3 both give no point,
        // as the loop skips d == 0 and never reaches d == 3.
        const int point = static_cast<int>(next() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        float ours = 0, general = 0;
        ASSERT_TRUE(parseReal(text, ours)) << text;
        // The sign is taken off and put back by negation, so "-0.0" is expected to read as
        // negative zero.
        const std::string magnitude = text[0] == '-' ? text.substr(1) : text;
        std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), general);
        if (text[0] == '-') general = -general;
        // The bits are compared because == would take 0 and -0 for equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(general)) << text;
    }
}

// The rows step over the edge of the 32-bit range: 2147483647 is read, 2147483648 is refused
// rather than wrapped or clamped. Unlike reals, integers take neither a comma nor an exponent.
TEST(NetText, ReadsIntegers) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t v;
    } cases[] = {
        {"7", true, 7},       {" -2 ", true, -2},  {"+3", true, 3},
        {"007", true, 7},     {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
        {"1.0", false, 0},    {"1e3", false, 0},   {"", false, 0},
        {"- 1", false, 0},    {"1,000", false, 0}, {"x", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t v = -99;
        EXPECT_EQ(parseInteger(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.v) << '"' << c.text << '"';
        }
    }
}

// parseBoolean reports refusal apart from the value; parseFlag returns the value itself, so a text
// such as " +" simply reads as false.
TEST(NetText, ReadsBooleans) {
    bool v = false;
    EXPECT_TRUE(parseBoolean(" tRUe ", v));
    EXPECT_TRUE(v);
    EXPECT_TRUE(parseBoolean("FALSE", v));
    EXPECT_FALSE(v);
    EXPECT_FALSE(parseBoolean("1", v));
    EXPECT_FALSE(parseBoolean("yes", v));
    EXPECT_TRUE(parseFlag("+"));
    EXPECT_FALSE(parseFlag(" +"));
    EXPECT_FALSE(parseFlag("-"));
}

TEST_F(CommaLocale, NumbersStayInvariant) {
    // Without this check the test would pass unnoticed under a locale that writes a point, and
    // prove nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    EXPECT_EQ(real(0.5f), "0.5");
    EXPECT_EQ(real(-1234567.f), "-1234567");
    EXPECT_EQ(real(1e-5f), "1E-05");
    EXPECT_EQ(integer(-1234567), "-1234567");
    float v = 0;
    ASSERT_TRUE(parseReal("0.5", v));
    EXPECT_EQ(v, 0.5f);
    ASSERT_TRUE(parseReal("0,5", v));
    EXPECT_EQ(v, 0.5f);
    EXPECT_FALSE(parseReal("1.234,5", v));
    EXPECT_FALSE(parseReal("1e39", v));
    ASSERT_TRUE(parseReal("1e-50", v));
    EXPECT_EQ(v, 0);
}

}  // namespace
