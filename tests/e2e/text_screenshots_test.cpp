// Text in both halves as a person sees it: screenshots under Xvfb at 800x600, 1280x720 and
// 1920x1080. Text pixels are read against the colour behind the text and the text's own: an
// anti-aliased face at the size it is drawn shows soft edges and solid stems; ImGui's bitmap
// font at its own size shows no soft edge at all, and scaled up its stems go soft.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ui/contrast.h"
#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Pixel;

struct Size {
    int width, height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};

constexpr const char* kFallbackLine = "text is drawn with ImGui's built-in font";

// Text pixels in a rectangle: ink is any pixel at least 15 % of the way from `behind` to
// `text`, solid 85 % or more. A run is a row's stretch of ink, solid when it reaches 85 %.
struct Ink {
    int pixels = 0, solid = 0, runs = 0, solidRuns = 0;
    double edgeShare() const { return pixels ? 1.0 - static_cast<double>(solid) / pixels : 0; }
    double solidRunShare() const { return runs ? static_cast<double>(solidRuns) / runs : 0; }
};

template <class Skip>
Ink inkIn(const e2e::Image& img, int x0, int y0, int x1, int y1, Pixel behind, Pixel text, Skip skip) {
    const double dr = text.r - behind.r, dg = text.g - behind.g, db = text.b - behind.b;
    const double span = dr * dr + dg * dg + db * db;
    Ink ink;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y) {
        double peak = -1;
        for (int x = std::max(x0, 0); x <= std::min(x1, img.width); ++x) {
            double a = 0;
            if (x < std::min(x1, img.width)) {
                Pixel p = img.at(x, y);
                if (!skip(p)) a = ((p.r - behind.r) * dr + (p.g - behind.g) * dg + (p.b - behind.b) * db) / span;
            }
            if (a > 0.15) {
                ++ink.pixels;
                if (a >= 0.85) ++ink.solid;
                peak = std::max(peak, a);
            } else if (peak >= 0) {
                ++ink.runs;
                if (peak >= 0.85) ++ink.solidRuns;
                peak = -1;
            }
        }
    }
    return ink;
}
Ink inkIn(const e2e::Image& img, int x0, int y0, int x1, int y1, Pixel behind, Pixel text) {
    return inkIn(img, x0, y0, x1, y1, behind, text, [](Pixel) { return false; });
}

host::Color toColor(Pixel p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1}; }

std::string describe(const Ink& i) {
    return std::to_string(i.pixels) + " ink pixels, " + std::to_string(i.solid) + " solid; " +
           std::to_string(i.solidRuns) + " of " + std::to_string(i.runs) + " runs solid";
}

struct AppRun {
    e2e::RunResult result;
    e2e::Image shot;
    std::string log;
    nlohmann::json ui;
};

// The workbench for 30 frames at this size, with `env` set for it ("NAME=VALUE").
AppRun workbench(const std::string& name, Size s, const std::vector<std::string>& env = {}) {
    std::string dir = e2e::freshDir(name);
    std::vector<std::string> cmd{"env"};
    cmd.insert(cmd.end(), env.begin(), env.end());
    cmd.insert(cmd.end(), {NG_APP, "--data-dir", dir + "/data", "--size", s.text(), "--frames", "30", "--frame-dt",
                           "0.02", "--screenshot", dir + "/shot.png"});
    AppRun r;
    r.result = e2e::runUnderXvfb(cmd);
    r.shot = e2e::loadPng(dir + "/shot.png");
    r.log = e2e::readFile(dir + "/data/neurogarden.log");
    return r;
}

