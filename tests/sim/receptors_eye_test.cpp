#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num_eye.h"

using namespace host;
using sim::EyeF1;
using sim::LineNumEye;

namespace {

// Stands in for a neuron: counts "ActiveNeiron" and remembers when each came.
struct Stimulated : Behaviour<Stimulated> {
    std::vector<double> times;
    void ActiveNeiron() { times.push_back(object().world().time()); }
    static constexpr auto messages = host::messages(host::on("ActiveNeiron", &Stimulated::ActiveNeiron));
};

// Lit captions and the lit eye sprite share this colour, while kDim is the colour of the eye
// sprite at rest.
const Color kLit = Color32{240, 240, 89, 204}.toColor();
const Color kDim = Color32{255, 255, 255, 30}.toColor();
// A caption that is not lit stays readable: grey, opaque.
const Color kCaptionOff = Color32{190, 190, 190, 255}.toColor();
// A firing cell paints its sprite and both ends of its line with this.
const Color kFlash = Color32{240, 240, 20, 255}.toColor();

// An eye of `n` cells in a row 200 units in front of a main camera at the origin, each cell
// bound to a neuron of its own, with the keys F1, F2, F3 and three captions.
struct EyeFixture {
    // The world comes first because the members below are created in it, and members are
    // initialised in the order of their declaration.
    World w;
    Camera& cam = [this]() -> Camera& {
        auto& c = w.createObject("Main Camera").addComponent<Camera>();
        c.mainCamera = true;
        return c;
    }();
    Object& eyeObj = w.createObject("Eye");
    EyeF1& eye = eyeObj.addComponent<EyeF1>();
    std::vector<Object*> cells;
    std::vector<Stimulated*> neurons;
    Input& in = Input::of(w);

