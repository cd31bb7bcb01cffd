/*
 * Checks that held keys drive what is bound to them: a letter lights and stimulates its neuron,
 * and an eye stimulates the neuron of its cell. The fixture binds both to components that count
 * the ActiveNeiron message, so a count is the number of stimulations. Tests change keys through
 * the input and then advance frames, since a key has no effect until a frame runs. Keyboard focus
 * in a text field and held modifier keys are covered as the cases in which a letter must stay
 * dark.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/render/render.h"
#include "manipulators/view/key_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"

using namespace host;
using manipulators::KeyScript;
using sim::OutScript;

namespace {

struct Stimulated : Behaviour<Stimulated> {
    int count = 0;
    void ActiveNeiron() { ++count; }
    static constexpr auto messages = host::messages(host::on("ActiveNeiron", &Stimulated::ActiveNeiron));
};

// A letter "A" on key A and an eye on F1 with one cell of force 1, each bound to a neuron.
struct KeysFixture {
    World w;
    Input& in = Input::of(w);
    Stimulated& letterNeuron = w.createObject("Neiron1").addComponent<Stimulated>();
    Stimulated& eyeNeuron = w.createObject("Neiron2").addComponent<Stimulated>();
    Object& letterObj = w.createObject("A");
    OutScript& letter = letterObj.addComponent<OutScript>();
    KeysFixture() {
        letterObj.addComponent<SpriteRenderer>();
        letterObj.addComponent<LineRenderer>();
        letterObj.addComponent<KeyScript>().Code = "A";
        letter.NeironTarget = letterNeuron.object().ref();

        Object& eyeObj = w.createObject("Eye");
        auto& eye = eyeObj.addComponent<sim::EyeF1>();
        eye.Code1 = "F1";
        eye.Code2 = "F2";
        eye.Code3 = "F3";
        Object& cell = w.createObject("Cell", &eyeObj);
        auto& c = cell.addComponent<sim::LineNumEye>();
        c._Force = 1;
        c.NeironTarget = eyeNeuron.object().ref();
        eye.EyeBox.push_back(cell.ref());
        // One frame runs before any key is touched, so each test starts from a settled world with
        // both counts at 0.
        w.advance(0.02);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
};

}  // namespace

TEST(KeyScript, HeldKeyLightsAndStimulatesEveryFrameUntilReleased) {
    KeysFixture f;
    f.frames(2);
    EXPECT_FALSE(f.letter.EnableLetter());
    EXPECT_EQ(f.letterNeuron.count, 0);

    f.in.keyDown("A");
    f.frames(3);
    EXPECT_TRUE(f.letter.EnableLetter());
    EXPECT_EQ(f.letterNeuron.count, 3);

    f.in.keyUp("A");
    f.frames(1);
    EXPECT_FALSE(f.letter.EnableLetter());
    f.frames(2);
    EXPECT_EQ(f.letterNeuron.count, 3);
}

TEST(KeyScript, OtherWritesOfTheLetterAreOverwrittenNextFrame) {
    KeysFixture f;
    // The key script writes the lit state from its key in every frame, so a value set from
    // elsewhere lasts until the next frame at most.
    f.letter._EnableLetter = true;
    f.frames(1);
    EXPECT_FALSE(f.letter.EnableLetter());
}

TEST(KeyFocus, KeysTypedIntoAGuiTextFieldReachNeitherLettersNorTheEye) {
    KeysFixture f;
    GuiRecorder gui;
    f.w.setGui(&gui);
    gui.focusTextField(true);
    f.in.keyDown("A");
    f.in.keyDown("F1");
    f.in.keyDown("F2");
    f.frames(3);
    // The keys go up while the field still has the focus, so none is left held when the focus is
    // given back below.
    f.in.keyUp("A");
    f.in.keyUp("F1");
    f.in.keyUp("F2");
    f.frames(2);
    EXPECT_FALSE(f.letter.EnableLetter());
    EXPECT_EQ(f.letterNeuron.count, 0);
    EXPECT_EQ(f.eyeNeuron.count, 0);
    EXPECT_FALSE(f.w.find("Eye")->getComponent<sim::EyeF1>()->RepetBool());

    // Once the field lets go of the keyboard, the same keys work again.
    gui.focusTextField(false);
    f.in.keyDown("A");
    f.in.keyDown("F1");
    f.frames(1);
    EXPECT_TRUE(f.letter.EnableLetter());
    EXPECT_EQ(f.letterNeuron.count, 1);
    EXPECT_EQ(f.eyeNeuron.count, 1);
    // The recorder is declared after the fixture and so is destroyed before it. The world has to
    // let go of the pointer first.
    f.w.setGui(nullptr);
}

TEST(KeyScript, WithCtrlOrAltHeldALetterIsAShortcutAndStimulatesNothing) {
    struct Case {
        const char* modifier;
        bool lights;
    };
    for (const Case& c : {Case{"LeftCtrl", false}, Case{"RightCtrl", false}, Case{"LeftAlt", false},
                          Case{"LeftShift", true}}) {
        KeysFixture f;
        f.in.keyDown(c.modifier);
        f.in.keyDown("A");
        f.frames(2);
        EXPECT_EQ(f.letter.EnableLetter(), c.lights) << c.modifier;
        // Two frames with the key held give two stimulations under Shift, which is no shortcut,
        // and none under Ctrl or Alt.
        EXPECT_EQ(f.letterNeuron.count, c.lights ? 2 : 0) << c.modifier;
        // Released modifier, key still held: the letter is a letter again.
        f.in.keyUp(c.modifier);
        f.frames(1);
        EXPECT_TRUE(f.letter.EnableLetter()) << c.modifier;
    }
}
