/*
 * Drives the script panel: its two top buttons, the list of script records and the controls each
 * record shows. ScriptFixture opens the list, add() appends a record, and the first toolbar then
 * chooses its condition and the second its action. The record holds the typed texts, which Find
 * and OK turn into the values the tests read. A choice is taken in one pass and its controls are
 * looked up after another, which is why frame() is often called twice.
 */
#include "tests/editor/editor_fixture.h"

using namespace edtest;
using host::Rect;
using editor::ScriptNet;

namespace {

// The index among the pass's buttons of the k-th (from 0) whose text is `text`.
int nthButton(const host::GuiRecorder& g, const std::string& text, int k = 0) {
    int i = 0;
    for (auto* c : g.all(Kind::Button)) {
        // k is lowered only on a matching text, because && skips its right side otherwise. The
        // returned index still counts every button, as the recorder's pressNth needs.
        if (c->text == text && k-- == 0) return i;
        ++i;
    }
    return -1;
}

struct ScriptFixture : EditorFixture {
    ScriptFixture() { press("Edit Script"); }
    ScriptNet& add() {
        press("Add Script");
        // One more pass, so that the new record's controls are there when the caller looks for
        // them.
        frame();
        return scr.ListScript.back();
    }
    // Runs the pass itself, so the effect can be checked on return. A failed ASSERT leaves just
    // this helper, and the test goes on.
    void pressNth(const std::string& text, int k = 0) {
        int i = nthButton(gui, text, k);
        ASSERT_GE(i, 0) << text;
        gui.pressNth(Kind::Button, i);
        frame();
    }
    std::vector<std::string> fields() const {
        std::vector<std::string> out;
        for (auto* c : gui.all(Kind::TextField)) out.push_back(c->text);
        return out;
    }
};

TEST(ScriptPanel, TopButtonsShowTheListAndSwitchTheRunner) {
    EditorFixture f;
    EXPECT_EQ(f.find(Kind::Button, "Edit Script")->rect, (Rect{500, 10, 80, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Script: on")->rect, (Rect{581, 10, 80, 20}));
    EXPECT_FALSE(f.has(Kind::Button, "Add Script"));

    // The runner switch works with the list hidden.
    f.press("Script: on");
    EXPECT_FALSE(f.scr.ScriptOnOff);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Button, "Script: off"));

    f.press("Edit Script");
    f.frame();
    bool area = false;
    for (auto* c : f.gui.all(Kind::Area))
        if (c->rect == Rect{500, 35, 200, 480} && c->text == "box") area = true;
    EXPECT_TRUE(area);
    auto buttons = f.gui.all(Kind::Button);
    EXPECT_EQ(buttons.back()->text, "Add Script");
    EXPECT_TRUE(f.gui.all(Kind::Toolbar).empty());
    f.press("Edit Script");
    f.frame();
    EXPECT_FALSE(f.has(Kind::Button, "Add Script"));
}

TEST(ScriptPanel, ANewRecordShowsBothToolbarsUntilAKindIsChosen) {
    ScriptFixture f;
    ScriptNet& s = f.add();
    auto bars = f.gui.all(Kind::Toolbar);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->items, (std::vector<std::string>{"0", "N", "%", "!"}));
    EXPECT_EQ(bars[1]->items, (std::vector<std::string>{"0", "N", "M", "P"}));
    EXPECT_EQ(bars[0]->value, 0);
    EXPECT_TRUE(f.has(Kind::Button, "X"));

    // Item 2 of the second toolbar is "M"; its index is stored as TypeAct, where 0 means no kind
    // chosen yet.
    f.gui.choose(Kind::Toolbar, 1, 2);
    f.frame();
    EXPECT_EQ(s.TypeAct, 2);
    f.frame();
    bars = f.gui.all(Kind::Toolbar);
    ASSERT_EQ(bars.size(), 1u);  // the chosen kind cannot be changed again
    EXPECT_EQ(bars[0]->items[1], "N");
}

TEST(ScriptPanel, ActivityLevelTogglesItsComparisonAndParsesItsLimit) {
    ScriptFixture f;
    ScriptNet& s = f.add();
    f.gui.choose(Kind::Toolbar, 0, 2);
    f.frame();
    f.frame();
    EXPECT_EQ(f.labelsFrom("Activity Level"),
              (std::vector<std::string>{"Activity Level", "Area null", "Total (0)"}));
    f.press(">");
    EXPECT_FALSE(s.controller);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Button, "<"));

    f.gui.type(0, "3,5");
    f.frame();
    f.press("OK");
    EXPECT_EQ(s.threshold, 0);  // not a number here
    f.gui.type(0, "3.5");
    f.frame();
    f.press("OK");
    EXPECT_EQ(s.threshold, 3.5f);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "Total (3.5)"));
}

TEST(ScriptPanel, NoveltyOkWritesTheTimeBeforeTheLimit) {
    ScriptFixture f;
    ScriptNet& s = f.add();
    f.gui.choose(Kind::Toolbar, 0, 3);
    f.frame();
    f.frame();
    EXPECT_TRUE(f.has(Kind::Button, "Hunger (0)"));
    EXPECT_TRUE(f.has(Kind::Label, "Time (0)"));
    // The limit's field comes first, then the time's. The time is typed into IndexANeiron, which
    // takes a neuron's number when the kind is "N".
    EXPECT_EQ(f.fields(), (std::vector<std::string>{"", "1"}));

    // An empty limit: the time is written all the same.
    f.press("OK");
    EXPECT_EQ(s.delay, 1);
    EXPECT_EQ(s.delayStep, 1);
    EXPECT_EQ(s.threshold, 0);

    // A time that does not parse stops before the limit.
    s.IndexANeiron = "soon";
    s.thresholdString = "20";
    f.press("OK");
    EXPECT_EQ(s.threshold, 0);
    s.IndexANeiron = "0.5";
    f.press("OK");
    EXPECT_EQ(s.delay, 0.5f);
    EXPECT_EQ(s.threshold, 20);

    f.press("Hunger (20)");
    EXPECT_FALSE(s.hunger);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Button, "New (20)"));
    // The time belongs to Hunger alone: after the switch its row and field go, and the limit's
    // field stays.
    EXPECT_FALSE(f.has(Kind::Label, "Time (0.5)"));
    EXPECT_EQ(f.fields(), (std::vector<std::string>{"20"}));
}

