// The renderer, seen through screenshots of small scenes (tests/e2e/fixture) under Xvfb.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Pixel;

struct Rendered {
    e2e::Image img;
    // What the fixture says its last frame drew, and how many frames showed an earlier pass.
    std::size_t thin = 0, ribbons = 0, hidden = 0;
    int reused = -1, frames = -1, fed = -1;
};

Rendered render(const std::string& scene) {
    std::string dir = e2e::freshDir("render-" + scene);
    std::string shot = dir + "/shot.png";
    auto r = e2e::runUnderXvfb({NG_RENDER_FIXTURE, scene, shot});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Rendered out;
    out.img = e2e::loadPng(shot);
    EXPECT_EQ(out.img.width, 320) << "no screenshot of " << scene << "\n" << r.output;
    EXPECT_EQ(out.img.height, 240);
    auto at = r.output.rfind("thin ");
    EXPECT_TRUE(at != std::string::npos &&
                std::sscanf(r.output.c_str() + at, "thin %zu ribbons %zu hidden %zu reused %d of %d fed %d", &out.thin,
                            &out.ribbons, &out.hidden, &out.reused, &out.frames, &out.fed) == 6)
        << r.output;
    return out;
}

e2e::Image renderScene(const std::string& scene) { return render(scene).img; }

// Each channel is compared on its own and the bounds are inclusive: an expected 128 with the
// default tolerance accepts 116 to 140.
bool near(Pixel p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string show(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// This has to be a macro: GTEST_SKIP returns from the function it is expanded in, so inside a
// helper it would leave the test body running.
#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
};

// EXPECT rather than ASSERT lets the remaining probes run after a mismatch, so one run reports
// every wrong pixel with its label.
void expectPixels(const e2e::Image& img, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        Pixel got = img.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.r, p.g, p.b)) << p.what << " at (" << p.x << ", " << p.y << "): " << show(got);
    }
}

// Red is the back camera's clear colour, so a red probe means that nothing drawn later covered
// that pixel, neither a clear by the main camera nor an object its mask should leave out.
TEST(Render, CamerasDrawInDepthOrderWithTheirClearModesAndCullingMasks) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("layers");
    if (!img.ok()) return;
    expectPixels(img, {
                          {"the back camera's clear colour", 20, 20, 255, 0, 0},
                          {"the back camera's quad (its layer)", 118, 120, 0, 255, 0},
                          {"the main camera leaves layer 7 alone", 60, 120, 255, 0, 0},
                          {"the back camera's sprite (its layer)", 160, 89, 255, 255, 0},
                          {"the main camera's sprite over the background", 160, 120, 0, 0, 255},
                          {"a layer no camera sees", 243, 120, 255, 0, 0},
                      });
}

// At the centre, white blends with blue to about (128, 128, 255), with green to (64, 191, 128) and
// with red to (159, 96, 64). Drawing red first and blue last would swap the red and blue results,
// so the probe is sensitive to order.
TEST(Render, TranslucentThingsBlendBackToFront) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("translucent");
    if (!img.ok()) return;
    // Far to near over white: blue, then the green quad, then red, each at half strength.
    expectPixels(img, {
                          {"blue, green, then red", 160, 120, 159, 96, 64},
                          {"blue, then red (outside the quad)", 160, 98, 191, 64, 128},
                          {"red alone (the near sprite is the larger)", 160, 91, 255, 128, 128},
                          {"the background", 20, 20, 255, 255, 255},
                      });
}

TEST(Render, LinesAreRibbonsWithEndColoursAndWorldWidths) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("lines");
    if (!img.ok()) return;
    Pixel start = img.at(80, 120), end = img.at(240, 120), mid = img.at(160, 120);
    EXPECT_GT(start.r, 200) << show(start);
    EXPECT_LT(start.g, 40) << show(start);
    EXPECT_GT(end.g, 200) << show(end);
    EXPECT_LT(end.r, 40) << show(end);
    EXPECT_TRUE(near(mid, 128, 128, 0, 16)) << "colours mix along the line: " << show(mid);
    // 0.5 units wide: about 10 pixels across.
    auto lit = [](Pixel p) { return p.r + p.g > 100; };
    // The box is a single pixel column, so the number of lit pixels is the ribbon's thickness.
    int across = img.count(160, 100, 161, 140, lit);
    EXPECT_GE(across, 9);
    EXPECT_LE(across, 12);
    EXPECT_EQ(img.count(0, 40, 320, 80, lit), 0) << "the hidden line draws nothing";
}

TEST(Render, LinesOfALineSourceDrawOnlyOnDrawableObjects) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("ownLines");
    if (!img.ok()) return;
    auto red = [](Pixel p) { return p.r > 200 && p.g < 40; };
    EXPECT_TRUE(red(img.at(160, 120))) << show(img.at(160, 120));
    EXPECT_GE(img.count(160, 100, 161, 140, red), 9) << "0.5 units wide";
    // Disabling the owner does not hide its line, unlike the disabled object in the "hidden"
    // scene, which must leave no white pixel.
    EXPECT_TRUE(red(img.at(160, 89))) << "a disabled owner's line: " << show(img.at(160, 89));
    // Counts cannot be negative, so a zero sum means both bands, above and below the visible
    // lines, are empty.
    EXPECT_EQ(img.count(0, 40, 320, 80, red) + img.count(0, 160, 320, 200, red), 0)
        << "an inactive object or a template draws nothing";
}

