// The undo history itself: what an undo leaves alone, steps that can no longer be undone, the
// number of steps kept, one step per drag, the editor's keys, messages and marks.
#include "editor/history/history.h"
#include "host/platform/status_messages.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;

namespace {

// Adds the undo service, the status messages and keyboard input to the editor's workspace. The
// helpers work through keys, clicks and the recorder, so a test takes the same path into the
// history as a person does; some tests call the history directly instead.
struct HistoryFixture : EditorFixture {
    editor::History& history() { return w.service<editor::History>(); }
    std::string message() { return w.service<host::StatusMessages>().latest().text; }
    // The keys are held together for one frame and released for another, so a second call with the
    // same keys counts as a new press.
    void keys(std::initializer_list<const char*> held) {
        for (const char* k : held) in.keyDown(k);
        frame();
        for (const char* k : held) in.keyUp(k);
        frame();
    }
    // The neuron's type chosen in the panel, as a person does.
    void chooseType(Object& n, int type) {
        // The click selects the neuron and brings up its panel, whose first selection grid is the
        // type. If the neuron could not be clicked, the choice would go to another grid or to
        // none.
        click(n);
        gui.choose(Kind::SelectionGrid, 0, type);
        frame();
    }
    void undo() { keys({"LeftCtrl", "Z"}); }
    void redo() { keys({"RightCtrl", "Y"}); }
    // A press of the primary button away from every control and neuron (a new drag).
    void newPress() {
        // No frame follows the release, so the caller's next frame is the first to see the button
        // up.
        in.mouseMove({700, 600});
        in.mouseButton(0, true);
        frame();
        in.mouseButton(0, false);
    }
};

}  // namespace

TEST(History, UndoLeavesAloneWhatTheRunningNetChangedSince) {
    HistoryFixture f;
    Object& a = f.neuron({0, 0, 0}, 2);
    Object& b = f.neuron({10, 0, 0}, 0);
    f.synapse(a, b, 1);
    f.click(a);
    f.ms.thresholdTopString = "4";
    f.ms.FocusNeironString = "30";
    f.press("OK");
    f.click(a);
    f.click(b);
    f.ms.StringWindows = "3";
    f.frame();
    // The synapse window's "OK" is the second of its name in the pass.
    int ok = 0, i = 0;
    // pressNth counts every button of the pass, so i advances for each one, and the window number
    // singles out the synapse window's "OK" from the panel's.
    for (auto* c : f.gui.all(Kind::Button)) {
        if (c->text == "OK" && c->window == 0) ok = i;
        ++i;
    }
    f.gui.pressNth(Kind::Button, ok);
    f.frame();
    auto& n = f.neuronOf(a);
    auto& s = f.synapseOf(*n.hitSinaps[0]);
    ASSERT_EQ(s.Force, 3);
    // Learning and focus dynamics move what the user set.
    s.Force = 3.5f;
    n.FocusNeiron = 44;
    f.undo();
    EXPECT_EQ(s.Force, 3.5f) << "the force learning reached stays";
    // One step holds both fields of the panel's "OK" but is judged field by field: the threshold
    // is still the 4 that was written and returns to 1, while the focus has moved from 30 to 44
    // and stays.
    f.undo();
    EXPECT_EQ(n.thresholdTop, 1) << "the user's change is reversed";
    EXPECT_EQ(n.FocusNeiron, 44) << "the focus the net reached stays";
}

