/*
 * Drives the area panel through a recorder and checks both the controls it draws and the areas,
 * neurons and gizmo behind them. An input is given to the recorder and a frame lets the editor act
 * on it; where the drawn result matters, a further frame often has to pass before the controls are
 * read. Areas are made through the panel or placed straight into the manager's list by the
 * fixture, whose order gives the numbers on the buttons. A new fixture per test keeps selection,
 * list and gizmo state apart.
 */
#include "manipulators/gizmo/area_gizma.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;
using host::Rect;

namespace {

// Dereferences without a check, so it needs the gizmo object that the fixture's constructor has
// wired into the manager.
manipulators::AreaGizma& gizmaOf(EditorFixture& f) { return *f.ma.Gizma->getComponent<manipulators::AreaGizma>(); }

TEST(AreaPanel, EditAreaShowsTheGizmoAtTheCursorWithTheDefaults) {
    EditorFixture f;
    EXPECT_EQ(f.find(Kind::Button, "Edit Area")->rect, (Rect{350, 10, 80, 20}));
    EXPECT_FALSE(f.has(Kind::Button, "Add Area"));
    f.target.setPosition({3, 4, 5});
    f.press("Edit Area");
    EXPECT_TRUE(f.ma.AddAreaBool);
    EXPECT_TRUE(f.ma.Gizma->activeSelf());
    EXPECT_EQ(f.ma.Gizma->position(), (Vec3{3, 4, 5}));
    // The press has already switched the mode, but the mode's own controls are looked up after one
    // more pass has drawn them.
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "Add Area")->rect, (Rect{350, 10, 80, 20}));
    EXPECT_EQ(f.find(Kind::Button, "End")->rect, (Rect{431, 10, 50, 20}));
    auto* grid = f.gui.all(Kind::SelectionGrid)[0];
    EXPECT_EQ(grid->rect, (Rect{350, 31, 130, 20}));
    EXPECT_EQ(grid->items, (std::vector<std::string>{"Box", "Ball"}));
    EXPECT_EQ(grid->value, 0);
    // The number the next area will get: the list is empty, so it is 1. With one area listed the
    // same label reads "2 -".
    EXPECT_EQ(f.find(Kind::Label, "1 -")->rect, (Rect{330, 52, 20, 22}));
    auto* name = f.gui.all(Kind::TextField)[0];
    EXPECT_EQ(name->rect, (Rect{350, 52, 130, 22}));
    EXPECT_EQ(name->text, "Area brain");
    // The gizmo keeps half extents and the label shows full sizes, so the default of 10 on each
    // axis reads 20.0.
    EXPECT_EQ(f.find(Kind::Label, "20.0 x 20.0 x 20.0")->rect, (Rect{350, 75, 130, 20}));

    f.press("End");
    EXPECT_FALSE(f.ma.AddAreaBool);
    EXPECT_FALSE(f.ma.Gizma->activeSelf());
}

TEST(AreaPanel, AddAreaMakesABoxFromTheGizmosHalfExtents) {
    EditorFixture f;
    f.press("Edit Area");
    // Y becomes 15 and Z 20 while X keeps its default of 10; doubled, these give the 20 x 30 x 40
    // expected below.
    gizmaOf(f).ActionY(15);
    gizmaOf(f).ActionZ(20);
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "20.0 x 30.0 x 40.0"));
    f.press("Add Area");
    ASSERT_EQ(f.ma.hitArea.size(), 1u);
    Object& a = *f.ma.hitArea[0];
    EXPECT_EQ(&a, f.ma.cloneArea.get());
    EXPECT_EQ(a.name(), "Area(Area brain)");
    EXPECT_EQ(a.localScale(), (Vec3{20, 30, 40}));
    // The area stores full sizes in S, H and L, unlike the gizmo, whose fields of that kind are
    // halves.
    EXPECT_EQ(f.areaOf(a).S, 20);
    EXPECT_EQ(f.areaOf(a).H, 30);
    EXPECT_EQ(f.areaOf(a).L, 40);
    EXPECT_EQ(f.areaOf(a).Name, "Area brain");
    EXPECT_FALSE(f.areaOf(a).BallBool);
    EXPECT_FALSE(f.ma.AddAreaBool);
    EXPECT_FALSE(f.ma.Gizma->activeSelf());
    f.frame();
    EXPECT_TRUE(f.has(Kind::Button, "1 - Area brain"));
}

