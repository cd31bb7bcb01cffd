// The anatomy browser's texts as the window sets them, without a window: the scene in a world
// of its own, every panel shown at once, laid out with the TrueType face at the sizes a window
// of each size draws them at.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <string>

#include "anatomy/advert_settings.h"
#include "anatomy/organ_texts.h"
#include "anatomy/anatomy_scene.h"
#include "host/gl/fonts.h"
#include "host/platform/adverts.h"
#include "host/platform/settings.h"
#include "host/render/render.h"
#include "host/ui/elements.h"
#include "host/ui/imgui/imgui_ui.h"

namespace {

struct Size {
    int width, height;
};

// Fixture that lays the scene out with real fonts but no window. SetUp prepares what the world
// relies on, a test calls open() once per window size, then settled() or organTexts() read from
// the world that open() left in `w`. Object and text pointers taken from it are good only until
// the next open(), which replaces the world.
class AnatomyTextLayout : public testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        // With a null IniFilename ImGui neither reads nor writes its settings file, so runs don't
        // influence each other.
        ImGui::GetIO().IniFilename = nullptr;
        fonts = std::make_unique<host::gl::TextFonts>(host::gl::findFontFile("DejaVu Sans"), 13);
        host::ads::setAdService(std::make_shared<host::ads::HouseAdService>(anatomy::advertSettings().house));
        host::setSettings(std::make_unique<host::Settings>());
    }
    void TearDown() override {
        // The order matters: the world goes while the advert service and fonts still exist, and
        // the fonts go before the ImGui context they were made in.
        w.reset();
        host::ads::setAdService(nullptr);
        host::screen() = saved;
        fonts.reset();
        ImGui::DestroyContext();
    }
    // The scene at this window size with every object shown.
    void open(Size s) {
        // Set before the scene is built and advanced, so both steps already see this window size.
        host::screen() = {s.width, s.height};
        w = std::make_unique<host::World>();
        w->registerScene(2, anatomy::buildAnatomyScene);
        w->loadScene(2);
        w->advance(0.02);
        w->advance(0.02);
        // Slots are walked by index because a slot may hold no object. Templates are left as they
        // are.
        for (std::uint32_t i = 0; i < w->objectSlots(); ++i)
            if (host::Object* o = w->objectAt(i); o && !o->isTemplate()) o->setActive(true);
    }
    // Frames of drawing until the atlas holds every size the texts ask for.
    std::vector<host::ui::DrawnText> settled() {
        // Drawing makes the texts ask for their font sizes and rebuild() then adds those to the
        // atlas, so one pass is not enough. The rounds are capped at 12, and the closing call
        // returns a layout made after the last rebuild.
        for (int i = 0; i < 12; ++i) {
            host::ui::drawnTexts(*w);
            fonts->rebuild();
        }
        return host::ui::drawnTexts(*w);
    }
    std::vector<host::ui::Text*> organTexts() {
        std::vector<host::ui::Text*> out;
        w->pool<host::ui::Text>().forEach([&](host::ui::Text& t) {
            const host::Object* p = t.object().parent();
            if (p && p->name() == "Text Panel") out.push_back(&t);
        });
        return out;
    }

    std::unique_ptr<host::gl::TextFonts> fonts;
    std::unique_ptr<host::World> w;
    // Taken when the fixture is constructed, before open() changes the global screen, so TearDown
    // can put the old size back.
    host::Screen saved = host::screen();
};

// Where a text's lines run past its box: its name and what overflows, or "".
std::string overflow(const host::ui::DrawnText& d) {
    float widest = 0;
    for (float x : d.layout.lineWidths) widest = std::max(widest, x);
    // Half a unit of slack absorbs rounding: in a box 200 wide, a line of 200.4 passes and one of
    // 200.6 is reported.
    if (widest <= d.box.width + 0.5f && d.layout.height() <= d.box.height + 0.5f) return "";
    std::string text;
    for (const auto& p : d.layout.pieces) text += p.text;
    return d.object->name() + " (" + text.substr(0, 60) + "): " + std::to_string(widest) + " x " +
           std::to_string(d.layout.height()) + " in " + std::to_string(d.box.width) + " x " +
           std::to_string(d.box.height);
}

TEST_F(AnatomyTextLayout, EveryTextAndEveryOrganEntryFitsItsBoxAtEveryWindowSizeUnscaled) {
    ASSERT_TRUE(fonts->trueType());
    for (Size s : {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        open(s);
        std::vector<host::ui::DrawnText> all = settled();
        EXPECT_GT(all.size(), 150u) << "every panel's texts and labels";
        for (const auto& d : all) {
            EXPECT_EQ(overflow(d), "");
            // Drawn at the size it is rasterised at, not scaled.
            for (const auto& p : d.layout.pieces) EXPECT_EQ(host::gl::textFont(p.size).font->FontSize, p.size) << p.text;
        }
        std::vector<host::ui::Text*> texts = organTexts();
        // Must stop the test here on a mismatch, since texts.front() is used below.
        ASSERT_EQ(texts.size(), 6u);
        int entries = 0;
        for (const std::string& screen : anatomy::organScreens())
            for (const std::string& entry : anatomy::organEntries(screen)) {
                // All six panels get the entry, but only the first one's drawing is measured and
                // counted.
                for (host::ui::Text* t : texts) t->text = entry;
                for (const auto& d : host::ui::drawnTexts(*w)) {
                    if (d.object != &texts.front()->object()) continue;
                    EXPECT_EQ(overflow(d), "") << screen;
                    ++entries;
                }
            }
        // Guards against a hollow pass: an entry whose text was not drawn at all would raise no
        // overflow, but would leave this count short. The count starts again for each window size.
        EXPECT_EQ(entries, 89);
    }
}

TEST_F(AnatomyTextLayout, AnEntrysTitleAndHeadingAreLargerThanItsDescription) {
    for (Size s : {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        open(s);
        host::ui::Text* text = organTexts().front();
        text->text = anatomy::organEntries("Skeleton").front();
        for (const auto& d : settled()) {
            if (d.object != &text->object()) continue;
            // Lines: "", "Skull:", the description..., "Function:", the paragraph...
            float title = 0, heading = 0, body = 0;
            // Starting at 0 makes a missing piece fail: without "Skull:" the title stays 0 and
            // falls below the body. The body keeps the largest remaining size, so with a body of
            // 15 the title needs at least 18.
            for (const auto& p : d.layout.pieces) {
                if (p.text == "Skull:") title = p.size;
                else if (p.text == "Function:") heading = p.size;
                else body = std::max(body, p.size);
            }
            EXPECT_GT(body, 0);
            EXPECT_GE(title, body * 1.2f);
            EXPECT_EQ(heading, title);
            EXPECT_EQ(host::gl::textFont(title).font->FontSize, title) << "rasterised at its own size";
        }
    }
}

}  // namespace