// The anatomy browser at this size, clicked through to the skeleton's first entry: Skip on
// the tutorial, Skeleton on the menu, Start on its card, the Skull button (places on the
// 1280 x 720 canvas, which the window fits and centres).
AppRun anatomySkull(const std::string& name, Size s) {
    std::string dir = e2e::freshDir(name);
    const double scale = std::min(s.width / 1280.0, s.height / 720.0);
    const double ox = (s.width - 1280 * scale) / 2, oy = (s.height - 720 * scale) / 2;
    std::string input;
    struct Click {
        int frame, x, y;
    };
    for (Click c : {Click{5, 530, 576}, Click{15, 260, 235}, Click{25, 760, 486}, Click{35, 130, 91}}) {
        std::string f = std::to_string(c.frame);
        input += f + " mouse-move " + std::to_string(static_cast<int>(ox + c.x * scale)) + " " +
                 std::to_string(static_cast<int>(oy + c.y * scale)) + "\n" + f + " mouse-down left\n" +
                 std::to_string(c.frame + 1) + " mouse-up left\n";
    }
    e2e::writeFile(dir + "/input.txt", input);
    AppRun r;
    r.result = e2e::runUnderXvfb({NG_APP, "anatomy", "--data-dir", dir + "/data", "--size", s.text(), "--frames", "50",
                                  "--frame-dt", "0.02", "--input", dir + "/input.txt", "--screenshot",
                                  dir + "/shot.png", "--dump-ui", dir + "/ui.json"});
    r.shot = e2e::loadPng(dir + "/shot.png");
    r.log = e2e::readFile(dir + "/data/neurogarden.log");
    r.ui = nlohmann::json::parse(e2e::readFile(dir + "/ui.json"), nullptr, false);
    return r;
}

#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

// The file bar's "New", "Open" and "Save", 150 pixels from 452 left of the right edge.
Ink fileBarInk(const e2e::Image& img) {
    const int x = img.width - 452;
    return inkIn(img, x + 2, 2, x + 150, 18, img.at(x + 4, 3), {255, 255, 255});
}

// Whether the run ended well with a screenshot; failures, and a run that fell back to the
// built-in font, are reported.
bool drewWithTheFace(const AppRun& r) {
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_TRUE(r.shot.ok());
    EXPECT_EQ(r.log.find(kFallbackLine), std::string::npos) << r.log;
    return r.result.exitCode == 0 && r.shot.ok();
}

}  // namespace

TEST(TextOnScreen, TheWorkbenchDrawsItsTextWithTheTrueTypeFaceAtEveryWindowSize) {
    SKIP_WITHOUT_XVFB();
    for (Size s : kSizes) {
        SCOPED_TRACE(s.text());
        AppRun r = workbench("text-workbench-" + s.text(), s);
        if (!drewWithTheFace(r)) continue;
        EXPECT_EQ(r.shot.width, std::max(s.width, 1120)) << "the workbench is never narrower than 1120";

        // GUI text keeps its 13-pixel size at every window size: soft edges, solid stems.
        Ink bar = fileBarInk(r.shot);
        EXPECT_GT(bar.pixels, 150) << describe(bar);
        EXPECT_GT(bar.edgeShare(), 0.3) << describe(bar);
        EXPECT_GT(bar.solidRunShare(), 0.5) << describe(bar);
        // The status bar's counts, right of its speed buttons, light on its dark box.
        const int H = r.shot.height;
        Ink counts = inkIn(r.shot, 560, H - 22, 900, H - 4, r.shot.at(557, H - 5), {240, 240, 240});
        EXPECT_GT(counts.pixels, 150) << describe(counts);
        EXPECT_GT(counts.edgeShare(), 0.3) << describe(counts);
    }
}

TEST(TextOnScreen, WithoutATrueTypeFaceTheWorkbenchDrawsWithImGuisBuiltInFont) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("text-no-fonts");
    e2e::writeFile(dir + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    AppRun r = workbench("text-fallback", {1280, 720}, {"FONTCONFIG_FILE=" + dir + "/fonts.conf"});
    ASSERT_EQ(r.result.exitCode, 0) << r.result.output;
    ASSERT_TRUE(r.shot.ok());
    EXPECT_NE(r.log.find(kFallbackLine), std::string::npos) << r.log;
    // Still readable: the bitmap font at its own size, every text pixel all ink or none.
    Ink bar = fileBarInk(r.shot);
    EXPECT_GT(bar.pixels, 100) << describe(bar);
    EXPECT_LT(bar.edgeShare(), 0.05) << describe(bar);
}

