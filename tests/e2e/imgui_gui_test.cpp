// The ImGui host::Gui without a window: an ImGui context of its own, the pointer and keys set
// on ImGui's io frame by frame, as the window loop does.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>

#include "host/gl/imgui_gui.h"
#include "host/platform/log.h"

namespace {

using host::Rect;
using host::Vec2;

class ImGuiHarness : public testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.KeyMap[ImGuiKey_Backspace] = 8;
        io.KeyMap[ImGuiKey_Enter] = 13;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        host::gl::applyStyle();
        gui.setScreen(800, 600);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame: the pointer at `at` with the left button `down`, the GUI drawn by `draw`.
    void frame(Vec2 at, bool down, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = ImVec2(at.x, at.y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        gui.beginPass();
        draw();
        gui.endPass();
        ImGui::Render();
    }
    // A click: pointer there, press, release, then one frame with the pointer still there.
    void click(Vec2 at, const std::function<void()>& draw) {
        frame(at, false, draw);
        frame(at, true, draw);
        frame(at, false, draw);
    }
    void type(const char* text, Vec2 at, const std::function<void()>& draw) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame(at, false, draw);
    }

    host::gl::ImGuiGui gui;
};

TEST_F(ImGuiHarness, AButtonIsPressedOnceByAClickInsideItsRectangle) {
    int presses = 0;
    auto draw = [&] {
        if (gui.button({100, 50, 80, 20}, "OK")) ++presses;
    };
    click({400, 400}, draw);
    EXPECT_EQ(presses, 0);
    click({140, 60}, draw);
    EXPECT_EQ(presses, 1);
    // The same text at another place is another button.
    int other = 0;
    auto two = [&] {
        if (gui.button({100, 50, 80, 20}, "OK")) ++presses;
        if (gui.button({100, 80, 80, 20}, "OK")) ++other;
    };
    click({140, 90}, two);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(ImGuiHarness, APressWhereControlsOverlapGoesToTheOneDrawnLast) {
    // A button under a slider drawn after it, as the eye's force slider lies over the neuron
    // panel's lowest buttons.
    int deletes = 0, others = 0;
    bool on = false;
    float force = 0;
    auto draw = [&] {
        if (gui.button({5, 575, 100, 20}, "Delete neuron")) ++deletes;
        if (gui.selectionGrid({110, 575, 40, 20}, 0, {"S", "M"}, 2) == 1) ++others;
        on = gui.toggle({155, 575, 40, 20}, on, "On");
        force = gui.horizontalSlider({5, 585, 200, 30}, force, 0, 1);
    };
    for (Vec2 at : {Vec2{60, 590}, Vec2{140, 590}, Vec2{160, 590}}) click(at, draw);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(on);
    EXPECT_GT(force, 0.1f);
    // Where nothing lies over it, the button takes its press.
    click({60, 579}, draw);
    EXPECT_EQ(deletes, 1);
}

TEST_F(ImGuiHarness, TextFieldsKeepTheirEditedTextPerControl) {
    std::string a = "alpha", b = "beta";
    auto draw = [&] {
        a = gui.textField({10, 10, 200, 20}, a);
        b = gui.textField({10, 40, 200, 20}, b);
    };
    click({205, 20}, draw);  // at the end of the first field
    EXPECT_TRUE(gui.capturesKeyboard());
    type("1", {205, 20}, draw);
    type("2", {205, 20}, draw);
    EXPECT_EQ(a, "alpha12");
    EXPECT_EQ(b, "beta");
    // A change by the caller shows once the field is no longer edited.
    click({205, 50}, draw);
    type("x", {205, 50}, draw);
    EXPECT_EQ(a, "alpha12");
    EXPECT_EQ(b, "betax");
    click({600, 500}, draw);
    EXPECT_FALSE(gui.capturesKeyboard());
    a = "reset";
    frame({600, 500}, false, draw);
    EXPECT_EQ(a, "reset");
}

TEST_F(ImGuiHarness, APressInTheSceneEndsATextEditAndIsTheScenesToo) {
    std::string a = "alpha";
    auto draw = [&] { a = gui.textField({10, 10, 200, 20}, a); };
    click({205, 20}, draw);
    type("1", {205, 20}, draw);
    ASSERT_TRUE(gui.capturesKeyboard());
    // The pointer leaves the field for the scene: a press there is the scene's.
    frame({600, 500}, false, draw);
    EXPECT_FALSE(gui.capturesPointer({600, 500}));
    EXPECT_TRUE(gui.capturesPointer({50, 20}));
    // The press picks something else, whose text the caller puts in the field: that text
    // shows, not the one being typed.
    a = "other";
    frame({600, 500}, true, draw);
    frame({600, 500}, false, draw);
    EXPECT_EQ(a, "other");
    EXPECT_FALSE(gui.capturesKeyboard());
}

TEST_F(ImGuiHarness, ThePointerBelongsToTheGuiOnControlsOnly) {
    auto draw = [&] {
        gui.label({10, 10, 100, 20}, "a label");
        gui.button({10, 40, 100, 20}, "Button");
        gui.beginArea({300, 300, 100, 100}, true);
        gui.layoutButton("In the area");
        gui.endArea();
        gui.window(
            3, {500, 50, 120, 60}, [&](int) { gui.label({5, 5, 100, 20}, "in a window"); }, "");
    };
    frame({700, 500}, false, draw);
    struct Case {
        Vec2 p;
        bool captured;
    };
    // The area's button takes the pointer; the empty part below it is the scene's.
    for (Case c : {Case{{50, 20}, false}, Case{{50, 50}, true}, Case{{350, 310}, true}, Case{{350, 380}, false},
                   Case{{560, 80}, true}, Case{{700, 500}, false}, Case{{250, 250}, false}})
        EXPECT_EQ(gui.capturesPointer(c.p), c.captured) << c.p.x << ", " << c.p.y;
}

TEST_F(ImGuiHarness, AListsScrollbarAndWheelAreTheGuisItsEmptyPartTheScenes) {
    // A boxed list of more rows than it shows, as the script list with many records.
    int presses = 0;
    Vec2 scroll{0, 0};
    auto draw = [&] {
        gui.beginArea({100, 100, 150, 120}, true);
        scroll = gui.beginLayoutScrollView(scroll);
        for (int i = 0; i < 12; ++i)
            if (gui.layoutButton("Row " + std::to_string(i), {0, 0, false})) ++presses;
        gui.endLayoutScrollView();
        gui.endArea();
    };
    frame({700, 500}, false, draw);
    frame({700, 500}, false, draw);
    const Vec2 row{110, 112}, empty{200, 112}, bar{240, 150};
    EXPECT_TRUE(gui.capturesPointer(row));
    EXPECT_FALSE(gui.capturesPointer(empty)) << "right of a narrow row";
    EXPECT_TRUE(gui.capturesPointer(bar)) << "the scrollbar";
    EXPECT_TRUE(gui.capturesWheel(empty));
    EXPECT_FALSE(gui.capturesWheel({300, 112}));
    click(row, draw);
    EXPECT_EQ(presses, 1);
    // What later controls keep clear of: the list as a whole.
    frame({700, 500}, false, draw);
    ASSERT_EQ(gui.placedRects().size(), 1u);
    EXPECT_EQ(gui.placedRects()[0], (Rect{100, 100, 150, 120}));
}

TEST_F(ImGuiHarness, AWindowReturnsWhereTheUserDraggedIt) {
    Rect r{100, 100, 205, 55};
    auto draw = [&] { r = gui.window(0, r, [&](int) { gui.label({5, 30, 100, 20}, "drag me"); }, ""); };
    frame({150, 110}, false, draw);
    frame({150, 110}, true, draw);
    frame({180, 130}, true, draw);
    frame({210, 150}, true, draw);
    frame({210, 150}, false, draw);
    EXPECT_FLOAT_EQ(r.x, 160);
    EXPECT_FLOAT_EQ(r.y, 140);
    EXPECT_FLOAT_EQ(r.width, 205);
    // The caller moving it wins.
    r = {10, 10, 205, 55};
    frame({600, 500}, false, draw);
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 10);
}