TEST(Render, OnlyActiveVisibleNonTemplateObjectsDraw) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("hidden");
    if (!img.ok()) return;
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // The box holds 20 x 10 = 200 pixels, so more than half of it must be white.
    EXPECT_GT(img.count(70, 115, 90, 125, white), 100) << "the ordinary sprite";
    // The two boxes leave out x 60 to 100, where the ordinary sprite stands.
    EXPECT_EQ(img.count(0, 0, 60, 240, white) + img.count(100, 0, 320, 240, white), 0)
        << "inactive, template, invisible, disabled or under an inactive parent: nothing";
}

TEST(Render, TextsAreDrawnCrispAtTheirProjectedPlace) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("text");
    if (!img.ok()) return;
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(img.count(100, 100, 220, 140, white), 100) << "HELLO around the centre";
    EXPECT_EQ(img.count(0, 0, 320, 95, white), 0) << "the inactive text draws nothing";
    // Drawn with the window's face rasterised at the text's size: solid stems with soft
    // edges, where a bitmap font scaled up to it is mostly soft edge.
    int solid = img.count(0, 0, 320, 240, [](Pixel p) { return p.r >= 220; });
    int edge = img.count(0, 0, 320, 240, [](Pixel p) { return p.r > 30 && p.r < 220; });
    EXPECT_GT(edge, 50);
    EXPECT_GT(solid, 2 * edge);
}

TEST(Render, ASpriteInItsPlaneTurnsWithItsObjectAndATextStandsOnItsPlate) {
    SKIP_WITHOUT_XVFB();
    auto img = renderScene("flat");
    if (!img.ok()) return;
    // 20.8 pixels a unit: the squares' centres at x 77 and 243, 41.6 pixels from centre to edge
    // when facing the camera, about half that turned in their plane.
    expectPixels(img, {
                          {"the turned square's middle", 77, 120, 255, 0, 0},
                          {"beside it, where a facing square would be", 77 + 32, 120, 0, 0, 0},
                          {"beside it on the other side", 77 - 32, 120, 0, 0, 0},
                          {"as high as ever", 77, 120 + 38, 255, 0, 0},
                          {"the facing square keeps its width", 243 + 32, 120, 255, 0, 0},
                      });
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto blue = [](Pixel p) { return p.b > 200 && p.r < 60; };
    EXPECT_GT(img.count(100, 175, 220, 210, blue), 300) << "the plate behind PLATE";
    EXPECT_GT(img.count(100, 175, 220, 210, white), 30) << "PLATE on it";
}

TEST(Render, ThinLinesDrawOnePixelWideInTheirColoursAndDotsAreLeftOut) {
    SKIP_WITHOUT_XVFB();
    Rendered r = render("lineDetail");
    const e2e::Image& img = r.img;
    if (!img.ok()) return;
    EXPECT_EQ(r.thin, 1u);
    EXPECT_EQ(r.ribbons, 1u);
    EXPECT_EQ(r.hidden, 1u);
    // The red line, 0.6 pixels wide at y 78: one pixel across, pure red.
    auto red = [](Pixel p) { return p.r > 40 && p.g < 40 && p.b < 40; };
    for (int x : {90, 160, 230}) {
        EXPECT_EQ(img.count(x, 68, x + 1, 89, red), 1) << "one pixel across at x " << x;
        EXPECT_EQ(img.count(x, 68, x + 1, 89, [](Pixel p) { return p.r == 255 && p.g == 0 && p.b == 0; }), 1)
            << "in its own colour at x " << x;
    }
    // The green ribbon keeps its width.
    int across = img.count(160, 100, 161, 140, [](Pixel p) { return p.g > 100; });
    EXPECT_GE(across, 9);
    EXPECT_LE(across, 12);
    EXPECT_EQ(img.count(140, 150, 180, 175, [](Pixel p) { return p.r + p.g + p.b > 30; }), 0)
        << "the line whose ends lie within a pixel draws nothing";
}

TEST(Render, AFrameInWhichNothingDrawnChangedShowsTheLastPass) {
    SKIP_WITHOUT_XVFB();
    Rendered r = render("idle");
    const e2e::Image& img = r.img;
    if (!img.ok()) return;
    // Drawn: the first frame and each frame that changes (the sprite's colour, its place, the
    // line's number), and the one after each (whose pass is then kept); the other 6 of the 14
    // show the kept pass, without asking the line's feed.
    EXPECT_EQ(r.frames, 14);
    EXPECT_EQ(r.reused, 6);
    EXPECT_EQ(r.fed, 8);
    // Every change shows: the sprite yellow, 2 units (42 pixels) up; the line 1 unit lower.
    expectPixels(img, {
                          {"the sprite, yellow, where it went", 160, 78, 255, 255, 0},
                          {"where it was", 160, 130, 0, 0, 0},
                          {"the line where it went", 160, 203, 0, 255, 0},
                          {"where it was", 160, 182, 0, 0, 0},
                      });
}

}  // namespace
