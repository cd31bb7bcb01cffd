/*
 * Checks what a mouse press selects in the editor and what the selection then changes: tags, the
 * marker, line colours, panel texts and the synapse window. Each test builds its own
 * EditorFixture, places neurons, letters or eyes, clicks on them and reads the result from f.ms
 * and from the objects. Pointer positions count y from the bottom of a 1280 by 720 screen, while
 * GUI rectangles count it from the top, so a pointer at y becomes 720 - y in a rectangle. An open
 * synapse window blocks picking, so tests that go on clicking have to close it first.
 */
#include <algorithm>
#include <cmath>

#include "tests/editor/editor_fixture.h"

using namespace edtest;

namespace {

TEST(Selection, ClickingANeuronSelectsItAndPreparesThePanel) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0}, 2);
    Object& b = f.neuron({10, 0, 0});
    f.synapse(a, b, 1.5f);
    // Switched on beforehand so that the check below shows the click itself turning it off.
    f.ma.BlokVisible = true;
    f.click(a);

    EXPECT_EQ(f.ms.Selektor(), &a);
    // Selecting a neuron also retags the targets of its synapses; later clicks on them are taken
    // as clicks on the synapse.
    EXPECT_EQ(b.tag(), "SelectSinaps");
    EXPECT_TRUE(f.neuronOf(a).directionLine()->visible);
    Object* marker = f.ms.SelP.get();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->position(), a.position());
    EXPECT_FALSE(f.ma.BlokVisible);
    EXPECT_EQ(f.ms.selGridInt, 2);
    // Texts in the general form, from the template's values.
    EXPECT_EQ(f.ms.MaxAdderString, "30");
    EXPECT_EQ(f.ms.AnswerTimeString, "0.05");
    EXPECT_EQ(f.ms.DempferBonusThresholdString, "0.005");
    EXPECT_EQ(f.ms.LimitRecurrenceString, "2");
    EXPECT_EQ(f.ms.thresholdDownString, "-5");
    EXPECT_EQ(f.ms.StepPlasticityString, "0.01");
    EXPECT_TRUE(f.ms.FocusDinamicSetting);
    EXPECT_FALSE(f.ms.PlasticityDinamicSetting);
    EXPECT_TRUE(f.ms.NewNeironDinamicSetting);
}

// Both limits belong to the blocked side: y 25 or 225 and x 200 do not pick, one pixel further
// does. The left column only blocks while a neuron is selected.
TEST(Selection, TheBottomBandAndTheLeftColumnDoNotPick) {
    struct Case {
        const char* what;
        Vec2 press;
        bool bandOn;      // the spike-pattern view switched on
        bool selectFirst; // a neuron elsewhere is selected before the press
        bool picks;
    };
    const Case cases[] = {
        {"in the 25-pixel band", {640, 25}, false, false, false},
        {"just above it", {640, 26}, false, false, true},
        {"in the 225-pixel band", {640, 225}, true, false, false},
        {"just above the wide band", {640, 226}, true, false, true},
        {"left column, nothing selected", {150, 300}, false, false, true},
        {"left column at x 200, a neuron selected", {200, 300}, false, true, false},
        {"just right of it", {201, 300}, false, true, true},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no selection or view setting carries over from the one
        // before.
        EditorFixture f;
        Object& other = f.neuron({20, 20, 0});
        // Placed exactly under the press, so a missing pick can only come from the blocked zone.
        Object& n = f.neuron(f.worldAt(c.press));
        if (c.selectFirst) f.click(other);
        // Set after the first click, because selecting a neuron switches this view off.
        f.ma.BlokVisible = c.bandOn;
        f.clickPx(c.press);
        // A blocked press is ignored and does not count as a click on empty space, so an earlier
        // selection stays.
        Object* want = c.picks ? &n : (c.selectFirst ? &other : nullptr);
        EXPECT_EQ(f.ms.Selektor(), want) << c.what;
    }
}

