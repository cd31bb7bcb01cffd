// The window's text fonts without a window: an ImGui context of its own, the face found
// through fontconfig rasterised into its atlas at the sizes text asks for.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/gl/fonts.h"
#include "host/platform/log.h"
#include "tests/e2e/e2e_support.h"

namespace {

using host::gl::SizedFont;
using host::gl::TextFonts;
using host::gl::textFont;

class TextFontsTest : public testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        host::log::clearCapture();
    }
    void TearDown() override {
        fonts.reset();
        ImGui::DestroyContext();
    }
    std::unique_ptr<TextFonts> make(const std::string& file) {
        return std::make_unique<TextFonts>(file, 13);
    }
    // One frame of drawing that asks for these sizes, then the rebuild before the next.
    bool frame(std::initializer_list<float> sizes) {
        for (float s : sizes) textFont(s);
        return fonts->rebuild();
    }
    float width(const SizedFont& f, const char* text) { return f.font->CalcTextSizeA(f.size, 1e9f, 0, text).x; }

    std::unique_ptr<TextFonts> fonts;
};

TEST_F(TextFontsTest, FontconfigFindsTheDejaVuFaceAndAnEmptyConfigurationFindsNone) {
    std::string file = host::gl::findFontFile("DejaVu Sans");
    ASSERT_FALSE(file.empty()) << "fonts-dejavu-core is installed by scripts/setup.sh";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(std::filesystem::path(file).filename(), "DejaVuSans.ttf");

    // A configuration that lists no font folder: nothing to find.
    std::string dir = e2e::freshDir("no-fonts");
    e2e::writeFile(dir + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const char* before = std::getenv("FONTCONFIG_FILE");
    std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
    EXPECT_EQ(host::gl::findFontFile("DejaVu Sans"), "");
    if (before) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
}

TEST_F(TextFontsTest, ASizeTextAsksForIsRasterisedAtItWithinAFewFrames) {
    fonts = make(host::gl::findFontFile("DejaVu Sans"));
    ASSERT_TRUE(fonts->trueType());
    EXPECT_EQ(fonts->sizes(), (std::vector<float>{13}));
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 13) << "the GUI's font is ImGui's default";

    // Asked for first: drawn at its size with the nearest font the atlas has, for one frame.
    SizedFont first = textFont(19.4f);
    EXPECT_EQ(first.size, 19);
    EXPECT_EQ(first.font->FontSize, 13);
    EXPECT_TRUE(fonts->rebuild());
    EXPECT_EQ(fonts->sizes(), (std::vector<float>{13, 19}));
    SizedFont now = textFont(19.4f);
    EXPECT_EQ(now.font->FontSize, 19) << "rasterised at the size it is drawn at";
    EXPECT_EQ(now.size, 19);
    EXPECT_FALSE(fonts->rebuild()) << "nothing new was asked for";

    // The next new size waits a few frames after that build, drawn with the nearest meanwhile.
    int waited = 0;
    while (!frame({27})) {
        EXPECT_EQ(textFont(27).font->FontSize, 19);
        ASSERT_LT(++waited, 20);
    }
    EXPECT_GE(waited, 5);
    EXPECT_EQ(textFont(27).font->FontSize, 27);

    // A proportional face: an i is narrower than an M, as in no bitmap font of fixed width.
    // (Fonts are asked for again: a build replaces them all.)
    EXPECT_LT(width(textFont(19), "iiii") * 2, width(textFont(19), "MMMM"));
    EXPECT_NEAR(width(textFont(27), "MMMM"), width(textFont(19), "MMMM") * 27 / 19, 4);
}

TEST_F(TextFontsTest, SizesRoundToWholePixelsAndCoarserStepsWhenLarge) {
    struct Case {
        float asked, drawn;
    };
    for (Case c : {Case{0.2f, 1}, Case{11.4f, 11}, Case{12.5f, 13}, Case{32.4f, 32}, Case{33.2f, 34}, Case{47, 48},
                   Case{63, 64}, Case{66.5f, 68}, Case{95, 96}})
        EXPECT_EQ(TextFonts::snap(c.asked), c.drawn) << c.asked;
    for (float s = 1; s < 120; s += 0.37f) EXPECT_EQ(TextFonts::snap(TextFonts::snap(s)), TextFonts::snap(s)) << s;
}

TEST_F(TextFontsTest, SizesNotDrawnForAWhileLeaveTheAtlasAndItHoldsABoundedNumber) {
    fonts = make(host::gl::findFontFile("DejaVu Sans"));
    ASSERT_TRUE(frame({19, 27}));
    EXPECT_EQ(fonts->sizes(), (std::vector<float>{13, 19, 27}));
    // 27 goes on being drawn, 19 not; a new size after ten seconds rebuilds without 19.
    for (int i = 0; i < 700; ++i) ASSERT_FALSE(frame({27}));
    ASSERT_TRUE(frame({27, 40}));
    EXPECT_EQ(fonts->sizes(), (std::vector<float>{13, 27, 40}));

    // A camera zooming through every size keeps the most recent ones only.
    for (float s = 11; s <= 96; ++s) frame({s});
    for (int i = 0; i < 10; ++i) frame({96});
    std::vector<float> sizes = fonts->sizes();
    EXPECT_LE(sizes.size(), 25u);
    EXPECT_EQ(sizes.front(), 13);
    EXPECT_EQ(sizes.back(), 96);

    // More sizes drawn at once than the atlas keeps: one build, then the rest stay scaled.
    int builds = 0;
    for (int i = 0; i < 100; ++i) {
        for (float s = 11; s <= 50; ++s) textFont(s);
        builds += fonts->rebuild();
    }
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(fonts->sizes().size(), 25u);
}

TEST_F(TextFontsTest, WithoutAFaceTextUsesTheBuiltInFontScaled) {
    std::string dir = e2e::freshDir("bad-font");
    e2e::writeFile(dir + "/not-a-font.ttf", "these bytes are no TrueType face");
    struct Case {
        std::string file;
        const char* logged;
    };
    for (const Case& c : {Case{"", nullptr}, Case{dir + "/missing.ttf", "cannot read the font file"},
                          Case{dir + "/not-a-font.ttf", "cannot rasterise the font"}}) {
        SCOPED_TRACE(c.file);
        host::log::clearCapture();
        fonts = make(c.file);
        EXPECT_FALSE(fonts->trueType());
        EXPECT_EQ(fonts->file(), "");
        if (c.logged) {
            EXPECT_TRUE(host::log::capturedContains(c.logged));
        }
        SizedFont f = textFont(30);
        EXPECT_EQ(f.size, 30) << "the one bitmap size, drawn scaled";
        EXPECT_EQ(f.font->FontSize, 13);
        EXPECT_FALSE(frame({30}));
        // Same width for every character: ImGui's own font.
        EXPECT_EQ(width(f, "iiii"), width(f, "MMMM"));
        fonts.reset();
    }
}

TEST_F(TextFontsTest, WithoutTextFontsTextUsesImGuisCurrentFontAtTheSizeAsked) {
    ImGui::GetIO().Fonts->Build();
    ImGui::GetIO().DisplaySize = ImVec2(100, 100);
    ImGui::NewFrame();
    SizedFont f = textFont(21);
    EXPECT_EQ(f.font, ImGui::GetFont());
    EXPECT_EQ(f.size, 21);
    ImGui::EndFrame();
}

}  // namespace
