#include <gtest/gtest.h>

#include "host/gui/gui_recorder.h"
#include "host/input/input.h"

using namespace host;

namespace {
// Draws one button in the top-left corner every pass.
struct Panel final : Behaviour<Panel> {
    void onGui() { world().gui()->button({0, 0, 100, 20}, "OK"); }
};
// A boxed list, as the script panel's.
struct List final : Behaviour<List> {
    void onGui() {
        world().gui()->beginArea({100, 50, 200, 200}, true);
        world().gui()->layoutButton("row");
        world().gui()->endArea();
    }
};

// A 400 x 300 screen whose GUI draws P, after one pass so that its rectangles are known.
template <class P>
struct WithPanel {
    World w;
    GuiRecorder gui{400, 300};
    Input& in = Input::of(w);
    WithPanel() {
        w.setGui(&gui);
        w.createObject("Panel").addComponent<P>();
        w.advance(0.02);
    }
};
}  // namespace

TEST(InputCapture, PressesOnControlsStayTheGuisAndScenePressesSurviveCrossingThem) {
    WithPanel<Panel> f;
    World& w = f.w;
    Input& in = f.in;

    // A press on the button (y is from the bottom: 300 - 10) is not the scene's.
    in.mouseMove({50, 290});
    in.mouseButton(mouse::Left, true);
    w.advance(0.02);
    EXPECT_FALSE(in.getMouseButtonDown(mouse::Left));
    EXPECT_FALSE(in.getMouseButton(mouse::Left));
    in.mouseMove({200, 150});  // dragged off the control: still the GUI's press
    w.advance(0.02);
    EXPECT_FALSE(in.getMouseButton(mouse::Left));
    in.mouseButton(mouse::Left, false);
    w.advance(0.02);

    // A press in the scene stays held when the pointer crosses the button.
    in.mouseButton(mouse::Left, true);
    w.advance(0.02);
    EXPECT_TRUE(in.getMouseButtonDown(mouse::Left));
    in.mouseMove({50, 290});
    w.advance(0.02);
    EXPECT_TRUE(in.getMouseButton(mouse::Left));
    EXPECT_FALSE(in.getMouseButtonDown(mouse::Left));
}

TEST(InputCapture, KeysDoNotReachTheSceneWhileATextFieldHoldsTheKeyboard) {
    World w;
    GuiRecorder gui;
    w.setGui(&gui);
    auto& in = Input::of(w);
    gui.focusTextField(true);
    in.keyDown("A");
    w.advance(0.02);
    EXPECT_FALSE(in.getKey("A"));
    EXPECT_FALSE(in.getKeyDown("A"));
    gui.focusTextField(false);
    w.advance(0.02);
    EXPECT_TRUE(in.getKey("A"));
}

TEST(InputCapture, APressOnAListsEmptyPartIsTheScenesButTheWheelScrollsTheList) {
    WithPanel<List> f;
    World& w = f.w;
    Input& in = f.in;
    in.mouseMove({200, 100});  // inside the list (y from the bottom)
    in.mouseButton(mouse::Left, true);
    in.wheel(1);
    w.advance(0.02);
    EXPECT_TRUE(in.getMouseButtonDown(mouse::Left));
    EXPECT_EQ(in.scrollDelta(), 0);
    in.mouseButton(mouse::Left, false);
    in.mouseMove({350, 100});  // beside it
    in.wheel(1);
    w.advance(0.02);
    EXPECT_EQ(in.scrollDelta(), 1);
}
