// The window's parts that need no display: the input replay script, key names, the status
// bar and the camera navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/window/camera_navigator.h"
#include "app/activity/net_counts.h"
#include "app/window/status_bar.h"
#include "editor/history/history.h"
#include "editor/manager_area.h"
#include "host/platform/status_messages.h"
#include "host/gl/input_replay.h"
#include "host/gl/keys.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/sinaps_script.h"

namespace {

using host::gl::ReplayEvent;

// ---- input replay

TEST(InputReplay, ReadsEveryEventKindInFrameOrder) {
    // The script is out of order on purpose: frame 3 comes first, yet its key-down must end up at
    // index 4, behind the events of frames 0 to 2. The two events of frame 2 keep their script
    // order, the button before the wheel. The comment and the empty line yield no event, so nine
    // lines give seven, and the carriage return after "right" must not become part of the button's
    // name.
    auto s = host::gl::parseReplay(
        "# a comment\n"
        "\n"
        "3 key-down Return\n"
        "0 mouse-move 12.5 40\n"
        "1 mouse-down right\r\n"
        "2 mouse-up middle\n"
        "2 wheel -1.5\n"
        "4 key-up F12\n"
        "5 text Neiron 12.xml\n");
    ASSERT_EQ(s.error, "");
    // An ASSERT, because the checks below index up to events[6] and would read past the end of a
    // shorter list.
    ASSERT_EQ(s.events.size(), 7u);
    EXPECT_EQ(s.events[0].kind, ReplayEvent::MouseMove);
    EXPECT_FLOAT_EQ(s.events[0].x, 12.5f);
    EXPECT_FLOAT_EQ(s.events[0].y, 40);
    EXPECT_EQ(s.events[1].kind, ReplayEvent::MouseDown);
    EXPECT_EQ(s.events[1].button, host::mouse::Right);
    EXPECT_EQ(s.events[2].button, host::mouse::Middle);
    EXPECT_EQ(s.events[3].kind, ReplayEvent::Wheel);
    EXPECT_FLOAT_EQ(s.events[3].y, -1.5f);
    EXPECT_EQ(s.events[4].kind, ReplayEvent::KeyDown);
    EXPECT_EQ(s.events[4].text, "Return");
    EXPECT_EQ(s.events[4].frame, 3);
    EXPECT_EQ(s.events[5].text, "F12");
    EXPECT_EQ(s.events[6].text, "Neiron 12.xml");
}

TEST(InputReplay, NamesTheFirstBadLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each script breaks one rule. The first has a good line before the bad one, which shows that
    // line numbers start at 1 and that one bad line discards the events already read.
    for (Case c : {
             Case{"0 mouse-move 1 2\nx key-down A\n", "line 2: a frame number"},
             Case{"-1 key-down A\n", "line 1: a frame number"},
             Case{"0 key-down Hyper\n", "line 1: unknown key \"Hyper\""},
             Case{"0 mouse-down thumb\n", "line 1: mouse-down takes left, middle or right"},
             Case{"0 mouse-move 1\n", "line 1: mouse-move takes X Y"},
             Case{"0 mouse-move 1 2 3\n", "line 1: mouse-move takes X Y"},
             Case{"0 wheel up\n", "line 1: wheel takes DY"},
             Case{"0 text\n", "line 1: text takes a string"},
             Case{"0 jump\n", "line 1: unknown event \"jump\""},
         }) {
        auto s = host::gl::parseReplay(c.script);
        // rfind with position 0 can match at the start of the message and nowhere else, so this is
        // a prefix test: the parser may add more words after the expected ones.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.script << " gave: " << s.error;
        EXPECT_TRUE(s.events.empty());
    }
}

TEST(KeyNames, EveryNameTheSceneUsesMapsToAnSdlKeyAndBack) {
    for (const char* name : {"A", "M", "Z", "0", "9", "F1", "F12", "Return", "Space", "Period", "Left", "Right", "Up",
                             "Down", "Escape", "Backspace", "Delete", "Tab", "Keypad5", "LeftShift", "RightShift",
                             "LeftCtrl", "RightCtrl", "LeftAlt"}) {
        SDL_Keycode key;
        SDL_Scancode sc;
        ASSERT_TRUE(host::gl::keyFromName(name, key, sc)) << name;
        // The way back must give the very same spelling, so each of these names is the one keyName
        // chooses for its key.
        EXPECT_EQ(host::gl::keyName(key), name);
        EXPECT_NE(sc, SDL_SCANCODE_UNKNOWN) << name;
    }
    SDL_Keycode key;
    SDL_Scancode sc;
    // Near misses: names are case-sensitive, function keys run from F1 to F12, trailing characters
    // spoil a name, and "Keypad" needs its digit.
    for (const char* bad : {"", "a", "F0", "F13", "F1x", "Enter", "Keypad"})
        EXPECT_FALSE(host::gl::keyFromName(bad, key, sc)) << bad;
    // A real key that has no name in the table gives an empty string.
    EXPECT_EQ(host::gl::keyName(SDLK_CAPSLOCK), "");
}

// ---- status bar

using app::window::StatusBar;

TEST(StatusBar, ScalesTheWorldClockHoldsItWhilePausedAndStepsOnce) {
    StatusBar bar;
    EXPECT_DOUBLE_EQ(bar.worldSeconds(0.02), 0.02);
    // A step asked for while running must leave nothing pending, or it would show up after the
    // pause below.
    bar.step();  // not paused: nothing to step
    EXPECT_DOUBLE_EQ(bar.worldSeconds(0.02), 0.02);
    bar.setPaused(true);
    EXPECT_DOUBLE_EQ(bar.worldSeconds(0.02), 0);
    bar.step();
    // A step is one fixed physics step however long the frame took: 0.5 s of wall time yields
    // kFixedStep. The call that returns it also uses it up, so the next one gives 0.
    EXPECT_DOUBLE_EQ(bar.worldSeconds(0.5), host::World::kFixedStep);
    EXPECT_DOUBLE_EQ(bar.worldSeconds(0.5), 0) << "one step only";

    // The speed reaches physics, routines and timed calls alike: it is the world's clock.
    host::GuiRecorder gui;
    // A fresh world and bar for each choice, so that the clock and the step count start from zero.
    for (int choice : {0, 2, 5}) {
        host::World w;
        StatusBar b;
        // The choice is queued here and taken when the bar draws its toolbar in the pass below, so
        // the speed holds from the first advance of the loop.
        gui.choose(host::GuiRecorder::Kind::Toolbar, 0, choice);
        gui.beginPass();
        b.frame(w, gui, 60);
        gui.endPass();
        ASSERT_EQ(b.speedIndex(), choice);
        // A hundred frames of 0.01 s are one second of wall time, so the world's time comes out
        // equal to the speed factor itself.
        for (int i = 0; i < 100; ++i) w.advance(b.worldSeconds(0.01));
        EXPECT_NEAR(w.time(), 1.0 * StatusBar::kSpeeds[static_cast<std::size_t>(choice)], 1e-9);
        // The 1e-6 guards the floor against rounding: a time meant to be 1 that sums to just below
        // it would otherwise give 49 steps and not 50.
        EXPECT_EQ(w.physicsSteps(), static_cast<std::uint64_t>(std::floor(w.time() / 0.02 + 1e-6)));
    }
}

TEST(StatusBar, SpaceTogglesThePauseAndPeriodStepsWhilePaused) {
    host::World w;
    StatusBar bar;
    host::GuiRecorder gui;
    w.setGui(&gui);
    // The clock is read before the bar sees the keys, so a key acts on the world one frame later.
    // The key is released at the end, which makes the next call with the same name a new press.
    auto frame = [&](const char* key) {
        auto& in = host::Input::of(w);
        if (key) in.keyDown(key);
        w.advance(bar.worldSeconds(0.02));
        gui.beginPass();
        bar.frame(w, gui, 60);
        gui.endPass();
        if (key) in.keyUp(key);
    };
    frame("Space");
    EXPECT_TRUE(bar.paused());
    // Taken after the frame that paused, since that frame still advanced the world at full speed.
    std::uint64_t steps = w.physicsSteps();
    frame(nullptr);
    // This frame still advances by 0 and leaves a step pending. The next one runs it, and the one
    // after shows that no second step follows.
    frame("Period");
    frame(nullptr);
    frame(nullptr);
    EXPECT_EQ(w.physicsSteps(), steps + 1);
    frame("Space");
    EXPECT_FALSE(bar.paused());
    // A text field holding the keyboard keeps Space for itself.
    gui.focusTextField(true);
    // The bar was running before this press, so a Space that leaked through would pause it.
    frame("Space");
    EXPECT_FALSE(bar.paused());
}

TEST(StatusBar, KeepsToTheBottomBandBetweenThePanelsAndShowsTheCounts) {
    host::World w;
    auto& neuron = w.createObject("Neiron1").addComponent<sim::NeironScript>();
    w.createObject("Neiron2").addComponent<sim::NeironScript>()._ActionN = true;
    // A template is no living neuron: the count must stay at 2 although three objects carry the
    // script.
    w.createTemplate("Neiron").addComponent<sim::NeironScript>();
    w.createObject("Sinaps", &neuron.object()).addComponent<sim::SinapsScript>();
    auto counts = app::countNet(w);
    EXPECT_EQ(counts.neurons, 2u);
    EXPECT_EQ(counts.active, 1u);
    EXPECT_EQ(counts.synapses, 1u);

    StatusBar bar;
    host::GuiRecorder gui(1000, 600);
    gui.press("Pause");
    gui.beginPass();
    bar.frame(w, gui, 59.6f);
    gui.endPass();
    EXPECT_TRUE(bar.paused());
    ASSERT_FALSE(gui.controls().empty());
    // On a screen of 1000 x 600 each control must lie within x 210 to 820 and y 575 to 600, which
    // leaves the side panels' places free.
    for (const auto& c : gui.controls()) {
        EXPECT_GE(c.rect.x, 210);
        EXPECT_LE(c.rect.x + c.rect.width, 1000 - 180);
        EXPECT_GE(c.rect.y, 600 - 25);
        EXPECT_LE(c.rect.y + c.rect.height, 600);
    }
    // A second pass, drawn wholly in the paused state, in which the same button offers the way
    // back.
    gui.beginPass();
    bar.frame(w, gui, 60);
    gui.endPass();
    EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Button, "Resume"));
}

