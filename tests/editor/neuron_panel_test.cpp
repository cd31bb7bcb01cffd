/*
 * Drives the neuron panel and the synapse window as a user would and reads the result back. Each
 * test builds a small world in an EditorFixture, sends presses, clicks and typed text into GUI
 * passes, and compares the recorded controls, the manager's state and the neurons' fields. The
 * manager's text strings sit in between: selecting a neuron copies its fields into them, and OK
 * parses them back. After an action that changes which controls are drawn, another frame() has to
 * run before they can be looked up.
 */
#include <functional>
#include <locale>

#include "editor/number_text.h"
#include "host/platform/log.h"
#include "host/platform/status_messages.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;
using host::Rect;
using MS = editor::ManagerScript;
using N = sim::NeironScript;

namespace {

// The index among the pass's buttons of the first with this text (in window `window`).
int buttonIndex(const host::GuiRecorder& g, const std::string& text, int window = -1) {
    // Buttons that do not match are counted too, because the result goes to pressNth, which counts
    // through the whole pass; -1 means no match.
    int i = 0;
    for (auto* c : g.all(Kind::Button)) {
        if (c->text == text && c->window == window) return i;
        ++i;
    }
    return -1;
}

std::vector<std::string> fieldTexts(const host::GuiRecorder& g) {
    std::vector<std::string> out;
    for (auto* c : g.all(Kind::TextField)) out.push_back(c->text);
    return out;
}

// Decimal commas, no grouping.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
// Swaps the global locale for its lifetime. std::locale::global returns the previous locale, which
// the destructor puts back even when an ASSERT leaves the test early. The new locale owns the
// facet, so nothing here deletes it.
struct CommaLocale {
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    ~CommaLocale() { std::locale::global(old); }
};

TEST(NeuronPanel, EditShowsTheGizmoAtTheCursorAndEndHidesIt) {
    EditorFixture f;
    ASSERT_TRUE(f.find(Kind::Button, "Edit"));
    EXPECT_EQ(f.find(Kind::Button, "Edit")->rect, (Rect{210, 10, 80, 20}));
    EXPECT_FALSE(f.has(Kind::Button, "Add neuron"));
    Object& giz = *f.ms.GizmaNeiron;
    EXPECT_FALSE(giz.activeSelf());

    f.target.setPosition({5, 6, 7});
    f.press("Edit");
    EXPECT_TRUE(f.ms.AddNeironBool);
    EXPECT_TRUE(giz.activeSelf());
    EXPECT_EQ(giz.position(), (Vec3{5, 6, 7}));
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "Add neuron")->rect, (Rect{210, 10, 80, 20}));
    EXPECT_EQ(f.find(Kind::Button, "END")->rect, (Rect{291, 10, 50, 20}));
    auto grids = f.gui.all(Kind::SelectionGrid);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->rect, (Rect{210, 31, 130, 20}));
    EXPECT_EQ(grids[0]->items, (std::vector<std::string>{"S", "M", "A", "I"}));

    f.press("END");
    EXPECT_FALSE(f.ms.AddNeironBool);
    EXPECT_FALSE(giz.activeSelf());
}