    // Makes one cell and one neuron for each force, so index i means the same pair in cells,
    // neurons and EyeBox.
    explicit EyeFixture(std::vector<float> forces) {
        eyeObj.setPosition({0, 0, 200});
        eyeObj.addComponent<SpriteRenderer>();
        eye.Code1 = "F1";
        eye.Code2 = "F2";
        eye.Code3 = "F3";
        Ref<Object>* captions[] = {&eye.TextF1, &eye.TextF2, &eye.TextF3};
        for (int i = 0; i < 3; ++i) {
            Object& t = w.createObject("F" + std::to_string(i + 1));
            t.addComponent<TextMesh>();
            *captions[i] = t.ref();
        }
        for (std::size_t i = 0; i < forces.size(); ++i) {
            Object& n = w.createObject("Neiron" + std::to_string(i + 1));
            // The neurons stand at x = 100, 101 and so on, which gives each line an end point of
            // its own; the binding test relies on 100 for the first.
            n.setPosition({100.0f + static_cast<float>(i), 0, 0});
            neurons.push_back(&n.addComponent<Stimulated>());
            Object& c = w.createObject("Cell" + std::to_string(i), &eyeObj);
            c.setTag("Eye");
            // Cells 0, 1 and 2 sit at x = -60, 0 and 60 relative to the eye.
            c.setLocalPosition({static_cast<float>(i) * 60 - 60, 0, 0});
            c.setLocalScale({40, 40, 1});
            c.addComponent<SpriteRenderer>();
            c.addComponent<LineRenderer>();
            c.addComponent<BoxCollider>();
            auto& e = c.addComponent<LineNumEye>();
            // Written to the field, since Force() would also repaint the cell. The target below
            // has to be set before the first frame too, as the start step draws the line to it.
            e._Force = forces[i];
            e.NeironTarget = n.ref();
            eye.EyeBox.push_back(c.ref());
            cells.push_back(&c);
        }
        w.advance(0.02);  // start steps
    }
    LineNumEye& cell(std::size_t i) { return *cells[i]->getComponent<LineNumEye>(); }
    Color spriteOf(Object& o) { return o.getComponent<SpriteRenderer>()->color; }
    Color captionOf(const Ref<Object>& r) { return r.get()->getComponent<TextMesh>()->color; }
    void frame() { w.advance(0.02); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Takes two frames, so the eye sees the key down in one and released in the next. A test that
    // counts runs has to allow for both.
    void tap(const char* key) {
        in.keyDown(key);
        frame();
        in.keyUp(key);
        frame();
    }
    // Projects the object's centre through the main camera to find the mouse position, then holds
    // the button for one frame and releases it for another.
    void click(Object& o) {
        Vec3 p = cam.worldToScreenPoint(o.position());
        in.mouseMove({p.x, p.y});
        in.mouseButton(mouse::Left, true);
        frame();
        in.mouseButton(mouse::Left, false);
        frame();
    }
};

}  // namespace

// The wait is 1 - force, here 0.75 s, and Active stays set until it ends.
TEST(EyeCell, RunWaitsOneMinusForceAndIgnoresRunsWhilePending) {
    EyeFixture f({0.25f});
    f.in.keyDown("F1");
    f.frame();
    const double ranAt = f.w.time();
    // Released before the next frame, so the key is down for a single frame and asks for one run.
    f.in.keyUp("F1");
    EXPECT_TRUE(f.cell(0).Active);
    while (f.w.time() < ranAt + 0.4) f.frame();
    f.tap("F1");  // ignored: a delayed run is pending
    while (f.neurons[0]->times.empty() && f.w.time() < ranAt + 2) f.frame();
    ASSERT_EQ(f.neurons[0]->times.size(), 1u);
    const double delay = f.neurons[0]->times[0] - ranAt;
    EXPECT_GE(delay, 0.75 - 1e-6);
    EXPECT_LE(delay, 0.75 + 0.02 + 1e-6);  // the wait ends on the first frame at or after it
    EXPECT_FALSE(f.cell(0).Active);
    // A second run accepted at about 0.4 s would end near 1.17 s. These 60 frames add 1.2 s after
    // the first stimulus, long enough to see it.
    f.frames(60);
    EXPECT_EQ(f.neurons[0]->times.size(), 1u);
}

TEST(EyeCell, ForceOneFiresAtOnceAndZeroNever) {
    EyeFixture f({1.0f, 0.0f, -0.5f});
    f.in.keyDown("F1");
    f.frame();
    EXPECT_EQ(f.neurons[0]->times.size(), 1u);
    // A wait of 1 - 1 = 0 ends in the very frame that saw the key.
    EXPECT_EQ(f.neurons[0]->times[0], f.w.time());
    f.in.keyUp("F1");
    // Two seconds are longer than the waits that 1 - force would give the other cells, 1 s for
    // force 0 and 1.5 s for force -0.5, so their silence is no mere delay.
    f.frames(100);
    EXPECT_EQ(f.neurons[0]->times.size(), 1u);
    EXPECT_TRUE(f.neurons[1]->times.empty());
    EXPECT_TRUE(f.neurons[2]->times.empty());
    EXPECT_FALSE(f.cell(1).Active);
}

TEST(EyeCell, UnboundCellFlashesWithoutSendingAndDrawsASinglePoint) {
    EyeFixture f({1.0f});
    f.cell(0).NeironTarget = {};
    // The fixture's first frame has already drawn the line to the neuron, so the start step is
    // repeated without a target. Both ends then fall on the cell.
    f.cell(0).Start();
    auto* line = f.cells[0]->getComponent<LineRenderer>();
    EXPECT_TRUE(approxEqual(line->positions[0], f.cells[0]->position()));
    EXPECT_TRUE(approxEqual(line->positions[1], f.cells[0]->position()));
    host::log::clearCapture();
    f.eye.RunEye();
    EXPECT_EQ(f.cell(0).TimeBee, 10);
    // The flash runs as usual, and the empty log shows that no message went looking for a
    // receiver.
    EXPECT_TRUE(host::log::captured().empty());
}

TEST(EyeCell, BindingRedrawsTheLineOnlyAtStart) {
    EyeFixture f({1.0f});
    auto* line = f.cells[0]->getComponent<LineRenderer>();
    EXPECT_TRUE(approxEqual(line->positions[1], Vec3{100, 0, 0}));
    Object& other = f.w.createObject("Neiron9");
    other.setPosition({0, 30, 0});
    // "ApplyTarget" changes the reference alone; the line keeps its old end at x = 100 until
    // "Start" draws it again.
    send(*f.cells[0], "ApplyTarget", other.ref());
    EXPECT_EQ(f.cell(0).NeironTarget.get(), &other);
    EXPECT_TRUE(approxEqual(line->positions[1], Vec3{100, 0, 0}));
    send(*f.cells[0], "Start");
    EXPECT_TRUE(approxEqual(line->positions[0], f.cells[0]->position()));
    EXPECT_TRUE(approxEqual(line->positions[1], Vec3{0, 30, 0}));
}

TEST(EyeCell, FlashLastsTenPhysicsSteps) {
    EyeFixture f({1.0f});
    f.cell(0).Force(1);
    send(*f.cells[0], "RunRun");
    auto* line = f.cells[0]->getComponent<LineRenderer>();
    EXPECT_EQ(f.spriteOf(*f.cells[0]), kFlash);
    EXPECT_EQ(line->startColor, kFlash);
    EXPECT_EQ(line->endColor, kFlash);
    // TimeBee starts at 10 and loses one per frame. After nine frames it is 1 and the flash still
    // shows; the tenth brings it to 0 and restores the resting colours, with a sprite alpha of
    // 0.15 + 0.85 * 1 = 1.
    f.frames(9);
    EXPECT_EQ(f.cell(0).TimeBee, 1);
    EXPECT_EQ(f.spriteOf(*f.cells[0]), kFlash);
    f.frame();
    EXPECT_EQ(f.cell(0).TimeBee, 0);
    EXPECT_EQ(f.spriteOf(*f.cells[0]), (Color{1, 1, 1, 1.0f}));
    EXPECT_EQ(line->startColor, (Color32{255, 255, 255, 38}.toColor()));
    EXPECT_EQ(line->endColor, (Color32{255, 255, 255, 38}.toColor()));
}

TEST(EyeCell, ForceWriteAndSelectOffShowTheForce) {
    EyeFixture f({0.0f});
    f.cell(0).Force(0.5f);
    // The alpha runs from 0.15 at force 0 to 1 at force 1, so force 0.5 gives 0.575.
    EXPECT_FLOAT_EQ(f.spriteOf(*f.cells[0]).a, 0.15f + 0.85f * 0.5f);
    // Red is a colour the cell does not choose itself, so it reveals who repaints: "SelectOn"
    // leaves it and "SelectOff" replaces it.
    f.cells[0]->getComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
    send(*f.cells[0], "SelectOn");
    EXPECT_EQ(f.spriteOf(*f.cells[0]), (Color{1, 0, 0, 1}));
    send(*f.cells[0], "SelectOff");
    EXPECT_EQ(f.spriteOf(*f.cells[0]), (Color{1, 1, 1, 0.15f + 0.85f * 0.5f}));
}

TEST(EyeRepeat, ForceOneFiresEveryFrameAndTheRunKeyAddsNothing) {
    EyeFixture f({1.0f});
    f.in.keyDown("F2");
    f.frame();
    EXPECT_TRUE(f.eye.RepetBool());
    EXPECT_EQ(f.captionOf(f.eye.TextF2), kLit);
    EXPECT_EQ(f.neurons[0]->times.size(), 1u);  // the repeat run of the toggling frame
    f.in.keyUp("F2");
    f.frames(4);
    EXPECT_EQ(f.neurons[0]->times.size(), 5u);
    f.in.keyDown("F1");
    f.frame();
    EXPECT_EQ(f.neurons[0]->times.size(), 6u);  // once, not twice
    f.in.keyUp("F1");
    f.tap("F2");
    EXPECT_FALSE(f.eye.RepetBool());
    EXPECT_EQ(f.captionOf(f.eye.TextF2), kCaptionOff);
    // Counted after the tap, so the check does not depend on whether the toggling frame still
    // fired.
    const auto n = f.neurons[0]->times.size();
    f.frames(5);
    EXPECT_EQ(f.neurons[0]->times.size(), n);
}

TEST(EyeRepeat, HalfForceFiresEveryHalfSecondPlusAFrame) {
    EyeFixture f({0.5f});
    f.eye.RepetBool(true);
    while (f.neurons[0]->times.size() < 4 && f.w.time() < 5) f.frame();
    const auto& t = f.neurons[0]->times;
    ASSERT_EQ(t.size(), 4u);
    // A wait of 1 - 0.5 = 0.5 s takes 25 frames and the next run begins a frame later, which makes
    // 0.52 s. The upper bound leaves room for one frame more.
    for (std::size_t i = 1; i < t.size(); ++i) {
        EXPECT_GE(t[i] - t[i - 1], 0.52 - 1e-6);
        EXPECT_LE(t[i] - t[i - 1], 0.54 + 1e-6);
    }
}

TEST(EyeKeys, RunKeyLightsTheEyeAndCaptionWhileHeld) {
    EyeFixture f({0.3f});
    EXPECT_EQ(f.spriteOf(f.eyeObj), kDim);
    f.in.keyDown("F1");
    f.frames(3);
    EXPECT_EQ(f.spriteOf(f.eyeObj), kLit);
    EXPECT_EQ(f.captionOf(f.eye.TextF1), kLit);
    f.in.keyUp("F1");
    f.frames(2);
    EXPECT_EQ(f.spriteOf(f.eyeObj), kDim);
    EXPECT_EQ(f.captionOf(f.eye.TextF1), kCaptionOff);
}

TEST(EyeKeys, EditKeyRetagsEveryCell) {
    EyeFixture f({0.3f, 1.0f});
    f.tap("F3");
    EXPECT_TRUE(f.eye.EditBool());
    EXPECT_EQ(f.captionOf(f.eye.TextF3), kLit);
    EXPECT_EQ(f.w.countWithTag("EyeEdit"), 2u);
    // Edit mode moves the cells from one tag to the other, so none may be left under "Eye".
    EXPECT_EQ(f.w.countWithTag("Eye"), 0u);
    f.tap("F3");
    EXPECT_FALSE(f.eye.EditBool());
    EXPECT_EQ(f.captionOf(f.eye.TextF3), kCaptionOff);
    EXPECT_EQ(f.w.countWithTag("Eye"), 2u);
}

TEST(EyeSelection, ClickTogglesOnlyForcesZeroAndOneAndSelects) {
    EyeFixture f({0.3f, 1.0f, 0.0f});
    // A force of 0.3 is neither 0 nor 1, so this click selects the cell without changing it. The
    // selected cell grows from 40 to 45 and shrinks back when another one is selected.
    f.click(*f.cells[0]);
    EXPECT_EQ(f.eye.SelectReceptor(), f.cells[0]);
    EXPECT_FLOAT_EQ(f.cell(0).Force(), 0.3f);
    EXPECT_TRUE(approxEqual(f.cells[0]->localScale(), Vec3{45, 45, 1}));

    f.click(*f.cells[1]);
    EXPECT_EQ(f.eye.SelectReceptor(), f.cells[1]);
    EXPECT_EQ(f.cell(1).Force(), 0.0f);
    EXPECT_TRUE(approxEqual(f.cells[0]->localScale(), Vec3{40, 40, 1}));
    EXPECT_TRUE(approxEqual(f.cells[1]->localScale(), Vec3{45, 45, 1}));
    EXPECT_FLOAT_EQ(f.spriteOf(*f.cells[1]).a, 0.15f);

    f.click(*f.cells[2]);
    EXPECT_EQ(f.cell(2).Force(), 1.0f);
    EXPECT_EQ(f.eye.SelectReceptor(), f.cells[2]);
}

TEST(EyeSelection, EachKeyClearsTheSelectionAndEditModeIgnoresClicks) {
    EyeFixture f({0.3f});
    for (const char* key : {"F1", "F2", "F3"}) {
        SCOPED_TRACE(key);
        f.eye.SelectReceptor(f.cells[0]);
        f.tap(key);
        EXPECT_EQ(f.eye.SelectReceptor(), nullptr);
    }
    ASSERT_TRUE(f.eye.EditBool());  // F3 above
    // The F2 tap in the loop left repeat on, and a cell of force 1 would then fire in each frame.
    f.eye.RepetBool(false);
    // With force 1 a click outside edit mode would switch the cell to 0, so an unchanged force
    // proves that the click was ignored.
    f.cell(0)._Force = 1;
    f.click(*f.cells[0]);
    EXPECT_EQ(f.eye.SelectReceptor(), nullptr);
    EXPECT_EQ(f.cell(0).Force(), 1.0f);
}

TEST(EyeSlider, DrawsOnlyWhileACellIsSelectedAndWritesEveryPass) {
    EyeFixture f({0.3f});
    GuiRecorder gui(1280, 720);
    f.w.setGui(&gui);
    f.frame();
    EXPECT_TRUE(gui.all(GuiRecorder::Kind::HSlider).empty());

    f.eye.SelectReceptor(f.cells[0]);
    f.frame();
    auto sliders = gui.all(GuiRecorder::Kind::HSlider);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(sliders[0]->rect, (Rect{5, 705, 200, 30}));
    EXPECT_FLOAT_EQ(sliders[0]->value, 0.3f);
    // The time shown is the cell's wait, 1 - 0.3 = 0.70.
    const auto* label = gui.find(GuiRecorder::Kind::Label, "Cell0 - Force : 0.30; Time 0.70");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (Rect{5, 685, 300, 30}));