TEST(StatusBar, CountsANetLoadedJustAfterASceneChangeAtOnce) {
    host::World w;
    // The scene builds nothing, so the count after the change has to fall to 0 until a neuron is
    // added by hand.
    w.registerScene(1, [](host::World&) {});
    StatusBar bar;
    host::GuiRecorder gui(1280, 720);
    auto frame = [&] {
        w.advance(0.02);
        gui.beginPass();
        bar.frame(w, gui, 60);
        gui.endPass();
    };
    frame();
    frame();
    w.loadScene(1);
    frame();
    EXPECT_NE(bar.text().find("neurons 0"), std::string::npos) << bar.text();
    // The net arrives a frame later, as a load started by the new scene does.
    w.createObject("Neiron1").addComponent<sim::NeironScript>();
    frame();
    EXPECT_NE(bar.text().find("neurons 1"), std::string::npos) << bar.text();
    // Later changes are counted a few times a second.
    for (int i = 0; i < 20; ++i) frame();
    // Twenty frames of 0.02 s have passed, so the bar is back to its slower counting. One frame
    // after this neuron is added the text still says 1, although the world holds two.
    w.createObject("Neiron2").addComponent<sim::NeironScript>();
    frame();
    EXPECT_NE(bar.text().find("neurons 1"), std::string::npos) << bar.text();
}

