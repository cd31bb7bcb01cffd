/*
 * Checks the contrast arithmetic first, then the search for a readable text colour that is built
 * on it. Expected ratios are taken from the colour as it appears, so translucent text is first
 * laid over its backdrop. The search is held to two sides: the result must reach the ratio, and a
 * slightly smaller change must miss it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/ui/contrast.h"

using namespace host;
using namespace host::ui;

namespace {
// Channels are given as 0 to 255 and alpha as 0 to 1.
Color rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
int byte(float v) { return static_cast<int>(std::lround(v * 255)); }
}  // namespace

TEST(UiContrast, RatiosRunFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
    // there is.
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21, 1e-4);
    EXPECT_NEAR(contrastRatio(rgb(30, 40, 60), rgb(30, 40, 60)), 1, 1e-6);
    EXPECT_NEAR(contrastRatio({1, 0, 0, 1}, {0, 0, 0, 1}), contrastRatio({0, 0, 0, 1}, {1, 0, 0, 1}), 1e-6);
    // Grey has the same value in all channels, so its luminance is that of one channel made
    // linear: ((128/255 + 0.055) / 1.055)^2.4 is about 0.2159.
    EXPECT_NEAR(relativeLuminance(rgb(128, 128, 128)), 0.2159f, 1e-4);
    EXPECT_EQ(over({1, 1, 1, 0.25f}, {0, 0, 0, 1}), (Color{0.25f, 0.25f, 0.25f, 1}));
}

TEST(UiContrast, ATextColourChangesOnlyAsFarAsTheRatioNeeds) {
    const Color card = rgb(31, 38, 59);
    struct Case {
        const char* what;
        Color text, backdrop;
        float ratio;
    };
    for (const Case& c : {Case{"red on a dark card", {1, 0, 0, 1}, card, 4.5f},
                          Case{"dark blue on a dark card", rgb(0, 0, 160), card, 4.5f},
                          Case{"light grey on white", rgb(170, 170, 170), {1, 1, 1, 1}, 4.5f},
                          Case{"translucent red on a dark card", {1, 0, 0, 0.8f}, card, 4.5f}}) {
        SCOPED_TRACE(c.what);
        Color out = readableOn(c.text, c.backdrop, c.ratio);
        EXPECT_EQ(out.a, c.text.a);
        // The ratio is judged on the blended colour, since with alpha 0.8 a fifth of the card
        // shows through.
        auto shown = [&](Color t) { return over(t, c.backdrop); };
        EXPECT_GE(contrastRatio(shown(out), c.backdrop), c.ratio);
        // The same change one 8-bit step smaller falls short: nothing was changed for nothing.
        int moved = std::max({std::abs(byte(out.r) - byte(c.text.r)), std::abs(byte(out.g) - byte(c.text.g)),
                              std::abs(byte(out.b) - byte(c.text.b))});
        // A zero here would also make the division below meaningless.
        ASSERT_GT(moved, 0);
        // Shrinks the whole change in proportion: when the largest channel moved by 73, 72/73 of
        // the change is kept.
        float back = static_cast<float>(moved - 1) / static_cast<float>(moved);
        Color less{c.text.r + (out.r - c.text.r) * back, c.text.g + (out.g - c.text.g) * back,
                   c.text.b + (out.b - c.text.b) * back, c.text.a};
        EXPECT_LT(contrastRatio(shown(less), c.backdrop), c.ratio);
    }
    // Red stays red: lifted towards white, green and blue alike.
    Color red = readableOn({1, 0, 0, 1}, card, 4.5f);
    EXPECT_EQ(byte(red.r), 255);
    EXPECT_EQ(byte(red.g), byte(red.b));
    EXPECT_EQ(byte(red.g), 73);
    // Light grey on white darkens.
    EXPECT_LT(readableOn(rgb(170, 170, 170), {1, 1, 1, 1}, 4.5f).r, 170 / 255.0f);
}

TEST(UiContrast, AReadableColourStaysAndAnUnreachableRatioGivesTheEnd) {
    const Color card = rgb(31, 38, 59);
    EXPECT_EQ(readableOn({1, 1, 1, 1}, card, 4.5f), (Color{1, 1, 1, 1}));
    // A ratio of 0 is met by any colour, so red comes back untouched.
    EXPECT_EQ(readableOn({1, 0, 0, 1}, card, 0), (Color{1, 0, 0, 1}));
    // No pair of colours reaches 30, so the search stops at white, the far end for a dark
    // backdrop.
    EXPECT_EQ(readableOn({1, 0, 0, 1}, card, 30), (Color{1, 1, 1, 1}));
}