TEST(AreaPanel, TheShapeGridSwitchesTheGizmoAndMakesBalls) {
    EditorFixture f;
    f.press("Edit Area");
    f.gui.chooseItem("Ball");
    f.frame();
    EXPECT_EQ(f.ma.selGridInt, 1);
    EXPECT_TRUE(gizmaOf(f).ball);
    // A ball is labelled with its radius, not with three doubled sizes, so the default 10 stays
    // R10.0.
    EXPECT_TRUE(f.has(Kind::Label, "R10.0"));
    gizmaOf(f).ActionBall(12);
    f.gui.type(0, "Cortex");
    f.frame();
    f.press("Add Area");
    Object& a = *f.ma.hitArea[0];
    // The scale is the diameter, 2 x 12 = 24 on every axis, while R below keeps the radius of 12.
    EXPECT_EQ(a.localScale(), (Vec3{24, 24, 24}));
    EXPECT_EQ(f.areaOf(a).R, 12);
    EXPECT_TRUE(f.areaOf(a).BallBool);
    EXPECT_EQ(a.name(), "Area(Cortex)");

    // Opened again after a ball was made, to see that the number moves on and that the grid can
    // switch the gizmo back to a box.
    f.press("Edit Area");
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "2 -"));
    f.gui.chooseItem("Box");
    f.frame();
    EXPECT_FALSE(gizmaOf(f).ball);
    EXPECT_EQ(f.ma.selGridInt, 0);
}

TEST(AreaPanel, TheRightColumnSelectsAndTheListMovesTheCursor) {
    EditorFixture f;
    Object& a = f.boxArea({10, 0, 0}, {10, 10, 10}, "One");
    Object& b = f.boxArea({-10, 5, 0}, {10, 10, 10}, "Two");
    f.areaOf(b).ColorR = 0.2f;
    f.areaOf(b).ColorG = 0.4f;
    f.areaOf(b).ColorB = 0.6f;
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "Select NULL")->rect, (Rect{1130, 30, 120, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Global Area")->rect, (Rect{1130, 51, 120, 20}));
    bool list = false;
    // The list's frame is found by rectangle and style together, since other boxes of the same
    // kind may be in the pass.
    for (auto* c : f.gui.all(Kind::Area))
        if (c->rect == Rect{1130, 72, 135, 150} && c->text == "box") list = true;
    EXPECT_TRUE(list);
    EXPECT_FALSE(f.has(Kind::Button, "x"));

    f.press("2 - Two");
    EXPECT_EQ(f.ma.SelectArea.get(), &b);
    // One-based, like the number on the button: "Two" is at index 1 of hitArea and has SelectIndex
    // 2.
    EXPECT_EQ(f.ma.SelectIndex, 2);
    EXPECT_EQ(f.target.position(), b.position());
    // Selecting copies the area's colour into the slider values. Otherwise the sliders would start
    // from the colour of an earlier selection.
    EXPECT_EQ(f.ma.SelectG, 0.4f);
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "x")->rect, (Rect{1260, 51, 20, 20}));
    EXPECT_TRUE(f.has(Kind::Label, "2 - Two"));
    EXPECT_TRUE(f.has(Kind::Label, "Color Area RGB:"));
    EXPECT_EQ(f.gui.all(Kind::HSlider).size(), 3u);

    f.press("Select NULL");
    EXPECT_FALSE(f.ma.SelectArea);
    f.frame();
    EXPECT_FALSE(f.has(Kind::Label, "Color Area RGB:"));
    (void)a;
}

TEST(AreaPanel, TheGlobalAreaShowsNoColourAndCannotBeDeleted) {
    EditorFixture f;
    f.press("Global Area");
    f.frame();
    // The global area is selected through the same SelectArea as the listed ones, so the panel has
    // to tell it apart to leave out the colour sliders and the delete button.
    EXPECT_EQ(f.ma.SelectArea.get(), &f.global);
    EXPECT_TRUE(f.has(Kind::Label, "Global Area"));
    EXPECT_FALSE(f.has(Kind::Label, "Color Area RGB:"));
    EXPECT_TRUE(f.gui.all(Kind::HSlider).empty());
    EXPECT_FALSE(f.has(Kind::Button, "x"));
}