TEST(StatusBar, ShowsTheTimeToTheHundredthAndATextThatFitsItsWidth) {
    host::World w;
    w.createObject("Neiron1").addComponent<sim::NeironScript>()._ActionN = true;
    w.advance(0.02);
    w.advance(0.02);
    w.advance(0.02);  // 0.06 s: one decimal would still show 0.1 after the next step
    struct Case {
        int width;
        const char* shows;     // a part of the text
        const char* leftOut;   // a part it leaves out, or ""
    };
    // As the window narrows the text first loses the frame rate, then the synapses, then the other
    // counts; the time stays to the last. An empty leftOut means that nothing is checked for
    // absence.
    for (Case c : {Case{1600, "t 0.06 s   neurons 1   synapses 0   active 1   60 fps", ""},
                   Case{1138, "0.06 s  neurons 1  synapses 0  active 1", "fps"},
                   Case{1054, "0.06 s  neurons 1  active 1", "synapses"},
                   Case{914, "0.06 s", "neurons"}}) {
        SCOPED_TRACE(c.width);
        StatusBar bar;
        host::GuiRecorder gui(static_cast<float>(c.width), 600);
        gui.beginPass();
        bar.frame(w, gui, 60);
        gui.endPass();
        EXPECT_NE(bar.text().find(c.shows), std::string::npos) << bar.text();
        if (*c.leftOut) {
            EXPECT_EQ(bar.text().find(c.leftOut), std::string::npos) << bar.text();
        }
        // The label shows that text on one line (7 pixels a character), never wrapped.
        const auto* label = gui.find(host::GuiRecorder::Kind::Label, bar.text());
        ASSERT_NE(label, nullptr);
        EXPECT_LE(static_cast<float>(bar.text().size()) * 7, label->rect.width);
    }
}