TEST_F(ImGuiHarness, GridsTogglesAndSlidersReturnTheirNewValues) {
    int choice = 0;
    bool on = false;
    float slider = 0.25f;
    auto draw = [&] {
        choice = gui.selectionGrid({10, 10, 200, 20}, choice, {"S", "M", "A", "I"}, 4);
        on = gui.toggle({10, 40, 150, 20}, on, "Dynamic net");
        slider = gui.horizontalSlider({10, 70, 200, 20}, slider, 0, 1);
    };
    frame({700, 500}, false, draw);
    EXPECT_EQ(slider, 0.25f) << "an untouched slider gives back its value exactly";
    click({135, 20}, draw);  // the third of four cells
    EXPECT_EQ(choice, 2);
    click({18, 50}, draw);
    EXPECT_TRUE(on);
    frame({12, 77}, false, draw);
    frame({12, 77}, true, draw);
    frame({400, 77}, true, draw);
    frame({400, 77}, false, draw);
    EXPECT_FLOAT_EQ(slider, 1.0f) << "dragged past the right end";
}

TEST_F(ImGuiHarness, ExpandingControlsInARowShareItsWidth) {
    auto draw = [&] {
        gui.beginHorizontal();
        gui.layoutButton("one");
        gui.layoutButton("two");
        gui.layoutButton("X", {25, 25, false});
        gui.endHorizontal();
    };
    frame({700, 500}, false, draw);
    frame({700, 500}, false, draw);  // the row knows its fixed part from the frame before
    const auto& rects = gui.pointerRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_NEAR(rects[0].width, rects[1].width, 1);
    EXPECT_FLOAT_EQ(rects[2].width, 25);
    EXPECT_NEAR(rects[2].x + rects[2].width, 800, 2) << "the row fills the screen's width";
}

