// The workbench's controls with the TrueType face: the start scene and the workspace with the
// first example net, the status bar beside them, every control of the GUI recorded in the
// panel states a person reaches first, each text measured as the ImGui GUI draws it.
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes/start_scene.h"
#include "app/scenes/workspace_scene.h"
#include "app/window/status_bar.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "host/gl/fonts.h"
#include "host/gl/imgui_gui.h"
#include "host/gui/gui_recorder.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "host/render/render.h"

namespace {

using Kind = host::GuiRecorder::Kind;
using Control = host::GuiRecorder::Control;

// Holds one ImGui context and one world whose GUI goes to the recorder instead of a window. A test
// changes a state through press() or a component, frames() refills drawn, and expectAllFit() hands
// the recorded controls to overflow(). The font object and the style belong to the context, so
// they are set up after it is created.
class WorkbenchTextLayout : public testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        // With a null name ImGui neither reads nor writes a layout file, so no earlier run can
        // shift a window here.
        ImGui::GetIO().IniFilename = nullptr;
        fonts = std::make_unique<host::gl::TextFonts>(host::gl::findFontFile("DejaVu Sans"), 13);
        host::gl::applyStyle();
        // The process id keeps test processes running side by side out of one another's folder;
        // the removal that follows clears what an earlier process with the same id left.
        dir = std::filesystem::temp_directory_path() / ("ng-text-layout-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        host::setDataFolder(dir.string());
        host::setSettings(std::make_unique<host::Settings>());
        host::screen() = {1280, 720};
        w.setGui(&gui);
        app::registerStartScene(w);
        app::registerWorkspaceScene(w);
        w.loadScene(0);
        frames(3);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        host::setDataFolder("");
        host::screen() = saved;
        // Members are destroyed after TearDown, so without this reset the fonts would outlive the
        // ImGui context they were made in.
        fonts.reset();
        ImGui::DestroyContext();
    }
    // Frames as the window runs them: the world's GUI pass, then the status bar's.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.advance(0.02);
            // Copied before the status bar's pass begins, because controls() is read once after
            // each pass and the two lists are joined here.
            drawn = gui.controls();
            gui.beginPass();
            bar.frame(w, gui, 60);
            gui.endPass();
            drawn.insert(drawn.end(), gui.controls().begin(), gui.controls().end());
        }
    }
    void press(const std::string& text) {
        gui.press(text);
        // The first frame acts on the press; the second redraws the panels in the state it led to,
        // and drawn keeps that second frame.
        frames(2);
    }
    // Where a fixed control's text needs more room than its rectangle gives: "" when it fits.
    std::string overflow(const Control& c) const {
        const ImGuiStyle& st = ImGui::GetStyle();
        auto width = [](const std::string& t) {
            // FLT_MAX and a wrap width of 0 switch off clipping and wrapping, so x is the full
            // width of the text on one line.
            return host::gl::textFont(13).font->CalcTextSizeA(13, FLT_MAX, 0, t.c_str()).x;
        };
        auto check = [&](const std::string& t, float room) -> std::string {
            const float need = width(t);
            // Half a pixel of tolerance: with 60 px of room a text of 60.4 px fits and one of 60.6
            // px is reported.
            if (need <= room + 0.5f) return "";
            return "\"" + t + "\" needs " + std::to_string(need) + " px in " + std::to_string(room);
        };
        switch (c.kind) {
            case Kind::Button:
            case Kind::Box: return check(c.text, c.rect.width);
            case Kind::Label: return check(c.text, c.rect.width - 4);
            // The square tick box, one frame height wide, and the gap after it come off the room
            // for the caption.
            case Kind::Toggle: return check(c.text, c.rect.width - ImGui::GetFrameHeight() - st.ItemInnerSpacing.x);
            case Kind::SelectionGrid:
            case Kind::Toolbar: {
                const int cols = std::max(1, c.columns);
                // Cells share the width left after 2 px gaps: a grid 200 wide with 2 columns has
                // cells of (200 - 2) / 2 = 99 px. The lower limit of one column prevents a
                // division by zero.
                const float cell = (c.rect.width - 2 * static_cast<float>(cols - 1)) / static_cast<float>(cols);
                for (const std::string& item : c.items)
                    if (std::string o = check(item, cell); !o.empty()) return o;
                return "";
            }
            default: return "";
        }
    }
    void expectAllFit(const char* state) {
        SCOPED_TRACE(state);
        int measured = 0;
        for (const Control& c : drawn) {
            // Skipped are laid-out controls, controls inside a window and those with nothing to
            // measure. The rest have a fixed rectangle that the text could outgrow.
            if (c.laidOut || c.window >= 0 || (c.text.empty() && c.items.empty())) continue;
            EXPECT_EQ(overflow(c), "");
            ++measured;
        }
        // Without a minimum, a state that drew nothing would pass; at least six controls must have
        // been looked at.
        EXPECT_GT(measured, 5);
    }

    std::unique_ptr<host::gl::TextFonts> fonts;
    std::filesystem::path dir;
    host::World w;
    host::GuiRecorder gui{1280, 720};
    app::window::StatusBar bar;
    std::vector<Control> drawn;  // the last frame's controls, both passes
    // Copied while the fixture is constructed, before SetUp changes the screen size, so TearDown
    // can restore it for later tests.
    host::Screen saved = host::screen();
};

TEST_F(WorkbenchTextLayout, EveryControlsTextFitsItsRectangleInEachPanelState) {
    // The widths mean something only with the TrueType face, so the test stops here if it was not
    // loaded.
    ASSERT_TRUE(fonts->trueType());
    expectAllFit("the workspace at the start");
    press("Edit");
    expectAllFit("placing a neuron");
    press("END");
    press("Edit Area");
    expectAllFit("placing an area");
    press("Edit Script");
    expectAllFit("the script panel");
    auto* ms = w.findComponent<editor::ManagerScript>();
    ASSERT_NE(ms, nullptr);
    ms->Selektor(w.find("Neiron1"));
    frames(2);
    expectAllFit("a neuron selected");
    ms->Selektor(nullptr);
    auto* ma = w.findComponent<editor::ManagerArea>();
    ASSERT_NE(ma, nullptr);
    // Set directly, without the panel's button, so the frames after it are what bring the new
    // selection into drawn.
    ma->SelectArea = ma->GlobalArea;
    frames(2);
    expectAllFit("the global area selected");
}

}  // namespace