TEST(StatusBar, StartsRightOfTheEyesForceSliderAndLabelWhereTheyStand) {
    host::World w;
    host::GuiRecorder gui(1280, 720);
    w.setGui(&gui);
    auto& eye = w.createObject("Eye").addComponent<sim::EyeF1>();
    host::Object& cell = w.createObject("Cell0", &eye.object());
    cell.addComponent<sim::LineNumEye>();
    // Controls the eye gives way to: the neuron panel's column (its parameter list down to
    // H - 30 and "Delete neuron" below it).
    struct Panel : host::Behaviour<Panel> {
        bool shown = false;
        void onGui() {
            // Hidden, the panel draws nothing and the eye's controls keep their place at the left
            // edge.
            if (!shown) return;
            world().gui()->box({5, 130, 180, 560}, "");
            world().gui()->button({5, 695, 100, 20}, "Delete neuron");
        }
    };
    auto& panel = w.createObject("Panel").addComponent<Panel>();
    StatusBar bar;
    // The world's pass (panel, then the eye), then the bar, as the window draws them.
    auto leftmost = [&] {
        // The advance draws the panel and the eye; beginPass then starts a new list of controls.
        // The minimum below therefore covers the bar alone, although the eye's label begins at x
        // 5.
        w.advance(0.02);
        gui.beginPass();
        bar.frame(w, gui, 60);
        gui.endPass();
        float x = 1e9f;
        for (const auto& c : gui.controls()) x = std::min(x, c.rect.x);
        return x;
    };
    leftmost();
    EXPECT_EQ(leftmost(), 210);
    eye.SelectReceptor(&cell);  // "Cell0 - Force : ..." at (5, H - 35, 300, 30) over the slider
    // The label ends at 5 + 300 = 305, and the bar keeps a gap of 5.
    EXPECT_EQ(leftmost(), 310);
    panel.shown = true;  // the slider and label move right of the column: to x = 190
    // The same sum from the new place: 190 + 300 + 5 = 495.
    EXPECT_EQ(leftmost(), 495);
    eye.SelectReceptor(nullptr);
    // The panel is still shown here. Its column ends at x 185, so by itself it does not move the
    // bar.
    EXPECT_EQ(leftmost(), 210);
}

TEST(StatusBar, StepsAsideWhileTheSpikePatternViewIsShown) {
    host::World w;
    auto& panel = w.createObject("Manager").addComponent<editor::ManagerArea>();
    StatusBar bar;
    host::GuiRecorder gui;
    panel.SpikePatternShown = true;
    gui.beginPass();
    bar.frame(w, gui, 60);
    gui.endPass();
    EXPECT_TRUE(gui.controls().empty());
    panel.SpikePatternShown = false;
    gui.beginPass();
    bar.frame(w, gui, 60);
    gui.endPass();
    EXPECT_FALSE(gui.controls().empty());
}

// One GUI pass of the bar.
void drawBar(StatusBar& bar, host::World& w, host::GuiRecorder& gui) {
    gui.beginPass();
    bar.frame(w, gui, 60);
    gui.endPass();
}