TEST(History, AStepWhoseObjectIsGoneIsSkippedWithAMessage) {
    HistoryFixture f;
    Object& n = f.neuron({0, 0, 0});
    f.chooseType(n, 1);
    f.press("Edit Area");
    f.press("Add Area");
    ASSERT_EQ(f.ma.hitArea.size(), 1u);
    // Gone without the editor: nothing can bring it back.
    f.w.destroy(f.ma.hitArea[0].get());
    // The list is emptied by hand because the area was destroyed behind the manager's back; its
    // entry would refer to an object that is gone.
    f.ma.hitArea.clear();
    f.frame();
    // A single undo has to pass over the area step and go on to the type step below it, or the key
    // press would seem to do nothing.
    f.undo();
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 0) << "the step below it is undone";
    bool skipped = false;
    for (auto& m : f.w.service<host::StatusMessages>().recent())
        if (m.text.find("skipped \"Add area") != std::string::npos) skipped = true;
    EXPECT_TRUE(skipped);
    EXPECT_NE(f.message().find("Undone: Type of neuron 1"), std::string::npos) << f.message();
    // The skipped step must not turn up as a redo either, since its object does not exist.
    EXPECT_FALSE(f.history().canRedo() && f.history().nextRedo().find("area") != std::string::npos);
}

TEST(History, KeepsMoreThanTwoHundredStepsAndANewChangeEndsTheRedos) {
    HistoryFixture f;
    Object& n = f.neuron({0, 0, 0});
    f.click(n);
    for (int i = 0; i < 210; ++i) {
        // The types run 1, 2, 3, 1 and so on, so each choice differs from the one before and makes
        // a step of its own.
        f.gui.choose(Kind::SelectionGrid, 0, 1 + i % 3);
        f.frame();
    }
    ASSERT_EQ(f.history().steps(), 210u);
    for (int i = 0; i < 210; ++i) ASSERT_TRUE(f.history().undo()) << i;
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 0);
    EXPECT_FALSE(f.history().undo());
    f.history().redo();
    // After everything is undone, one redo replays the oldest step, from type 0 to type 1.
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 1);
    // Type 3 differs from the current 1, so this is a real change, made while 209 steps were still
    // waiting to be redone.
    f.chooseType(n, 3);
    EXPECT_FALSE(f.history().canRedo());
}

TEST(History, ASliderDraggedInOnePressIsOneStep) {
    HistoryFixture f;
    Object& a = f.boxArea({0, 0, 0}, {10, 10, 10}, "One");
    f.press("1 - One");
    // Marks the start of a drag. The three values that follow share this press and merge into one
    // step; the value after the next newPress() makes the second.
    f.newPress();
    for (float v : {0.8f, 0.6f, 0.4f}) {
        f.gui.slide(Kind::HSlider, 0, v);
        f.frame();
    }
    f.newPress();
    f.gui.slide(Kind::HSlider, 0, 0.2f);
    f.frame();
    EXPECT_EQ(f.history().steps(), 2u);
    // Goes back to 0.4, the end of the first drag. The next undo goes to 1, where that drag began,
    // without stopping at 0.6 or 0.8.
    f.history().undo();
    EXPECT_EQ(f.areaOf(a).ColorR, 0.4f);
    EXPECT_EQ(f.ma.SelectR, 0.4f) << "the slider shows the colour undone";
    f.frame();
    EXPECT_EQ(f.areaOf(a).ColorR, 0.4f) << "and does not write the old one back";
    f.history().undo();
    EXPECT_EQ(f.areaOf(a).ColorR, 1);
}