TEST_F(ImGuiHarness, UnbalancedAreasAreClosedAndLogged) {
    host::log::clearCapture();
    auto draw = [&] {
        gui.beginArea({10, 10, 100, 100}, false);
        gui.beginHorizontal();
        gui.layoutLabel("left open");
    };
    frame({700, 500}, false, draw);
    EXPECT_TRUE(host::log::capturedContains("left open at the end of the pass"));
    host::log::clearCapture();
    int presses = 0;
    auto fine = [&] {
        gui.endArea();  // nothing open
        if (gui.button({200, 200, 50, 20}, "B")) ++presses;
    };
    frame({700, 500}, false, fine);
    EXPECT_TRUE(host::log::capturedContains("endArea without beginArea"));
    click({220, 210}, fine);
    EXPECT_EQ(presses, 1);
}

TEST_F(ImGuiHarness, AScrollViewReturnsItsScrollAndTakesTheCallersOwn) {
    Vec2 scroll{0, 0};
    int presses = 0;
    auto draw = [&] {
        scroll = gui.beginScrollView({10, 10, 100, 100}, scroll, {0, 0, 90, 400});
        if (gui.button({0, 150, 80, 20}, "far down")) ++presses;
        gui.endScrollView();
    };
    frame({700, 500}, false, draw);
    EXPECT_EQ(scroll.y, 0);
    scroll = {0, 120};
    frame({700, 500}, false, draw);
    frame({700, 500}, false, draw);
    EXPECT_FLOAT_EQ(scroll.y, 120);
    // The button at 150 in the view now shows at 10 + 150 - 120 = 40.
    click({50, 50}, draw);
    EXPECT_EQ(presses, 1);
}

}  // namespace