TEST(StatusBar, TheMessageLineShowsTheNewestMessageForEightSecondsOfWallClock) {
    host::World w;
    StatusBar bar;
    host::GuiRecorder gui(1280, 720);
    auto frame = [&](double seconds) {
        // The result is dropped because no world is advanced here; the call is made to tell the
        // bar how much wall-clock time has passed.
        bar.worldSeconds(seconds);
        drawBar(bar, w, gui);
    };
    frame(0.1);
    EXPECT_EQ(bar.message(), "");
    auto& messages = w.service<host::StatusMessages>();
    messages.post("Saved \"net.xml\"");
    bar.setPaused(true);  // the world clock stands still; the line still counts wall-clock time
    frame(0.1);
    EXPECT_EQ(bar.message(), "Saved \"net.xml\"");
    const auto* line = gui.find(host::GuiRecorder::Kind::Label, bar.message());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rect.x, 212);
    EXPECT_EQ(line->rect.y + line->rect.height, 720 - 25) << "right above the bar";
    for (int i = 0; i < 78; ++i) frame(0.1);
    EXPECT_NE(bar.message(), "");
    // The two checks lie on either side of eight seconds, whether or not the frame that first
    // showed the message counts: 7.8 or 7.9 s before this frame, 8.05 or 8.15 s after it.
    frame(0.25);
    EXPECT_EQ(bar.message(), "");
    // A new message shows at once, a long one on two lines cut to fit.
    messages.post(std::string(400, 'x'));
    frame(0.1);
    // The bar's room ends at 1280 - 180 = 1100. That leaves 880 pixels, or 125 whole characters of
    // 7 pixels, so two lines hold 250 of the 400, the last three being dots.
    EXPECT_EQ(bar.message().size(), 2 * std::size_t((1100 - 210 - 10) / 7));
    EXPECT_EQ(bar.message().substr(bar.message().size() - 3), "...");
}

TEST(StatusBar, UndoRedoAndHelpButtonsSayWhatTheyDo) {
    host::World w;
    StatusBar bar;
    host::GuiRecorder gui(1280, 720);
    auto frame = [&] { drawBar(bar, w, gui); };
    frame();
    EXPECT_EQ(gui.find(host::GuiRecorder::Kind::Button, "Undo")->tooltip, "Nothing to undo");
    struct Flip : editor::Step {
        int* v;
        explicit Flip(int* p) : v(p) {}
        std::string what() const override { return "Flip"; }
        // The comma operator changes the value first and then returns true, which reports success.
        bool undo(editor::History&) override { return --*v, true; }
        bool redo(editor::History&) override { return ++*v, true; }
        std::size_t bytes() const override { return sizeof *this; }
    };
    int v = 1;
    // The step is recorded as already done, which is why v starts at 1: record does not apply it,
    // and one undo brings v to 0.
    w.service<editor::History>().record<Flip>(&v);
    frame();
    EXPECT_EQ(gui.find(host::GuiRecorder::Kind::Button, "Undo")->tooltip, "Undo: Flip (Ctrl+Z)");
    // A press is queued and takes effect when the next pass draws the button.
    gui.press("Undo");
    frame();
    EXPECT_EQ(v, 0);
    EXPECT_EQ(gui.find(host::GuiRecorder::Kind::Button, "Redo")->tooltip, "Redo: Flip (Ctrl+Shift+Z, Ctrl+Y)");
    gui.press("Redo");
    frame();
    EXPECT_EQ(v, 1);
    for (const auto& c : gui.controls()) {
        if (c.kind == host::GuiRecorder::Kind::Button || c.kind == host::GuiRecorder::Kind::Toolbar) {
            EXPECT_FALSE(c.tooltip.empty()) << c.text;
        }
    }

    // "?" opens the help: the keys, the pointer and the colour legend with its samples.
    gui.press("?");
    // The first frame takes the press, the second draws with the help already open.
    frame();
    frame();
    EXPECT_TRUE(bar.help().shown());
    for (const auto& r : app::window::HelpOverlay::keys())
        EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Label, r.does)) << r.what;
    for (const auto& r : app::window::HelpOverlay::pointer())
        EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Label, r.does)) << r.what;
    const auto swatches = gui.all(host::GuiRecorder::Kind::Swatch);
    ASSERT_EQ(swatches.size(), app::window::HelpOverlay::colours().size());
    EXPECT_EQ(swatches[0]->color, sim::colors::Summator.toColor());
    for (const auto* c : gui.all(host::GuiRecorder::Kind::Label))
        if (c->window == 5) {
            EXPECT_LE(c->rect.y + c->rect.height, 30 + gui.all(host::GuiRecorder::Kind::Window)[0]->rect.height + 1)
                << c->text << ": inside the window";
        }
    host::Input::of(w).keyDown("Escape");
    w.advance(0.02);
    frame();
    EXPECT_FALSE(bar.help().shown());
}