TEST(NeuronPanel, AddNeuronMakesANumberedNeuronOfTheChosenTypeInItsArea) {
    EditorFixture f;
    Object& box = f.boxArea({20, 0, 0}, {10, 10, 10}, "Box");
    // The counter holds the last number given out: 11 here, so the new neuron takes 12 for both
    // its name and IndexNeiron.
    f.ms.EndIndexNeiron = 11;
    f.press("Edit");
    // "A" is the third item of S, M, A, I, so the next pass sets selNewGrid to 2, which becomes
    // the neuron's type.
    f.gui.chooseItem("A");
    f.frame();
    EXPECT_EQ(f.ms.selNewGrid, 2);
    f.press("Add neuron");
    Object* n = f.w.find("Neiron12");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->position(), f.target.position());
    EXPECT_EQ(f.neuronOf(*n).IndexNeiron, 12);
    EXPECT_EQ(f.neuronOf(*n).TypeIndexNeiron(), 2);
    EXPECT_EQ(n->getComponent<host::SpriteRenderer>()->color, sim::colors::Associative.toColor());
    EXPECT_EQ(f.neuronOf(*n).Area.get(), &f.global);
    EXPECT_EQ(f.areaOf(f.global).amount, 1);
    EXPECT_FALSE(f.ms.AddNeironBool);
    EXPECT_FALSE(f.ms.GizmaNeiron->activeSelf());

    // Inside a listed area the neuron joins it.
    f.press("Edit");
    // The box is centred at x = 20 with sides of 10, so it reaches from 15 to 25 and contains x =
    // 22.
    f.ms.GizmaNeiron->setPosition({22, 1, 0});
    f.press("Add neuron");
    Object* m = f.w.find("Neiron13");
    ASSERT_TRUE(m);
    EXPECT_EQ(f.neuronOf(*m).Area.get(), &box);
    EXPECT_EQ(f.areaOf(box).amount, 1);
    EXPECT_EQ(f.areaOf(f.global).amount, 1);
}

TEST(NeuronPanel, AddNeuronWithTheCounterAtItsLargestNumberTellsTheUserAndMakesNothing) {
    EditorFixture f;
    // No larger int32 exists, so another increment would overflow; the add has to be refused
    // before an object is made or the counter moves.
    f.ms.EndIndexNeiron = INT32_MAX;
    const std::size_t objects = f.w.objectCount();
    f.press("Edit");
    f.press("Add neuron");
    EXPECT_EQ(f.w.objectCount(), objects);
    EXPECT_EQ(f.ms.EndIndexNeiron, INT32_MAX);
    EXPECT_NE(f.w.service<host::StatusMessages>().latest().text.find("largest number"), std::string::npos);
}

TEST(NeuronPanel, AddNeuronNextToANeuronDoesNothing) {
    EditorFixture f;
    f.neuron({0.5f, 0.5f, 0});
    f.press("Edit");
    f.press("Add neuron");
    // The neuron made by the fixture took number 1. A refused add uses up no number and leaves the
    // edit mode on, so the gizmo can be moved and the add tried again.
    EXPECT_EQ(f.ms.EndIndexNeiron, 1);
    EXPECT_TRUE(f.ms.AddNeironBool);
    EXPECT_TRUE(f.ms.GizmaNeiron->activeSelf());
}

TEST(NeuronPanel, AddNeuronNextToATargetOfTheSelectedNeuronDoesNothing) {
    EditorFixture f;
    Object& a = f.neuron({10, 0, 0});
    Object& b = f.neuron({0.5f, 0.5f, 0});
    f.synapse(a, b);
    f.ms.Selektor(&a);
    // Selecting a retags the targets of its synapses, so b no longer carries the plain "Neiron"
    // tag, and the check for near neurons has to cover this one too.
    ASSERT_TRUE(b.compareTag("SelectSinaps"));
    f.press("Edit");
    f.press("Add neuron");
    EXPECT_EQ(f.ms.EndIndexNeiron, 2);
    EXPECT_TRUE(f.ms.AddNeironBool);
}