TEST(TextOnScreen, TheAnatomyBrowsersTextIsCrispWithLargerHeadingsThatReadOnTheCard) {
    SKIP_WITHOUT_XVFB();
    for (Size s : kSizes) {
        SCOPED_TRACE(s.text());
        AppRun r = anatomySkull("text-anatomy-" + s.text(), s);
        if (!drewWithTheFace(r)) continue;
        ASSERT_TRUE(r.ui.is_array()) << r.result.output;
        const nlohmann::json* entry = nullptr;
        for (const auto& item : r.ui)
            if (item.value("text", "").rfind("\nSkull:\n", 0) == 0) entry = &item;
        ASSERT_NE(entry, nullptr) << r.ui.dump(1);
        const int x0 = static_cast<int>((*entry)["rect"][0].get<double>());
        const int y0 = static_cast<int>((*entry)["rect"][1].get<double>());
        const int x1 = x0 + static_cast<int>((*entry)["rect"][2].get<double>());
        const int y1 = y0 + static_cast<int>((*entry)["rect"][3].get<double>());
        const Pixel card = r.shot.at(x1 - 2, y1 - 2);
        auto reddish = [](Pixel p) { return p.r - p.g > 60; };

        // The description: anti-aliased, and at the sizes of a window at least 1280 x 720
        // (body text of 19 pixels and more) its stems are solid, which a bitmap font scaled up
        // to them does not give (about half of its runs are).
        Ink body = inkIn(r.shot, x0, y0, x1, y1, card, {235, 240, 250}, reddish);
        EXPECT_GT(body.pixels, 2000) << describe(body);
        EXPECT_GT(body.edgeShare(), 0.3) << describe(body);
        if (s.height >= 720) {
            EXPECT_GT(body.solidRunShare(), 0.75) << describe(body);
        }

        // The red of the title and the heading: its commonest shade (the glyphs' cores) reads
        // on the card at 4.5:1 or better, and is still red.
        std::map<std::tuple<int, int, int>, int> reds;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel p = r.shot.at(x, y); p.r > 200 && reddish(p)) ++reds[{p.r, p.g, p.b}];
        ASSERT_FALSE(reds.empty());
        auto core = std::max_element(reds.begin(), reds.end(), [](auto& a, auto& b) { return a.second < b.second; });
        Pixel red{std::get<0>(core->first), std::get<1>(core->first), std::get<2>(core->first)};
        EXPECT_GE(host::ui::contrastRatio(toColor(red), toColor(card)), 4.5)
            << red.r << " " << red.g << " " << red.b << " on " << card.r << " " << card.g << " " << card.b;
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g, 110);

        // The title's first capital (S) stands taller than the description's (T): rows of
        // ink in the columns of the first glyph of the first red line and of the line after.
        auto firstGlyphHeight = [&](int top, bool redLine) {
            auto isInk = [&](Pixel p) {
                return redLine ? reddish(p) && p.r > 120 : !reddish(p) && p.b > card.b + 100;
            };
            // The rows of the line: from the first row with ink at or below `top` to a row without.
            int a = top;
            while (a < y1 && r.shot.count(x0, a, x1, a + 1, isInk) == 0) ++a;
            int b = a;
            while (b < y1 && r.shot.count(x0, b, x1, b + 1, isInk) > 0) ++b;
            // The first glyph's columns within those rows.
            int c0 = x0;
            while (c0 < x1 && r.shot.count(c0, a, c0 + 1, b, isInk) == 0) ++c0;
            int c1 = c0;
            while (c1 < x1 && r.shot.count(c1, a, c1 + 1, b, isInk) > 0) ++c1;
            int rows = 0;
            for (int y = a; y < b; ++y) rows += r.shot.count(c0, y, c1, y + 1, isInk) > 0;
            return std::pair{rows, b};
        };
        auto [title, titleBottom] = firstGlyphHeight(y0, true);
        int capital = firstGlyphHeight(titleBottom, false).first;
        EXPECT_GE(title, capital * 1.15) << "S " << title << " px, T " << capital << " px";
        EXPECT_GT(capital, 5);
    }
}