TEST(ScriptPanel, FindTakesTheNeuronNamedByTheTextAsTyped) {
    ScriptFixture f;
    for (int i = 0; i < 3; ++i) f.neuron({static_cast<float>(10 * i), 30, 0});
    ScriptNet& s = f.add();
    f.gui.choose(Kind::Toolbar, 0, 1);
    f.gui.choose(Kind::Toolbar, 1, 1);
    f.frame();
    f.frame();
    EXPECT_EQ(f.labelsFrom("Activate Neuron"),
              (std::vector<std::string>{"Activate Neuron", "neuron null", "index neuron:", "Activated Neuron",
                                        "neuron null", "index neuron:"}));
    f.gui.type(0, "3");
    // The name is "Neiron" plus the text unchanged, so " 2" asks for "Neiron 2" and finds nothing
    // although neuron 2 exists.
    f.gui.type(1, " 2");
    f.frame();
    f.pressNth("Find", 0);
    f.pressNth("Find", 1);
    EXPECT_EQ(s.ANeiron.get(), f.w.find("Neiron3"));
    EXPECT_FALSE(s.ActNeiron);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "Neiron3"));

    s.IndexANeiron = "9";
    f.pressNth("Find", 0);
    // A failed search clears the earlier result instead of keeping Neiron3.
    EXPECT_FALSE(s.ANeiron);
}

TEST(ScriptPanel, SelectedAreaTakesTheAreaPanelsSelection) {
    ScriptFixture f;
    Object& named = f.boxArea({30, 30, 0}, {5, 5, 5}, "Cortex");
    ScriptNet& s = f.add();
    f.gui.choose(Kind::Toolbar, 0, 2);
    f.gui.choose(Kind::Toolbar, 1, 2);
    f.frame();
    f.frame();
    f.pressNth("selected Area", 0);
    // Nothing is selected in the area panel yet, so the button leaves the record without an area.
    EXPECT_FALSE(s.AArea);
    f.press("Global Area");
    f.pressNth("selected Area", 0);
    EXPECT_EQ(s.AArea.get(), &f.global);
    f.press("1 - Cortex");
    f.pressNth("selected Area", 1);
    // The record keeps what was selected at each press, so the condition stays on the global area
    // while the action takes the box.
    EXPECT_EQ(s.ActArea.get(), &named);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "Global Area"));
    EXPECT_TRUE(f.has(Kind::Label, "Cortex"));
    EXPECT_TRUE(f.has(Kind::Label, "Module (0)"));
    s.ActModString = "-0.5";
    // The condition's OK comes first, so the action's is number 1.
    f.pressNth("OK", 1);
    EXPECT_EQ(s.ActMod, -0.5f);
}

TEST(ScriptPanel, PlasticityActionTakesItsValueFromTheScrollbarAndItsTimeFromOk) {
    ScriptFixture f;
    ScriptNet& s = f.add();
    f.gui.choose(Kind::Toolbar, 1, 3);
    f.frame();
    // The scrollbar writes ActMod directly, without OK. ActModString, which feeds ActMod for the
    // area action above, holds the time here and goes to TimeMod.
    f.gui.slide(Kind::HScrollbar, 0, 0.5f);
    f.frame();
    EXPECT_EQ(s.ActMod, 0.5f);
    f.frame();
    EXPECT_EQ(f.labelsFrom("Plasticity"),
              (std::vector<std::string>{"Plasticity", "Area null", "Plastic (0.50)", "Time (0)"}));
    s.ActModString = "2";
    f.press("OK");
    EXPECT_EQ(s.TimeMod, 2);
    EXPECT_EQ(s.ActMod, 0.5f);
}

TEST(ScriptPanel, EachRecordSitsInItsOwnBoxWithItsXAfterIt) {
    ScriptFixture f;
    for (int i = 0; i < 3; ++i) f.add();
    // Box, its controls, its "X"; then the next box.
    std::string order;
    for (const auto& c : f.gui.controls()) {
        // Boxes not placed by the layout are left out, so that they cannot disturb the order.
        if (c.kind == Kind::Box && c.laidOut) order += 'B';
        else if (c.kind == Kind::Button && c.text == "X") order += 'X';
    }
    EXPECT_EQ(order, "BXBXBX");
}

TEST(ScriptPanel, XRemovesItsRecordAtTheEndOfThePass) {
    ScriptFixture f;
    // The thresholds 1, 2 and 3 mark the records, so the checks show which one was removed.
    for (int i = 1; i <= 3; ++i) f.add().threshold = static_cast<float>(i);
    f.pressNth("X", 1);
    ASSERT_EQ(f.scr.ListScript.size(), 2u);
    EXPECT_EQ(f.scr.ListScript.front().threshold, 1);
    EXPECT_EQ(f.scr.ListScript.back().threshold, 3);
    // The pending removal must be cleared, or a later pass would act on a record that is gone.
    EXPECT_EQ(f.scr.DeleteList, nullptr);
    f.add();
    EXPECT_EQ(f.scr.ListScript.size(), 3u);
}

}  // namespace