TEST(AreaPanel, TheDetailsShowCountsAndColourSlidersRecolourAtOnce) {
    EditorFixture f;
    Object& a = f.boxArea({0, 0, 0}, {40, 40, 40}, "One");
    f.neuron({1, 0, 0}, 0, &a);
    Object& active = f.neuron({-1, 0, 0}, 0, &a);
    // Two neurons belong to the area and one of them is made active, which gives the totals of 2
    // and 1 in the labels below.
    f.neuronOf(active).ActionN(true);
    // Novelty is shown as a whole percentage: 0.416 becomes 42.
    f.areaOf(a).MessageOriginality(0.416f);
    f.press("1 - One");
    // Slider 1 is green, counting red as 0. Red and blue stay at 1, and the material keeps its
    // alpha of 0.25.
    f.gui.slide(Kind::HSlider, 1, 0.75f);
    f.frame();
    const auto* area = [&]() -> const host::GuiRecorder::Control* {
        for (auto* c : f.gui.all(Kind::Area))
            if (c->rect == Rect{1130, 225, 135, 490}) return c;
        return nullptr;
    }();
    EXPECT_TRUE(area);
    // The whole run of labels is compared, so a missing, extra or reordered line fails too, the
    // empty one included.
    EXPECT_EQ(f.labelsFrom("1 - One"), (std::vector<std::string>{"1 - One", "Color Area RGB:", "Total:        2",
                                                                "Total Action: 1", "Novelty:    42", "",
                                                                "Plastic (0.00)"}));
    EXPECT_EQ(f.areaOf(a).ColorG, 0.75f);
    EXPECT_EQ(a.getComponent<host::MeshRenderer>()->material.color, (Color{1, 0.75f, 1, 0.25f}));
}

TEST(AreaPanel, PlasticityButtonsReachOnlyTheAreasTaggedNeurons) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    Object& c = f.neuron({-10, 0, 0});
    // Belongs to the area "Far", so it must keep its values although it is an ordinary neuron like
    // the others.
    Object& elsewhere = f.neuron({0, 10, 0}, 0, &f.boxArea({30, 30, 0}, {5, 5, 5}, "Far"));
    f.synapse(a, b);
    f.click(a);  // b now carries "SelectSinaps"
    f.press("Global Area");
    f.gui.slide(Kind::HScrollbar, 0, 0.25f);
    f.frame();
    f.frame();  // the label above the scrollbar shows the value from the next pass on
    EXPECT_TRUE(f.has(Kind::Label, "Plastic (0.25)"));
    // Writes Plasticity and leaves BasicPlasticity at 0.5; "base. OK" further down does the
    // second. In both cases b is passed over because selecting a changed its tag, although it lies
    // in the global area.
    f.press("Plast. OK");
    EXPECT_EQ(f.neuronOf(a).Plasticity, 0.25f);
    EXPECT_EQ(f.neuronOf(c).Plasticity, 0.25f);
    EXPECT_EQ(f.neuronOf(b).Plasticity, 0.5f);
    EXPECT_EQ(f.neuronOf(elsewhere).Plasticity, 0.5f);
    EXPECT_EQ(f.neuronOf(a).BasicPlasticity, 0.5f);
    f.press("base. OK");
    EXPECT_EQ(f.neuronOf(c).BasicPlasticity, 0.25f);
    EXPECT_EQ(f.neuronOf(b).BasicPlasticity, 0.5f);
}

TEST(AreaPanel, DeletingAnAreaLeavesItsNeuronsWithoutOne) {
    EditorFixture f;
    Object& one = f.boxArea({10, 0, 0}, {10, 10, 10}, "One");
    Object& two = f.boxArea({-10, 0, 0}, {10, 10, 10}, "Two");
    // A reference that turns false once its object is destroyed. A plain C++ reference could not
    // be asked that afterwards.
    host::Ref<Object> gone = one;
    Object& n = f.neuron({10, 0, 0}, 0, &one);
    f.press("1 - One");
    f.press("x");
    EXPECT_FALSE(gone);
    ASSERT_EQ(f.ma.hitArea.size(), 1u);
    EXPECT_EQ(f.ma.hitArea[0].get(), &two);
    EXPECT_FALSE(f.ma.SelectArea);
    // The neuron outlives its area, and its Area reference must be empty rather than point to the
    // destroyed object.
    EXPECT_FALSE(f.neuronOf(n).Area);
    f.frame();
    // Numbers follow the position in the list, so "Two" moves up from 2 to 1 when "One" is
    // removed.
    EXPECT_TRUE(f.has(Kind::Button, "1 - Two"));
}