TEST(Selection, APressOnAGuiControlIsNotAPick) {
    EditorFixture f;
    // A neuron behind the "Edit Script" button (500, 10, 80, 20) and one behind nothing.
    Object& behind = f.neuron(f.worldAt({540, 700}));
    Object& free = f.neuron(f.worldAt({540, 600}));
    // In GUI coordinates this is y 720 - 700 = 20, inside the button's rows 10 to 30. The press at
    // 600 maps to 120, well below it.
    f.clickPx({540, 700});
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    f.clickPx({540, 600});
    EXPECT_EQ(f.ms.Selektor(), &free);

    // A press on a control keeps the selection too.
    f.press("Edit Script");
    f.clickPx({620, 700});  // "Script: on"
    EXPECT_EQ(f.ms.Selektor(), &free);
    // The script list's empty part is no control: a press there picks the neuron behind it.
    auto areas = f.gui.all(Kind::Area);
    // Makes sure the next press really lands inside the list's area. Without this the pick could
    // succeed just because the list was somewhere else.
    ASSERT_TRUE(std::any_of(areas.begin(), areas.end(), [](auto* a) {
        return a->rect.x == 500 && a->rect.contains({540, 720 - 400});
    }));
    Object& under = f.neuron(f.worldAt({540, 400}));
    f.clickPx({540, 400});
    EXPECT_EQ(f.ms.Selektor(), &under);
    f.clickPx({800, 100});  // empty space outside every control still deselects
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    (void)behind;
}

TEST(Selection, ClickingEmptySpaceClearsEverySelection) {
    EditorFixture f;
    auto eye = f.eye({-20, 10, 0}, 0.3f);
    Object& l = f.letter({-20, -10, 0});
    // Selected through the eye itself, so a letter and a receptor are both selected before the
    // click on empty space.
    eye.eye->getComponent<sim::EyeF1>()->SelectReceptor(eye.cell);
    f.click(l);
    ASSERT_EQ(f.ms.SelektorLetterOut(), &l);
    f.clickEmpty();
    EXPECT_EQ(f.ms.SelektorLetterOut(), nullptr);
    EXPECT_FALSE(f.ms.SelectLetterOut);
    EXPECT_EQ(eye.eye->getComponent<sim::EyeF1>()->SelectReceptor(), nullptr);
    // White is the letter's unselected colour; a selected one is red.
    EXPECT_EQ(l.child(0)->getComponent<host::TextMesh>()->color, (Color{1, 1, 1, 1}));

    Object& n = f.neuron({0, 0, 0});
    f.click(n);
    ASSERT_EQ(f.ms.Selektor(), &n);
    f.clickEmpty();
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    EXPECT_FALSE(f.ms.SelP->activeSelf());
    EXPECT_FALSE(f.neuronOf(n).directionLine()->visible);
}