// ---- camera navigation

class Navigation : public testing::Test {
protected:
    void SetUp() override {
        // The screen size is global state, so it is set before each test rather than left to
        // whatever ran earlier.
        host::screen() = {1280, 720};
        host::Object& cam = w.createObject("Main Camera");
        // The camera stands 100 units from the origin, the pivot against which the tests measure
        // distance and direction.
        cam.setPosition({0, 0, -100});
        cam.addComponent<host::Camera>().mainCamera = true;
        w.createObject("Target");
    }
    host::Object& camera() { return host::Camera::main(w)->object(); }
    // One frame with the pointer at `p` and the given button change.
    void frame(host::Vec2 p, int button = -1, bool down = false, float wheel = 0) {
        auto& in = host::Input::of(w);
        in.mouseMove(p);
        // A button of -1 means no change, so a button pressed in an earlier frame stays held while
        // the pointer moves.
        if (button >= 0) in.mouseButton(button, down);
        if (wheel != 0) in.wheel(wheel);
        w.advance(0.02);
        nav.frame(w);
    }
    // Four frames: press, halfway, end, release. The release happens where the pointer already is,
    // so it adds no movement. A drag from (600, 300) to (700, 340) passes through (650, 320).
    void drag(int button, host::Vec2 from, host::Vec2 to) {
        frame(from, button, true);
        frame({(from.x + to.x) / 2, (from.y + to.y) / 2});
        frame(to);
        frame(to, button, false);
    }
    host::World w;
    app::window::CameraNavigator nav;
};

TEST_F(Navigation, TheRightButtonOrbitsAroundTheTargetCursor) {
    drag(host::mouse::Right, {600, 300}, {700, 340});
    host::Object& c = camera();
    EXPECT_NEAR(host::magnitude(c.position()), 100, 1e-3) << "the distance stays";
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(host::dot(c.forward(), host::normalized(-c.position())), 1, 1e-4) << "it still looks at the target";
    EXPECT_GT(std::fabs(c.position().x), 10) << "it turned";
    EXPECT_GT(std::fabs(c.position().y), 5) << "and tilted";
}

TEST_F(Navigation, TheMiddleButtonPansAndTheWheelZooms) {
    // A copy taken before the drag, to compare with the direction afterwards.
    host::Vec3 fwd = camera().forward();
    drag(host::mouse::Middle, {600, 300}, {700, 300});
    host::Object& c = camera();
    EXPECT_NEAR(host::dot(c.forward(), fwd), 1, 1e-6) << "panning keeps the view's direction";
    EXPECT_LT(c.position().x, -10) << "the scene follows the pointer to the right";
    float z = c.position().z;
    EXPECT_NEAR(z, -100, 1e-3);
    frame({700, 300}, -1, false, 2);
    // Each wheel step keeps 85 % of the distance, so two bring z from -100 to about -72.25.
    EXPECT_NEAR(c.position().z, -100 * 0.85f * 0.85f, 1e-2) << "two steps toward the pivot";
}

TEST_F(Navigation, ThePrimaryButtonAndPressesTheGuiTakesMoveNothing) {
    host::Vec3 start = camera().position();
    // Done before the capture is set, so it is the left button itself that has no effect here.
    drag(host::mouse::Left, {600, 300}, {800, 500});
    EXPECT_EQ(camera().position(), start);
    // The capture stays set for both the drag and the wheel turn that follow.
    host::Input::of(w).setPointerCaptured(true);
    drag(host::mouse::Right, {600, 300}, {800, 500});
    frame({800, 500}, -1, false, 3);
    EXPECT_EQ(camera().position(), start);
}

}  // namespace