    gui.slide(GuiRecorder::Kind::HSlider, 0, 0.8f);
    f.frame();
    EXPECT_FLOAT_EQ(f.cell(0).Force(), 0.8f);
    EXPECT_FLOAT_EQ(f.spriteOf(*f.cells[0]).a, 0.15f + 0.85f * 0.8f);
    f.frame();
    EXPECT_TRUE(gui.has(GuiRecorder::Kind::Label, "Cell0 - Force : 0.80; Time 0.20"));

    // A fire flash of the selected cell lasts only until the pass of the same frame.
    f.cell(0)._Force = 1;
    // Called directly, so the flash can be seen before a GUI pass runs. In the next pass the
    // slider writes the force again, though it has not moved, and that repaints the cell.
    f.eye.RunEye();
    EXPECT_EQ(f.spriteOf(*f.cells[0]), kFlash);
    f.frame();
    EXPECT_EQ(f.spriteOf(*f.cells[0]), (Color{1, 1, 1, 1}));
    EXPECT_EQ(f.neurons[0]->times.size(), 1u);
    // The recorder is declared after the fixture and so destroyed before it; the world has to let
    // go of the pointer first.
    f.w.setGui(nullptr);
}

// Controls of another panel, drawn in the same pass as the eye.
struct OtherPanel : Behaviour<OtherPanel> {
    std::vector<Rect> buttons;
    void onGui() {
        for (const Rect& r : buttons) world().gui()->button(r, "other");
    }
};