TEST(Selection, ASelectedLetterIsBoundToTheNextClickedNeuron) {
    EditorFixture f;
    Object& n = f.neuron({10, 0, 0});
    Object& other = f.neuron({0, 10, 0});
    // Gives the letter click a neuron selection to end.
    f.click(other);
    Object& l = f.letter({-20, 0, 0});
    f.click(l);
    EXPECT_EQ(l.child(0)->getComponent<host::TextMesh>()->color, (Color{0.8f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(f.ms.SelectLetterOut);
    EXPECT_EQ(f.ms.Selektor(), nullptr);  // selecting a letter ends the neuron selection

    f.click(n);
    EXPECT_EQ(l.getComponent<sim::OutScript>()->NeironTarget.get(), &n);
    // Point 1 of the letter's line is the end at the neuron, so it shows whether the line follows
    // the new target.
    EXPECT_EQ(l.getComponent<host::LineRenderer>()->positions[1], n.position());  // "Start" redrew it
    EXPECT_EQ(l.child(0)->getComponent<host::TextMesh>()->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(f.ms.SelectLetterOut);
    EXPECT_EQ(f.ms.Selektor(), nullptr);
}

TEST(Selection, AnEyeCellInEditModeIsMarkedAndBound) {
    EditorFixture f;
    Object& n = f.neuron({10, 0, 0});
    auto eye = f.eye({-20, 0, 0}, 0.3f);
    f.frame();
    f.click(*eye.cell);
    // An eye cell is held in the same place as a selected letter, so the next neuron click binds
    // it in the same way.
    ASSERT_EQ(f.ms.SelektorLetterOut(), eye.cell);
    EXPECT_EQ(eye.cell->getComponent<host::SpriteRenderer>()->color, (Color{0.8f, 0.2f, 0.2f, 1}));
    f.click(n);
    EXPECT_EQ(eye.cell->getComponent<sim::LineNumEye>()->NeironTarget.get(), &n);
    // "SelectOff" gives it back its colour from its force.
    Color c = eye.cell->getComponent<host::SpriteRenderer>()->color;
    // The alpha runs from 0.15 at force 0 to 1 at force 1; a force of 0.3 gives 0.15 + 0.255 =
    // 0.405.
    EXPECT_NEAR(c.a, 0.15f + 0.85f * 0.3f, 1e-5f);
    EXPECT_EQ(c.r, 1);
}

TEST(Selection, SynapseAddingModeMakesOneSynapseAndEnds) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    Object& c = f.neuron({-10, 0, 0});
    // An existing synapse to c, used at the end to show that no second one is made to the same
    // target.
    f.synapse(a, c, 2);
    f.click(a);
    f.press("Add synapse");
    EXPECT_TRUE(f.ms.AddSinapsBool);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "Select neuron on target synapse.."));
    EXPECT_FALSE(f.has(Kind::Button, "Add synapse"));

    f.click(a);  // the selected neuron itself: nothing
    EXPECT_TRUE(f.ms.AddSinapsBool);
    EXPECT_EQ(f.neuronOf(a).hitSinaps.size(), 1u);

    f.click(b);
    // A reference to the neuron's own list, so the size check after the later click on c sees its
    // current state.
    auto& list = f.neuronOf(a).hitSinaps;
    ASSERT_EQ(list.size(), 2u);
    Object* s = list[1].get();
    EXPECT_EQ(f.synapseOf(*s).NeironTarget().get(), &b);
    // A new synapse starts without force; it has an effect only once the user sets one.
    EXPECT_EQ(f.synapseOf(*s).Force(), 0);
    EXPECT_EQ(s->parent(), &a);
    EXPECT_FALSE(f.ms.AddSinapsBool);
    EXPECT_EQ(b.tag(), "Neiron");  // until a is selected again
    EXPECT_EQ(f.ms.Selektor(), &a);

    // A click on a neuron it already reaches opens that synapse's window instead.
    f.press("Add synapse");
    f.click(c);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(f.ms.WindowS);
    EXPECT_EQ(f.ms.SinapsEdit.get(), list[0].get());
}

TEST(Selection, ATargetClickOpensTheSynapseWindowBesideThePointer) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 5, 0});
    Object& s = f.synapse(a, b, 2.5f, 2);
    f.click(a);
    Vec2 p = f.px(b.position());
    f.clickPx(p);
    EXPECT_TRUE(f.ms.WindowS);
    EXPECT_EQ(f.ms.SinapsEdit.get(), &s);
    EXPECT_EQ(f.ms.StringWindows, "2.5");
    EXPECT_EQ(f.ms.selSinapsInt, 2);
    // The window opens 5 pixels right of the pointer, with its top 25 pixels above it. Subtracting
    // 25 moves up because GUI rows count downwards.
    EXPECT_EQ(f.ms.WindowsRect, (host::Rect{p.x + 5, 720 - p.y - 25, 205, 55}));

    // While it is open nothing is picked.
    f.clickEmpty();
    EXPECT_EQ(f.ms.Selektor(), &a);
}

TEST(Selection, TheSynapseWindowOpensWhereItCoversNoControl) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    // Targets just below the area strip and the script buttons, and just left of the right
    // column: beside the pointer the window would cover them.
    for (Vec2 at : {Vec2{470, 690}, Vec2{1000, 680}}) {
        SCOPED_TRACE(at.x);
        Object& b = f.neuron(f.worldAt(at));
        f.synapse(a, b, 1);
        f.click(a);
        f.press("Edit Area");  // its strip too
        f.frame();
        f.clickPx(at);
        ASSERT_TRUE(f.ms.WindowS);
        const host::Rect r = f.ms.WindowsRect;
        const host::Rect beside{at.x + 5, 720 - at.y - 25, 205, 55};
        // Bounds the shift, so that avoiding the controls cannot send the window far from the
        // neuron it belongs to.
        EXPECT_LT(std::hypot(r.x - beside.x, r.y - beside.y), 80) << "near where it would have been";
        for (const auto& c : f.gui.controls()) {
            // Leaves out the window and what is drawn in one, as these would always overlap it,
            // and also labels and laid out entries.
            if (c.window >= 0 || c.kind == Kind::Window || c.kind == Kind::Label || c.laidOut) continue;
            EXPECT_FALSE(c.rect.overlaps(r)) << c.text << " at " << c.rect.x << ", " << c.rect.y;
        }
        // Closed by hand, since the next round's click on a would be ignored while it is open.
        f.ms.WindowS = false;
        f.press("End");
    }
}