TEST(History, AGizmoDragIsOneStepAndDoesNotMarkTheNetChanged) {
    HistoryFixture f;
    f.press("Edit");
    Object& giz = *f.ms.GizmaNeiron;
    const Vec3 start = giz.position();
    // Grabbed on its X arrow, dragged 9 units along x over three frames, let go.
    f.in.mouseMove(f.px(start + Vec3{3, 0, 0}));
    f.in.mouseButton(0, true);
    f.frame();
    // Makes sure the arrow was really grabbed; otherwise the moves below would drag nothing and
    // the later checks would fail for the wrong reason.
    ASSERT_TRUE(giz.getComponentInChildren<manipulators::GizmaEnterX>()->ActionMouve());
    // Grabbed at 3 and let go at 12, the gizmo moves by 9 units.
    for (float x : {5.0f, 8.0f, 12.0f}) {
        f.in.mouseMove(f.px(start + Vec3{x, 0, 0}));
        f.frame();
    }
    f.in.mouseButton(0, false);
    f.frame();
    f.frame();
    ASSERT_EQ(f.history().steps(), 1u);
    const Vec3 end = giz.position();
    EXPECT_NEAR(end.x - start.x, 9, 0.5f);
    // Moving the gizmo can be undone but changes nothing in the net, so there is nothing new to
    // save.
    EXPECT_FALSE(f.history().modified());
    f.undo();
    EXPECT_EQ(giz.position(), start);
    f.redo();
    EXPECT_EQ(giz.position(), end);

    // The area gizmo's size handle: the size at the press comes back.
    auto& gizma = *f.ma.Gizma->getComponent<manipulators::AreaGizma>();
    auto* handle = gizma.BoxPX->getComponent<manipulators::BoxGizmaX>();
    handle->position0 = gizma.BoxPX->position();
    // The grab is set by hand in place of the pointer. The frame with the flag on sees the drag
    // with its new size, and the frame after the flag is cleared sees it end, which closes the
    // step.
    handle->_ActionMouve = true;
    gizma.ActionX(25);
    f.frame();
    handle->_ActionMouve = false;
    f.frame();
    EXPECT_EQ(gizma.S, 25);
    f.undo();
    EXPECT_EQ(gizma.S, 10);
    // The handle sits at the half extent, so undoing the size from 25 to 10 has to move it back as
    // well.
    EXPECT_EQ(gizma.BoxPX->localPosition().x, 10);
}

TEST(History, TheSavedMarkFollowsUndoAndRedo) {
    HistoryFixture f;
    Object& n = f.neuron({0, 0, 0});
    editor::History& h = f.history();
    EXPECT_FALSE(h.modified());
    f.chooseType(n, 2);
    EXPECT_TRUE(h.modified());
    h.markSaved();
    EXPECT_FALSE(h.modified());
    h.undo();
    EXPECT_TRUE(h.modified());
    h.redo();
    EXPECT_FALSE(h.modified());
    h.undo();
    // The history again holds one step, as it did when it was saved, but a different one.
    // Comparing step counts alone would call this state saved.
    f.chooseType(n, 1);
    EXPECT_TRUE(h.modified()) << "the saved state can no longer be reached";
}

TEST(EditorKeys, EscapeEndsTheInnermostModeAndDeleteDeletesTheSelectedNeuron) {
    HistoryFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    f.synapse(a, b, 1);
    f.click(a);
    f.click(b);
    f.press("Edit");
    ASSERT_TRUE(f.ms.WindowS);
    // Set directly so that four modes are open at once: the synapse window, adding synapses,
    // adding neurons and the selection. Each Escape below must end just one, in that order.
    f.ms.AddSinapsBool = true;
    f.keys({"Escape"});
    EXPECT_FALSE(f.ms.WindowS);
    EXPECT_TRUE(f.ms.AddSinapsBool);
    f.keys({"Escape"});
    EXPECT_FALSE(f.ms.AddSinapsBool);
    EXPECT_TRUE(f.ms.AddNeironBool);
    f.keys({"Escape"});
    EXPECT_FALSE(f.ms.AddNeironBool);
    EXPECT_FALSE(f.ms.GizmaNeiron->activeSelf());
    EXPECT_EQ(f.ms.Selektor(), &a);
    f.keys({"Escape"});
    EXPECT_EQ(f.ms.Selektor(), nullptr);

    // Delete takes the selected neuron; with Ctrl held it is no key of the editor's.
    f.click(b);
    f.keys({"LeftCtrl", "Delete"});
    EXPECT_TRUE(f.w.find("Neiron2"));
    f.keys({"Delete"});
    EXPECT_FALSE(f.w.find("Neiron2"));
    f.undo();
    EXPECT_TRUE(f.w.find("Neiron2"));
    // The neuron brought back is looked up by name, because the object b referred to was deleted.
    EXPECT_EQ(f.ms.Selektor(), f.w.find("Neiron2")) << "the neuron brought back is shown";
}