TEST(NeuronPanel, TheSelectedNeuronsControlsSitAtTheirPlaces) {
    EditorFixture f;
    Object& n = f.neuron({0, 0, 0}, 0);
    f.click(n);
    f.frame();
    EXPECT_EQ(f.find(Kind::Label, "Index neuron: 1")->rect, (Rect{5, 5, 180, 20}));
    EXPECT_EQ(f.find(Kind::Label, "Charge: 0")->rect, (Rect{200, 130, 200, 20}));
    EXPECT_EQ(f.gui.all(Kind::SelectionGrid)[0]->rect, (Rect{5, 30, 180, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Add synapse")->rect, (Rect{5, 55, 180, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Clear Global Area")->rect, (Rect{5, 80, 180, 20}));
    EXPECT_EQ(f.find(Kind::Button, "OK")->rect, (Rect{150, 695, 30, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Delete neuron")->rect, (Rect{5, 695, 100, 20}));
    bool area = false;
    for (auto* c : f.gui.all(Kind::Area))
        if (c->rect == Rect{5, 130, 180, 560} && c->text == "box") area = true;
    EXPECT_TRUE(area);
}

TEST(NeuronPanel, TheParameterListHasTheRowsOfTheType) {
    EditorFixture f;
    Object& n = f.neuron({0, 0, 0}, 0);
    // Gives the sum row something to show: the upper threshold 1 plus this 0.5 reads " 1.5  (0.5)"
    // once the type has that row.
    f.neuronOf(n).bonusThreshold = 0.5f;
    f.neuronOf(n).DempferBonusThreshold = 0;
    f.click(n);
    f.frame();
    const std::vector<std::string> common{"Adder:  0", "Max adder: ", "Damper: ", "Upper threshold:",
                                          "Response time: ", "Time relax: "};
    EXPECT_EQ(f.labelsFrom("Adder:  0"), common);
    EXPECT_EQ(fieldTexts(f.gui), (std::vector<std::string>{"30", "1", "1", "0.05", "0"}));

    // The grid retypes the neuron at once and the list follows in the same pass.
    f.gui.choose(Kind::SelectionGrid, 0, 1);
    f.frame();
    EXPECT_EQ(f.neuronOf(n).TypeIndexNeiron(), 1);
    EXPECT_EQ(n.getComponent<host::SpriteRenderer>()->color, sim::colors::Module.toColor());
    std::vector<std::string> module = common;
    for (const char* s : {"____________________", "t.Top + t.Bonus (t.Bonus)", " 1.5  (0.5)", "Lower threshold",
                          "Negative time", "Damper threshold", "Valuation time", "Limit repeats",
                          "Increasing threshold", "Adaptation time", "Basic threshold"})
        module.push_back(s);
    EXPECT_EQ(f.labelsFrom("Adder:  0"), module);
    EXPECT_TRUE(f.gui.all(Kind::Toggle).empty());

    f.gui.choose(Kind::SelectionGrid, 0, 2);
    f.frame();
    std::vector<std::string> assoc = module;
    for (const char* s : {"____________________", "Max force synapse:", "Speed:", "Focus: 90", "Max focus: ",
                          "Focus step:", "Plastic:", "Basic Plastic:"})
        assoc.push_back(s);
    EXPECT_EQ(f.labelsFrom("Adder:  0"), assoc);
    auto toggles = f.gui.all(Kind::Toggle);
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_EQ(toggles[0]->text, "Focus Dynamics");
    EXPECT_EQ(toggles[1]->text, "Plastic Dynamics");
    EXPECT_EQ(toggles[2]->text, "Dynamic net");

    // The switches change the rows, not the neuron.
    f.gui.setToggle("Focus Dynamics", false);
    f.gui.setToggle("Plastic Dynamics", true);
    f.frame();
    auto labels = f.labelsFrom("Max force synapse:");
    // With the focus switch off, "Focus:" loses its value and the maximum and step rows go. With
    // the plastic switch on, the current value 0.5 appears in the label and a step row is added.
    EXPECT_EQ(labels, (std::vector<std::string>{"Max force synapse:", "Speed:", "Focus:", "Plastic: 0.5",
                                                "Basic Plastic:", "Plastic step:"}));
    EXPECT_TRUE(f.neuronOf(n).FocusDinamic);
}

TEST(NeuronPanel, SynapseForcesAreLabelledAtTheirTargetsInFrontOfTheCamera) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& front = f.neuron({10, 5, 0});
    // The camera stands at z = -100 and looks along +z, so z = -150 is behind it.
    Object& behind = f.neuron({-10, 5, -150});
    f.synapse(a, front, 2.25f);
    f.synapse(a, behind, 7);
    f.click(a);
    f.frame();
    Vec2 p = f.px(front.position());
    const auto* l = f.find(Kind::Label, "2.3");  // "0.0", halves away from zero
    ASSERT_TRUE(l);
    // px counts y upwards from the bottom of a 720 pixel screen and the GUI counts down from the
    // top, hence 720 - p.y. The label starts 10 pixels right of the target and 23 above it.
    EXPECT_EQ(l->rect, (Rect{p.x + 10, 720 - p.y - 23, 100, 20}));
    EXPECT_FALSE(f.has(Kind::Label, "7.0"));
}

// The 21 texts and their fields, in table order (row 10 is the integer).
struct RowRef {
    std::string MS::*text;
    std::function<float(const N&)> get;
};
// The order must be that in which OK writes the fields, because one test expects just the rows
// before a bad text to change. Indexes start at 0, so the integer, LimitRecurrence, is rows()[9].
const std::vector<RowRef>& rows() {
    static const std::vector<RowRef> r = {
        {&MS::MaxAdderString, [](const N& n) -> float { return n.MaxAdder; }},
        {&MS::DampferAdderString, [](const N& n) -> float { return n.DampferAdder; }},
        {&MS::thresholdTopString, [](const N& n) -> float { return n.thresholdTop; }},
        {&MS::AnswerTimeString, [](const N& n) -> float { return n.AnswerTime; }},
        {&MS::TimeReposeString, [](const N& n) -> float { return n.TimeRepose; }},
        {&MS::thresholdDownString, [](const N& n) -> float { return n.thresholdDown; }},
        {&MS::timeIgnoreString, [](const N& n) -> float { return n.timeIgnore; }},
        {&MS::DempferBonusThresholdString, [](const N& n) -> float { return n.DempferBonusThreshold; }},
        {&MS::TimeEvaluationString, [](const N& n) -> float { return n.TimeEvaluation; }},
        {&MS::LimitRecurrenceString, [](const N& n) { return static_cast<float>(n.LimitRecurrence); }},
        {&MS::thresholdTopUpString, [](const N& n) -> float { return n.thresholdTopUp; }},
        {&MS::AdaptationTimeString, [](const N& n) -> float { return n.AdaptationTime; }},
        {&MS::thresholdAdaptString, [](const N& n) -> float { return n.thresholdAdapt; }},
        {&MS::MaxForceSinapsString, [](const N& n) -> float { return n.MaxForceSinaps; }},
        {&MS::TimeChargeString, [](const N& n) -> float { return n.TimeCharge; }},
        {&MS::FocusNeironString, [](const N& n) -> float { return n.FocusNeiron; }},
        {&MS::MaxFocusNeironString, [](const N& n) -> float { return n.MaxFocus; }},
        {&MS::StepFocusString, [](const N& n) -> float { return n.StepFocus; }},
        {&MS::PlasticityString, [](const N& n) -> float { return n.Plasticity; }},
        {&MS::BasicPlasticityString, [](const N& n) -> float { return n.BasicPlasticity; }},
        {&MS::StepPlasticityString, [](const N& n) -> float { return n.StepPlasticity; }},
    };
    return r;
}

TEST(NeuronPanel, OkWritesEveryTextAndTheSwitches) {
    EditorFixture f;
    Object& n = f.neuron({0, 0, 0}, 0);
    f.click(n);
    f.gui.type(2, "4.5");  // typed into "Upper threshold:"
    f.frame();
    EXPECT_EQ(f.ms.thresholdTopString, "4.5");
    // Each row gets its own number, so two swapped fields would show up; row 2 keeps the typed
    // text. A type 0 neuron shows just five of these fields, yet OK writes them all.
    for (std::size_t i = 0; i < rows().size(); ++i)
        if (i != 2) f.ms.*rows()[i].text = std::to_string(i + 1);
    f.ms.FocusDinamicSetting = false;
    f.ms.PlasticityDinamicSetting = true;
    f.ms.NewNeironDinamicSetting = false;
    f.press("OK");
    for (std::size_t i = 0; i < rows().size(); ++i)
        EXPECT_EQ(rows()[i].get(f.neuronOf(n)), i == 2 ? 4.5f : static_cast<float>(i + 1)) << i;
    EXPECT_FALSE(f.neuronOf(n).FocusDinamic);
    EXPECT_TRUE(f.neuronOf(n).PlasticityDinamic);
    EXPECT_FALSE(f.neuronOf(n).NewNeironDinamic);
}

TEST(NeuronPanel, OkStopsAtTheFirstTextThatDoesNotParse) {
    struct Case {
        std::size_t row;
        const char* bad;
    };
    // An empty text, letters, a value beyond float's range of about 3.4e38, a fraction and a
    // number above 2147483647 for the integer row, and a decimal comma under the default locale.
    // Rows 0 and 20 are the first and the last.
    const Case cases[] = {{0, ""}, {2, "abc"}, {4, "1e40"}, {9, "2.5"}, {9, "3000000000"}, {20, "1,5"}};
    for (const Case& c : cases) {
        EditorFixture f;
        Object& n = f.neuron({0, 0, 0}, 2);
        f.click(n);
        std::vector<float> before;
        for (auto& r : rows()) before.push_back(r.get(f.neuronOf(n)));
        for (std::size_t i = 0; i < rows().size(); ++i) f.ms.*rows()[i].text = std::to_string(i + 40);
        f.ms.*rows()[c.row].text = c.bad;
        // Set to the opposite of the neuron's value, so that a write would be noticed. The
        // switches come after the texts, and a failed text keeps them from being written.
        f.ms.FocusDinamicSetting = !f.neuronOf(n).FocusDinamic;
        // The capture outlasts one turn of the loop; a message left from the previous case would
        // otherwise satisfy the check below.
        host::log::clearCapture();
        f.press("OK");
        EXPECT_TRUE(host::log::capturedContains("is not a number")) << c.row;
        for (std::size_t i = 0; i < rows().size(); ++i) {
            // With the bad text in row 4, rows 0 to 3 become 40 to 43 and rows 4 to 20 keep their
            // values: what was written before the failure is not undone.
            float want = i < c.row ? static_cast<float>(i + 40) : before[i];
            EXPECT_EQ(rows()[i].get(f.neuronOf(n)), want) << "bad row " << c.row << ", row " << i;
        }
        EXPECT_NE(f.neuronOf(n).FocusDinamic, f.ms.FocusDinamicSetting) << c.row;
    }
}

TEST(NeuronPanel, OkWritesHiddenRowsAndLiveValuesBackFromTheCopiedTexts) {
    EditorFixture f;
    Object& z = f.neuron({0, 0, 0}, 0);
    // Set before the click, so that selecting copies -7 into the text. Type 0 has no row for this
    // field, but OK still parses its text and writes the same number back.
    f.neuronOf(z).thresholdDown = -7;
    f.click(z);
    f.press("OK");
    EXPECT_EQ(f.neuronOf(z).thresholdDown, -7);

    Object& a = f.neuron({10, 0, 0}, 2);
    f.click(a);
    f.neuronOf(a).FocusNeiron = 30;  // as the simulation would
    f.neuronOf(a).Plasticity = 0.2f;
    f.frame();
    EXPECT_TRUE(f.has(Kind::Label, "Focus: 30"));
    f.press("OK");
    // The texts were copied at the click, when the focus was 90 and the plasticity 0.5. The label
    // follows the neuron, but OK writes the older texts over the newer values.
    EXPECT_EQ(f.neuronOf(a).FocusNeiron, 90);
    EXPECT_EQ(f.neuronOf(a).Plasticity, 0.5f);
}

TEST(NeuronPanel, NumbersFollowTheLocale) {
    // Declared before the fixture, so it is in force while the fixture works and is undone after
    // the fixture is destroyed.
    CommaLocale comma;
    EditorFixture f;
    Object& n = f.neuron({0, 0, 0}, 0);
    f.click(n);
    EXPECT_EQ(f.ms.AnswerTimeString, "0,05");
    f.gui.type(3, "0,25");
    f.frame();
    f.ms.MaxAdderString = "12.5";  // a point is no decimal separator here
    f.press("OK");
    // MaxAdder is the first row, so the failed parse stops OK before any field is written. The
    // typed "0,25" stays in its string and is written by the second press.
    EXPECT_EQ(f.neuronOf(n).MaxAdder, 30);
    f.ms.MaxAdderString = "12,5";
    f.press("OK");
    EXPECT_EQ(f.neuronOf(n).MaxAdder, 12.5f);
    EXPECT_EQ(f.neuronOf(n).AnswerTime, 0.25f);
}

TEST(NeuronPanel, AreaButtonsJoinAndLeaveAreas) {
    EditorFixture f;
    Object& box = f.boxArea({20, 0, 0}, {10, 10, 10}, "Box1");
    Object& inBox = f.neuron({22, 2, 0}, 0, &box);
    f.click(inBox);
    f.frame();
    EXPECT_EQ(f.find(Kind::Label, "Box1")->rect, (Rect{5, 105, 180, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Clear Area")->rect, (Rect{5, 80, 180, 20}));
    f.press("Clear Area");
    // Clearing has to do two things together: lower the area's count and drop the neuron's
    // reference to it.
    EXPECT_EQ(f.areaOf(box).amount, 0);
    EXPECT_FALSE(f.neuronOf(inBox).Area);
    f.frame();
    EXPECT_EQ(f.find(Kind::Button, "Add Global Area")->rect, (Rect{5, 80, 180, 20}));
    EXPECT_EQ(f.find(Kind::Button, "Add Included Area")->rect, (Rect{5, 105, 180, 20}));
    f.press("Add Included Area");
    EXPECT_EQ(f.neuronOf(inBox).Area.get(), &box);
    EXPECT_EQ(f.areaOf(box).amount, 1);

    // Outside every listed area: the global area.
    Object& out = f.neuron({-20, 0, 0}, 0, &f.global);
    f.click(out);
    f.press("Clear Global Area");
    EXPECT_EQ(f.areaOf(f.global).amount, 0);
    f.press("Add Included Area");
    EXPECT_EQ(f.neuronOf(out).Area.get(), &f.global);
    EXPECT_EQ(f.areaOf(f.global).amount, 1);
    f.press("Clear Global Area");
    f.press("Add Global Area");
    EXPECT_EQ(f.neuronOf(out).Area.get(), &f.global);
    EXPECT_EQ(f.areaOf(f.global).amount, 1);
}

TEST(NeuronPanel, ClearingTheAreaOfAnActiveNeuronTakesItOffTheActiveList) {
    EditorFixture f;
    Object& box = f.boxArea({20, 0, 0}, {10, 10, 10}, "Box1");
    Object& n = f.neuron({22, 2, 0}, 2, &box);
    auto& rec = f.neuronOf(n);
    rec.ActionN(true);
    ASSERT_EQ(f.areaOf(box).NeironActionList.size(), 1u);
    f.click(n);
    f.press("Clear Area");
    EXPECT_TRUE(f.areaOf(box).NeironActionList.empty());
    EXPECT_TRUE(rec.ActionN());  // still active, now without an area
    ASSERT_NE(rec.directionLine(), nullptr);
    EXPECT_FALSE(rec.directionLine()->visible);
    // Deactivating now has no area to report to and must manage without one; the old area's list
    // has to stay untouched.
    rec.ActionN(false);
    EXPECT_TRUE(f.areaOf(box).NeironActionList.empty());
}

TEST(NeuronPanel, IncludedAreaTestsTheColliderBoundsAndNeedsAList) {
    {
        EditorFixture f;
        Object& n = f.neuron({0, 0, 0});
        f.click(n);
        f.press("Clear Global Area");
        f.press("Add Included Area");  // empty list: nothing
        // The global area is the fallback when the list has entries but none contains the neuron.
        // With an empty list the neuron stays without an area.
        EXPECT_FALSE(f.neuronOf(n).Area);
        EXPECT_EQ(f.areaOf(f.global).amount, 0);
    }
    {
        EditorFixture f;
        // A ball of radius 5 at the origin: (4, 4, 0) is outside the ball, inside its box.
        Object& ball = sim::makeArea(f.w, f.ballT, {0, 0, 0}, {10, 10, 10}, "Ball");
        f.ma.hitArea.emplace_back(ball);
        // The distance from the centre is the root of 32, about 5.66, so a test against the ball
        // itself would miss; each coordinate is within 5, so the bounds contain it.
        Object& n = f.neuron({4, 4, 0});
        f.click(n);
        f.press("Clear Global Area");
        f.press("Add Included Area");
        EXPECT_EQ(f.neuronOf(n).Area.get(), &ball);
    }
}

TEST(NeuronPanel, DeleteNeuronRemovesItAndTheSynapsesToIt) {
    EditorFixture f;
    Object& box = f.boxArea({0, 0, 0}, {40, 40, 40}, "Box");
    Object& a = f.neuron({0, 0, 0}, 0, &box);
    Object& b = f.neuron({10, 0, 0});
    Object& c = f.neuron({-10, 0, 0});
    // A Ref turns false once its object is gone, so these can be asked after the deletion. cb is
    // held as a plain reference because that synapse has to survive.
    host::Ref<Object> ra = a, own = f.synapse(a, c), ba = f.synapse(b, a), ca = f.synapse(c, a);
    Object& cb = f.synapse(c, b);
    host::Ref<Object> ca2 = f.synapse(c, a);  // a second one (from a file): it goes too
    f.neuronOf(a).ActionN(true);
    ASSERT_EQ(f.areaOf(box).NeironActionList.size(), 1u);
    f.click(a);
    f.press("Delete neuron");

    EXPECT_FALSE(ra);
    EXPECT_FALSE(own);
    EXPECT_FALSE(ba || ca || ca2);
    EXPECT_FALSE(cb.dead());
    EXPECT_TRUE(f.neuronOf(b).hitSinaps.empty());
    // c had three synapses, two of them to a. Both must go, so the removal cannot stop at the
    // first match.
    ASSERT_EQ(f.neuronOf(c).hitSinaps.size(), 1u);
    EXPECT_EQ(f.neuronOf(c).hitSinaps[0].get(), &cb);
    EXPECT_EQ(f.areaOf(box).amount, 0);
    EXPECT_TRUE(f.areaOf(box).NeironActionList.empty());
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    // While a was selected, c was tagged as a target of its synapse; dropping the selection
    // restores the plain tag.
    EXPECT_EQ(c.tag(), "Neiron");
    // Deleting does not lower the counter, so the next neuron is number 4 and no number in use is
    // given twice.
    EXPECT_EQ(f.ms.EndIndexNeiron, 3);

    f.press("Edit");
    f.ms.GizmaNeiron->setPosition({0, 20, 0});
    f.press("Add neuron");
    EXPECT_TRUE(f.w.find("Neiron4"));
}

TEST(NeuronPanel, TheSynapseWindowEditsForceAndType) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    Object& s = f.synapse(a, b, 1);
    f.click(a);
    f.click(b);
    ASSERT_TRUE(f.ms.WindowS);
    f.frame();
    const auto* win = f.gui.all(Kind::Window)[0];
    Rect r = f.ms.WindowsRect;
    EXPECT_EQ(win->rect, r);
    EXPECT_EQ(f.gui.all(Kind::TextField).back()->rect, (Rect{r.x + 5, r.y + 5, 145, 20}));
    // The neuron panel has an "OK" as well, so the search is limited to window 0. The index stays
    // usable below as long as the passes record the same buttons.
    int ok = buttonIndex(f.gui, "OK", 0);
    ASSERT_GE(ok, 0);
    EXPECT_EQ(f.gui.all(Kind::Button)[ok]->rect, (Rect{r.x + 150, r.y + 5, 30, 20}));
    EXPECT_EQ(f.find(Kind::Button, "x")->rect, (Rect{r.x + 180, r.y + 5, 20, 20}));
    EXPECT_EQ(f.gui.all(Kind::SelectionGrid).back()->items, (std::vector<std::string>{"A", "B", "C", "D"}));

    // A text that does not parse: the force stays, the window stays, the type is written.
    f.ms.selSinapsInt = 2;
    f.ms.StringWindows = "abc";
    f.gui.pressNth(Kind::Button, ok);
    f.frame();
    EXPECT_EQ(f.synapseOf(s).Force, 1);
    EXPECT_EQ(f.synapseOf(s).TypeSinaps, 2);
    EXPECT_TRUE(f.ms.WindowS);

    // A number: written, the panel's texts are copied afresh and the window closes.
    f.ms.MaxAdderString = "99";
    f.gui.typeAt({r.x + 5, r.y + 5, 145, 20}, "3.5");
    f.gui.chooseItem("D");
    f.gui.pressNth(Kind::Button, ok);
    f.frame();
    EXPECT_EQ(f.synapseOf(s).Force, 3.5f);
    EXPECT_EQ(f.synapseOf(s).TypeSinaps, 2);  // the grid below the button came later in that pass
    EXPECT_EQ(f.ms.selSinapsInt, 3);
    EXPECT_FALSE(f.ms.WindowS);
    EXPECT_EQ(f.ms.MaxAdderString, "30");
}

TEST(NeuronPanel, TheSynapseWindowClosesWithXAndCanBeDragged) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    Object& s = f.openSynapseWindow(a, b, 1, 1);
    f.gui.dragWindow(0, {400, 300, 205, 55});
    f.frame();
    EXPECT_EQ(f.ms.WindowsRect, (Rect{400, 300, 205, 55}));
    // Values that OK would write; closing with "x" has to drop both.
    f.ms.StringWindows = "5";
    f.ms.selSinapsInt = 3;
    f.press("x");
    EXPECT_FALSE(f.ms.WindowS);
    EXPECT_EQ(f.synapseOf(s).Force, 1);
    EXPECT_EQ(f.synapseOf(s).TypeSinaps, 1);
}

TEST(NeuronPanel, TheSynapseWindowOutlivesTheSelectionAndStillApplies) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    Object& s = f.openSynapseWindow(a, b, 1, 0);
    ASSERT_TRUE(f.ms.WindowS);
    f.ms.StringWindows = "2.5";
    f.ms.Selektor(nullptr);  // as saving does
    f.frame();
    ASSERT_TRUE(f.ms.WindowS);
    f.ms.selSinapsInt = 3;
    f.press("OK");
    // The window does not reach its synapse through the selection, so OK can write force and type
    // with no neuron selected. It must then cope with having no neuron to copy texts from.
    EXPECT_FALSE(f.ms.WindowS);
    EXPECT_EQ(f.synapseOf(s).Force, 2.5f);
    EXPECT_EQ(f.synapseOf(s).TypeSinaps, 3);
    EXPECT_EQ(f.ms.Selektor(), nullptr);
    // With nothing selected there is no marker to show.
    EXPECT_FALSE(f.ms.SelP->activeSelf());
}

TEST(NeuronPanel, TheSynapseWindowClosesWhenItsNeuronIsDeleted) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    f.openSynapseWindow(a, b, 1);
    ASSERT_TRUE(f.ms.WindowS);
    // Deleting the neuron takes the synapse with it, so a window left open would be editing an
    // object that is gone.
    f.press("Delete neuron");
    EXPECT_FALSE(f.ms.WindowS);
    f.frame();
    EXPECT_TRUE(f.gui.all(Kind::Window).empty());
    EXPECT_EQ(f.ms.Selektor(), nullptr);
}

}  // namespace
