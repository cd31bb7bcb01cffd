/*
 * Checks the text the editor shows for floats and the numbers it reads back from typed text. The
 * first tests expect a decimal point; the last one installs a global locale with a comma and
 * repeats some of the same calls. That locale is process-wide, so it must be put back before other
 * tests format or parse.
 */
#include <gtest/gtest.h>

#include <locale>

#include "editor/number_text.h"

using namespace editor::text;

namespace {

TEST(NumberText, GeneralFormKeepsSevenDigitsAndGoesScientificAtTheEnds) {
    struct Case {
        float v;
        const char* text;
    };
    // Seven significant digits survive: 1234567 prints whole, while 12345678 rounds to 1.234568
    // with an exponent. Negative zero loses its sign.
    const Case cases[] = {{30, "30"},           {0.05f, "0.05"},         {-5, "-5"},
                          {0.1f, "0.1"},        {0.005f, "0.005"},       {1234567, "1234567"},
                          {12345678, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
                          {1.0f / 3, "0.3333333"}, {-0.0f, "0"},          {0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(general(c.v), c.text) << c.v;
}

TEST(NumberText, FixedFormatsRoundHalvesAwayFromZero) {
    // 2.25 and 0.125 are exact in binary, so they are true halves; rounding to even would give 2.2
    // and 0.12.
    EXPECT_EQ(fixed(2.25f, 1), "2.3");
    EXPECT_EQ(fixed(-2.25f, 1), "-2.3");
    EXPECT_EQ(fixed(10, 1), "10.0");
    EXPECT_EQ(fixed(-0.04f, 1), "0.0");
    EXPECT_EQ(fixed(0.125f, 2), "0.13");
    EXPECT_EQ(fixed(41.5f, 0), "42");
}

TEST(NumberText, ParsingAcceptsNumbersAndNothingElse) {
    float f = -1;
    EXPECT_TRUE(parseFloat(" 1.5 ", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(parseFloat("-2e-3", f));
    EXPECT_EQ(f, -0.002f);
    EXPECT_TRUE(parseFloat("+4", f));
    EXPECT_EQ(f, 4);
    for (const char* bad : {"", "  ", "abc", "1.5x", "1,5", "1e40", "-", "1 2"}) {
        // The 7 shows that a rejected text leaves the caller's value untouched.
        f = 7;
        EXPECT_FALSE(parseFloat(bad, f)) << bad;
        EXPECT_EQ(f, 7) << bad;
    }
    std::int32_t i = 0;
    EXPECT_TRUE(parseInt(" 12 ", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(parseInt("-2147483648", i));
    for (const char* bad : {"2.5", "3000000000", "", "x"}) EXPECT_FALSE(parseInt(bad, i)) << bad;
}

struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberText, TheGlobalLocaleDecidesTheSeparators) {
    // The new locale owns the facet and deletes it, so there is no delete here.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new Comma));
    EXPECT_EQ(general(0.05f), "0,05");
    EXPECT_EQ(general(1.5e-6f), "1,5E-06");
    EXPECT_EQ(general(1234567), "1234567");  // no grouping in the general form
    EXPECT_EQ(fixed(2.25f, 1), "2,3");
    float f = 0;
    EXPECT_TRUE(parseFloat("2,25", f));
    EXPECT_EQ(f, 2.25f);
    EXPECT_TRUE(parseFloat("1.000,5", f));
    EXPECT_EQ(f, 1000.5f);
    EXPECT_FALSE(parseFloat("2;25", f));
    std::locale::global(old);
    EXPECT_EQ(general(0.05f), "0.05");
}

}  // namespace