TEST(Selection, TheSynapseWindowMovesOffControlsThatShowUnderItUntilTheUserDragsIt) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron(f.worldAt({600, 250}));
    f.synapse(a, b, 1);
    f.press("Global Area");
    f.click(a);
    f.clickPx({600, 250});
    ASSERT_TRUE(f.ms.WindowS);
    const host::Rect opened = f.ms.WindowsRect;
    EXPECT_EQ(opened, (host::Rect{605, 720 - 250 - 25, 205, 55}));
    // The spike-pattern view, reopened, shows under it: the window moves off the view.
    f.press("<");
    f.frame();
    const auto* view = f.gui.all(Kind::Area).back();
    ASSERT_EQ(view->rect.y, 720 - 200);
    EXPECT_FALSE(f.ms.WindowsRect.overlaps(view->rect));
    // The window first ends at 445 + 55 = 500, above the view's top at 520, so the selection grid
    // is checked as well as the view.
    EXPECT_FALSE(f.ms.WindowsRect.overlaps(f.gui.all(Kind::SelectionGrid).back()->rect));
    // Where the user drags it, it stays.
    const host::Rect there{400, 600, 205, 55};
    f.gui.dragWindow(0, there);
    f.frame();
    f.frame();
    EXPECT_EQ(f.ms.WindowsRect, there);
}

TEST(Selection, TheSynapseWindowOpensWhollyOnTheScreen) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    for (host::Vec3 at : {host::Vec3{58, 0, 0}, host::Vec3{11, 38.5f, 0}}) {
        SCOPED_TRACE(at.x);
        Object& b = f.neuron(at);
        f.synapse(a, b, 1);
        f.click(a);
        Vec2 p = f.px(b.position());
        // Guards the test's own setup. Beyond x 1075 the plain place would pass the right edge,
        // and above y 695 its top would be negative.
        ASSERT_TRUE(p.x > 1280 - 205 || p.y > 720 - 25) << p.x << " " << p.y;  // near an edge
        f.clickPx(p);
        ASSERT_TRUE(f.ms.WindowS);
        const host::Rect r = f.ms.WindowsRect;
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 1280);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, 720);
        f.ms.WindowS = false;
    }
}

TEST(Selection, SelectingAnotherNeuronResetsTheFirstOnesSynapses) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 10, 0});
    Object& only = f.neuron({10, 0, 0});
    Object& shared = f.neuron({-10, 0, 0});
    Object& sa = f.synapse(a, only);
    f.synapse(a, shared);
    f.synapse(b, shared);
    f.click(a);
    // Press on b and look at a's synapse in that frame, before its own pulse step recolours it.
    f.in.mouseMove(f.px(b.position()));
    f.in.mouseButton(0, true);
    f.frame();
    EXPECT_EQ(f.ms.Selektor(), &b);
    EXPECT_EQ(only.tag(), "Neiron");
    // Both neurons reach this one. The old targets must be reset before the new ones are tagged,
    // or it would end up as "Neiron".
    EXPECT_EQ(shared.tag(), "SelectSinaps");
    EXPECT_FALSE(f.neuronOf(a).directionLine()->visible);
    const host::LineLook line = sa.getComponent<sim::SinapsScript>()->lineLook();
    EXPECT_EQ(line.startColor, c32(221, 221, 221, 109));
    EXPECT_EQ(line.endColor, c32(221, 221, 221, 109));
    // 0.2 at both ends is the resting width; a selected neuron's synapses widen from 0.3 to 0.4.
    EXPECT_EQ(line.startWidth, 0.2f);
    EXPECT_EQ(line.endWidth, 0.2f);
}

TEST(Selection, TheSelectedNeuronsSynapsesAreHighlightedByType) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object* s[4];
    // Force 0 for all four, so the looks compared below differ by type alone.
    for (int t = 0; t < 4; ++t) s[t] = &f.synapse(a, f.neuron({10.0f + 3 * t, 0, 0}), 0, t);
    f.click(a);
    f.frame();
    const Color want[3] = {c32(255, 255, 0, 109), c32(0, 255, 255, 109), c32(255, 0, 255, 109)};
    for (int t = 0; t < 4; ++t) {
        const host::LineLook line = s[t]->getComponent<sim::SinapsScript>()->lineLook();
        if (t < 3) {
            EXPECT_EQ(line.startColor, want[t]) << t;
            EXPECT_EQ(line.endColor, want[t]) << t;
        } else {
            // Type 3 keeps the colours of its own pulse display.
            auto& sy = f.synapseOf(*s[t]);
            // Blue and alpha come from the synapse's current pulse values, so they are read from
            // it instead of being fixed here.
            EXPECT_EQ(line.startColor, c32(221, 221, sy.BStart(), sy.BA()));
        }
        // The widths are checked for type 3 too: it keeps its own colours but is still widened.
        EXPECT_EQ(line.startWidth, 0.3f) << t;
        EXPECT_EQ(line.endWidth, 0.4f) << t;
    }
}

}  // namespace