TEST(AreaPanel, TheSpikePatternViewEditsTheChosenTable) {
    EditorFixture f;
    Object& a = f.boxArea({10, 0, 0}, {10, 10, 10}, "One");
    f.press("1 - One");
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "<")->rect, (Rect{1105, 695, 20, 20}));
    EXPECT_FALSE(f.ma.SpikePatternShown);
    f.press("<");
    f.frame();
    EXPECT_TRUE(f.ma.BlokVisible);
    EXPECT_TRUE(f.ma.SpikePatternShown);
    EXPECT_EQ(f.find(Kind::Button, ">")->rect, (Rect{1105, 695, 20, 20}));
    auto grids = f.gui.all(Kind::SelectionGrid);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->rect, (Rect{10, 495, 200, 20}));
    EXPECT_EQ(grids[0]->items, (std::vector<std::string>{"Positive", "Negative"}));
    auto sliders = f.gui.all(Kind::VSlider);
    ASSERT_EQ(sliders.size(), 16u);
    // Slider n shows entry n of the chosen table, and the view opens on "Positive", which is
    // Spike1.
    EXPECT_EQ(sliders[7]->value, f.areaOf(a).Spike1[7]);
    EXPECT_TRUE(f.has(Kind::Label, "5.0"));  // the default curve's peak

    f.gui.slide(Kind::VSlider, 3, -7.5f);
    f.frame();
    EXPECT_EQ(f.areaOf(a).Spike1[3], -7.5f);
    f.gui.chooseItem("Negative");
    // The table is switched and a slider moved before the same frame. The value must land in
    // Spike2, and Spike1[0] must keep its default, so the switch has to count before the slider is
    // written.
    f.gui.slide(Kind::VSlider, 0, 9);
    f.frame();
    EXPECT_EQ(f.areaOf(a).Spike2[0], 9);
    EXPECT_EQ(f.areaOf(a).Spike1[0], sim::kDefaultSpike1[0]);

    // Without a selection the view is not drawn, but the switch stays on.
    f.press("Select NULL");
    f.frame();
    EXPECT_TRUE(f.ma.BlokVisible);
    EXPECT_FALSE(f.ma.SpikePatternShown);
    EXPECT_TRUE(f.gui.all(Kind::VSlider).empty());
}

TEST(AreaPanel, SelectingANeuronClosesTheSpikePatternView) {
    EditorFixture f;
    f.boxArea({30, 0, 0}, {10, 10, 10}, "One");
    Object& n = f.neuron({0, 10, 0});
    f.press("1 - One");
    f.press("<");
    // A neuron inside the bottom 225 pixels is out of reach while the view is on.
    Object& low = f.neuron(f.worldAt({640, 200}));
    // Pixel (640, 200), counted from the bottom, lies below the limit of 225, so the click is
    // ignored. The neuron n at y = 10 sits at pixel 360 + 10 x 9 = 450 and can be clicked.
    f.click(low);
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    f.click(n);
    EXPECT_EQ(f.ms.Selektor(), &n);
    // Selecting a neuron turns the switch itself off, unlike clearing the area selection, which
    // leaves it on and merely hides the view.
    EXPECT_FALSE(f.ma.BlokVisible);
    f.frame();
    EXPECT_FALSE(f.ma.SpikePatternShown);
    EXPECT_TRUE(f.has(Kind::Button, "<"));
}

TEST(AreaPanel, TheSpikePatternViewReopenedBesideASelectedNeuronKeepsRightOfItsPanel) {
    EditorFixture f;
    f.boxArea({30, 0, 0}, {10, 10, 10}, "One");
    Object& n = f.neuron({0, 10, 0});
    f.press("1 - One");
    f.click(n);
    f.press("<");
    f.frame();
    ASSERT_TRUE(f.ma.SpikePatternShown);
    ASSERT_EQ(f.ms.Selektor(), &n);
    // The neuron's panel has a selection grid of its own, so back() takes the one drawn last, the
    // view's. It starts at 190 instead of 10 to leave the panel free.
    EXPECT_EQ(f.gui.all(Kind::SelectionGrid).back()->rect, (Rect{190, 495, 200, 20}));
    const auto* view = f.gui.all(Kind::Area).back();
    // The left edge gives way but the right one stays: 190 + (1280 - 370) = 1100.
    EXPECT_EQ(view->rect, (Rect{190, 520, 1280 - 370, 195})) << "its right edge where it was";
    for (const char* button : {"OK", "Delete neuron"}) EXPECT_FALSE(f.find(Kind::Button, button)->rect.overlaps(view->rect)) << button;
    // The panel's "OK" takes its press: it writes the texts back.
    f.ms.MaxAdderString = "12";
    f.press("OK");
    EXPECT_EQ(f.neuronOf(n).MaxAdder(), 12);
}

}  // namespace