TEST(EditorKeys, KeysTypedIntoATextFieldAreNoShortcuts) {
    HistoryFixture f;
    Object& n = f.neuron({0, 0, 0});
    f.chooseType(n, 2);
    f.gui.focusTextField(true);
    // Ctrl+Z and then Delete, both while a text field has the focus: neither the type nor the
    // neuron may change.
    f.undo();
    f.keys({"Delete"});
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 2);
    EXPECT_TRUE(f.w.find("Neiron1"));
    f.gui.focusTextField(false);
    // The same keys work once the focus is gone, which shows that the focus alone held them back.
    f.undo();
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 0);
}

TEST(PanelFeedback, ATextThatDoesNotParseIsNamedAndStaysMarkedUntilEdited) {
    HistoryFixture f;
    Object& n = f.neuron({0, 0, 0});
    f.click(n);
    // Fields are applied from the top down until one fails to parse. This one lies above the
    // faulty threshold, so its 2 is kept although the press as a whole was reported as failed.
    f.ms.DampferAdderString = "2";
    f.ms.thresholdTopString = "x1";
    f.press("OK");
    EXPECT_EQ(f.message(), "Neuron 1 OK: \"Upper threshold\" is not a number (\"x1\"): the 2 fields above it were "
                           "applied; it, the 18 below it and the three switches were not");
    EXPECT_EQ(f.neuronOf(n).DampferAdder, 2);
    auto marked = [&] {
        std::vector<std::string> out;
        for (auto* c : f.gui.all(Kind::TextField))
            if (c->marked) out.push_back(c->text);
        return out;
    };
    f.frame();
    EXPECT_EQ(marked(), std::vector<std::string>{"x1"});
    f.ms.thresholdTopString = "x";
    f.frame();
    // The same faulty text again, after one frame with another. The mark must stay off, so it
    // depends on the edit and not on the text being wrong.
    f.ms.thresholdTopString = "x1";
    f.frame();
    EXPECT_TRUE(marked().empty()) << "edited: no longer marked";
}

TEST(Tooltips, EveryButtonAndLetterControlOfTheEditorSaysWhatItDoes) {
    HistoryFixture f;
    Object& a = f.neuron({0, 0, 0}, 2);
    Object& b = f.neuron({10, 0, 0});
    f.synapse(a, b, 1);
    f.boxArea({30, 0, 0}, {10, 10, 10}, "One");
    // One default entry and three with both types set to 3, 2 and 1. The vector stores copies, so
    // changing s afterwards leaves the earlier entries alone.
    f.scr.ListScript.emplace_back();
    editor::ScriptNet s;
    s.TypeActivator = 3;
    s.TypeAct = 3;
    f.scr.ListScript.push_back(s);
    s.TypeActivator = 2;
    s.TypeAct = 2;
    f.scr.ListScript.push_back(s);
    s.TypeActivator = 1;
    s.TypeAct = 1;
    f.scr.ListScript.push_back(s);
    std::vector<std::string> missing;
    auto check = [&](const char* when) {
        for (const auto& c : f.gui.controls()) {
            // Grids and toolbars carry their captions in items, so the report names them by the
            // first item and a button by its text.
            bool letters = c.kind == Kind::SelectionGrid || c.kind == Kind::Toolbar;
            if ((c.kind == Kind::Button || letters) && c.tooltip.empty())
                missing.push_back(std::string(when) + ": " + (letters ? c.items.front() : c.text));
        }
    };
    f.press("Edit Script");
    f.press("Edit");
    f.press("Edit Area");
    f.press("1 - One");
    f.frame();
    // A check sees just the controls of the last pass, so it is repeated in each state that brings
    // up other controls.
    check("modes");
    f.press("<");
    f.click(a);
    f.click(b);
    f.frame();
    check("selected");
    f.press("Global Area");
    f.press("<");
    f.frame();
    check("spikes");
    // Compared once at the end, so a single failure lists every control without a tooltip, with
    // the state it was found in.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
