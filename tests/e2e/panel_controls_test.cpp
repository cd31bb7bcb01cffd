// Every control the workbench draws takes its press: in every state of its panels that can
// come about together, no two controls that take the pointer share a pixel (the one drawn
// later would take the press of the other). The test reads what the GUI recorder saw, so
// controls added later are checked as well.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes/start_scene.h"
#include "app/scenes/workspace_scene.h"
#include "app/activity/activity_window.h"
#include "app/window/status_bar.h"
#include "app/window/workbench.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "host/render/render.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/receptors/eye_f1.h"

namespace {

using Kind = host::GuiRecorder::Kind;
using Control = host::GuiRecorder::Control;

// The status bar with the workbench's buttons, drawn after every panel in the same pass, as
// the window draws it after the world's.
struct StatusBarPass : host::Behaviour<StatusBarPass> {
    static constexpr bool drawsGuiLast = true;
    app::window::StatusBar* bar = nullptr;
    void onGui() { bar->frame(world(), *world().gui(), 60); }
};

// Labels, swatches, pictures and spaces only show something.
bool takesPointer(const Control& c) {
    switch (c.kind) {
        case Kind::Label: case Kind::Swatch: case Kind::Space: case Kind::Image: case Kind::Polyline: case Kind::Fill:
            return false;
        default: return !c.laidOut && c.rect.width > 0 && c.rect.height > 0;
    }
}

host::Rect onScreen(host::Rect r, float w, float h) {
    float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    float x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

bool inside(host::Rect a, host::Rect outer) {
    return a.x >= outer.x && a.y >= outer.y && a.x + a.width <= outer.x + outer.width &&
           a.y + a.height <= outer.y + outer.height;
}

std::string describe(const Control& c) {
    static const char* const kinds[] = {"button", "label", "box", "text field", "toggle", "selection grid", "toolbar",
                                        "slider", "vertical slider", "scrollbar", "area", "scroll view", "window",
                                        "space", "swatch", "image", "polyline", "fill"};
    std::ostringstream s;
    s << kinds[static_cast<int>(c.kind)] << " \"" << c.text << "\" at (" << c.rect.x << ", " << c.rect.y << ", "
      << c.rect.width << ", " << c.rect.height << ")";
    return s.str();
}

// The pairs of controls of the last pass that share pixels where neither lies within the
// other as its container (an area, scroll view or window holds what is drawn in it; a
// control may stand on a box drawn before it).
std::vector<std::string> overlaps(const host::GuiRecorder& gui) {
    const auto& cs = gui.controls();
    auto within = [&](std::size_t j, std::size_t i) {
        for (int p = cs[j].parent; p >= 0; p = cs[static_cast<std::size_t>(p)].parent)
            if (static_cast<std::size_t>(p) == i) return true;
        return false;
    };
    std::vector<std::string> out;
    const float W = gui.screenWidth(), H = gui.screenHeight();
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (!takesPointer(cs[i])) continue;
        const host::Rect a = onScreen(cs[i].rect, W, H);
        if (a.width <= 0 || a.height <= 0) continue;
        for (std::size_t j = i + 1; j < cs.size(); ++j) {
            if (!takesPointer(cs[j]) || within(j, i)) continue;
            const host::Rect b = onScreen(cs[j].rect, W, H);
            if (!a.overlaps(b)) continue;
            if (cs[i].kind == Kind::Box && inside(b, a)) continue;
            out.push_back(describe(cs[i]) + " and " + describe(cs[j]));
        }
    }
    return out;
}

// On the default window and on the smallest the workbench allows.
class PanelControls : public testing::TestWithParam<host::Screen> {
protected:
    std::filesystem::path dir;
    host::World w;
    host::GuiRecorder gui{1280, 720};
    app::window::StatusBar bar;
    std::unique_ptr<app::ActivityWindow> activity;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ng-panels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        host::setDataFolder(dir.string());
        host::setSettings(std::make_unique<host::Settings>());
        host::screen() = GetParam();
        gui.setScreen(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        w.setGui(&gui);
        app::registerStartScene(w);
        app::registerWorkspaceScene(w);
        activity = std::make_unique<app::ActivityWindow>(w, 1);
        app::window::addActivityButtons(bar, activity);
        w.loadScene(0);
        frames(4);  // the workspace and the first example net
        w.createObject("Status bar").addComponent<StatusBarPass>().bar = &bar;
        frames(1);
    }
    void TearDown() override {
        w.setGui(nullptr);
        activity.reset();
        std::filesystem::remove_all(dir);
        host::setDataFolder("");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
    // A press of the left button where the neuron is drawn.
    void click(const host::Object& o) {
        host::Vec3 p = host::Camera::main(w)->worldToScreenPoint(o.position());
        auto& in = host::Input::of(w);
        in.mouseMove({p.x, p.y});
        in.mouseButton(host::mouse::Left, true);
        frames(1);
        in.mouseButton(host::mouse::Left, false);
        frames(1);
    }
};

TEST_P(PanelControls, NoTwoControlsShareAPixelInAnyStateOfThePanels) {
    host::Object* manager = w.find("Manager");
    ASSERT_NE(manager, nullptr);
    auto& ms = *manager->getComponent<editor::ManagerScript>();
    auto& ma = *manager->getComponent<editor::ManagerArea>();
    auto& scr = *manager->getComponent<editor::ManagerScripting>();
    auto& eye = *w.findComponent<sim::EyeF1>();
    host::Object* first = w.find("Neiron1");
    host::Object* second = w.find("Neiron2");
    ASSERT_TRUE(first && second && !eye.EyeBox.empty());
    ASSERT_FALSE(first->getComponent<sim::NeironScript>()->hitSinaps.empty());
    // A listed area to select, and script records of every kind to list.
    host::Object& area = sim::makeArea(w, *ma.prefabAreaBox.get(), {0, 60, 0}, {20, 20, 20}, "Side");
    ma.hitArea.emplace_back(area);
    for (int kind = 1; kind <= 3; ++kind) {
        scr.ListScript.emplace_back();
        scr.ListScript.back().TypeActivator = kind;
        scr.ListScript.back().TypeAct = kind;
    }
    scr.ListScript.emplace_back();

    int states = 0, withWindow = 0, withBarButtons = 0;
    // Neuron: none, selected, selected in synapse-adding mode; then its synapse window.
    for (int neuron = 0; neuron < 3; ++neuron)
        for (int window = 0; window < (neuron == 0 ? 1 : 2); ++window)
            for (int cell = 0; cell < 2; ++cell)
                for (int areaSel = 0; areaSel < 3; ++areaSel)  // none, the global area, a listed one
                    for (int spike = 0; spike < 2; ++spike)
                        for (int scripts = 0; scripts < 2; ++scripts)
                            for (int modes = 0; modes < 4; ++modes) {  // neuron and area adding
                                ms.WindowS = false;
                                ms.Selektor(nullptr);
                                ms.SelektorLetterOut(nullptr);
                                eye.SelectReceptor(nullptr);
                                ma.SelectArea = areaSel == 0   ? host::Ref<host::Object>()
                                                : areaSel == 1 ? ma.GlobalArea
                                                               : host::Ref<host::Object>(area);
                                scr.VisibleEdit = scripts == 1;
                                ms.AddNeironBool = (modes & 1) != 0;
                                ma.AddAreaBool = (modes & 2) != 0;
                                frames(1);
                                if (neuron > 0) {
                                    click(*first);
                                    ASSERT_EQ(ms.Selektor(), first);
                                    if (window) {
                                        click(*second);  // a target of its synapse
                                        ASSERT_TRUE(ms.WindowS);
                                        ++withWindow;
                                    }
                                    ms.AddSinapsBool = neuron == 2;
                                }
                                // Set after the selection, which closes the view: "<" reopens it.
                                ma.BlokVisible = spike == 1;
                                if (cell) eye.SelectReceptor(eye.EyeBox[9].get());
                                frames(2);
                                ++states;
                                std::ostringstream state;
                                state << "neuron " << neuron << ", window " << window << ", eye cell " << cell
                                      << ", area " << areaSel << ", spike view " << spike << ", scripts " << scripts
                                      << ", modes " << modes;
                                SCOPED_TRACE(state.str());
                                ASSERT_EQ(ms.WindowS, window == 1);
                                ASSERT_EQ(ma.SpikePatternShown, spike == 1 && areaSel != 0);
                                ASSERT_EQ(eye.SelectReceptor() != nullptr, cell == 1);
                                if (gui.has(Kind::Button, "Activity")) ++withBarButtons;
                                for (const std::string& o : overlaps(gui)) ADD_FAILURE() << o;
                                if (HasFailure()) return;
                            }
    EXPECT_EQ(states, 5 * 2 * 3 * 2 * 2 * 4);
    EXPECT_GT(withWindow, 0);
    EXPECT_GT(withBarButtons, 0) << "the status bar's own buttons were checked too";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelControls, testing::Values(host::Screen{1280, 720}, host::Screen{1120, 600}),
                         [](const testing::TestParamInfo<host::Screen>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