TEST(EyeSlider, GivesWayToControlsAtItsPlaceAndMovesWithItsLabel) {
    // Label and slider need a place 300 wide and 50 high, at (5, 685) when free. The column ends
    // at x = 185, so the place moves right to 190. The view spans x = 10 to 1100, and right of it
    // 300 pixels would pass the screen's 1280, so the place moves up to y = 440 and ends at 490, 5
    // pixels above the view.
    struct Case {
        const char* what;
        std::vector<Rect> others;
        Rect label;  // where the label goes; the slider 20 pixels below it
    } cases[] = {
        {"a neuron panel's column", {{5, 130, 180, 560}, {150, 695, 30, 20}, {5, 695, 100, 20}}, {190, 685, 300, 30}},
        {"a view along the bottom", {{10, 495, 1090, 220}}, {5, 440, 300, 30}},
        {"controls elsewhere", {{5, 5, 180, 20}, {1100, 700, 20, 20}}, {5, 685, 300, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EyeFixture f({0.3f});  // the eye comes first, yet draws after the panel
        // The panel's buttons are set before the first pass, because the eye has to know them when
        // it picks its place.
        f.w.createObject("Panel").addComponent<OtherPanel>().buttons = c.others;
        GuiRecorder gui(1280, 720);
        f.w.setGui(&gui);
        f.eye.SelectReceptor(f.cells[0]);
        f.frame();
        const auto* label = gui.findContaining(GuiRecorder::Kind::Label, "Cell0 - Force");
        auto sliders = gui.all(GuiRecorder::Kind::HSlider);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(sliders.size(), 1u);
        EXPECT_EQ(label->rect, c.label);
        EXPECT_EQ(sliders[0]->rect, (Rect{c.label.x, c.label.y + 20, 200, 30}));
        // The height of 50 covers the label's offset of 20 plus the slider's 30.
        EXPECT_EQ(f.eye.forcePlace, (Rect{c.label.x, c.label.y, 300, 50}));
        for (const auto* b : gui.all(GuiRecorder::Kind::Button)) EXPECT_FALSE(b->rect.overlaps(sliders[0]->rect));
        f.w.setGui(nullptr);
    }
}
