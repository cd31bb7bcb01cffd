// ManagerScript: the neuron panel and the synapse window.
//
// Sections: helpers · onGui (top controls, the selected neuron, area controls, parameter list)
// · synapse window · applying the texts · NewNeironVoid · DeleteNeiron.
//
// Every change made here is recorded in the undo history right after it is made.
#include <algorithm>

#include "editor/history/history.h"
#include "editor/history/neuron_steps.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/neuron_fields.h"
#include "editor/number_text.h"
#include "host/gui/gui.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/platform/status_messages.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/neuron_settings.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace editor {

namespace {

std::vector<std::string> kTypeLabels(const std::array<std::string, 4>& a) { return {a.begin(), a.end()}; }

// Accepts null, so callers can pass the result of a Ref lookup straight in; null also comes back
// for an object that carries no AreaScript.
sim::AreaScript* areaScript(host::Object* o) { return o ? o->getComponent<sim::AreaScript>() : nullptr; }

// Whether p lies in the world-space bounds of the object's collider.
bool boundsContain(host::Object& area, host::Vec3 p) {
    auto* c = area.getComponent<host::Collider>();
    return c && c->bounds().contains(p);
}

// The first listed area whose collider bounds contain p, or nullptr.
host::Object* includingArea(ManagerArea* ma, host::Vec3 p) {
    if (!ma) return nullptr;
    // List order decides between overlapping areas: if the second and third entries both contain
    // p, the second is returned. References that no longer resolve are skipped.
    for (const auto& r : ma->hitArea)
        if (host::Object* a = r.get())
            if (boundsContain(*a, p)) return a;
    return nullptr;
}

// Sets the neuron's area and raises that area's count together, so the two stay in step. A null
// area, or an object without an AreaScript, changes nothing. The count of a former area is not
// lowered here, so drawAreaControls calls this only while the neuron has no area.
void joinArea(sim::NeironScript& n, host::Object* area) {
    if (auto* a = areaScript(area)) {
        n.changeArea(area);
        ++a->amount;
    }
}

constexpr const char* kTypesTip = "S summator, M module, A associative, I white";

void post(host::World& w, std::string text) { w.service<host::StatusMessages>().post(std::move(text)); }

}  // namespace

// ---- each GUI pass

bool ManagerScript::panelShown() const {
    // The same two conditions onGui tests before it draws the selected neuron: something is
    // selected, and it carries a NeironScript.
    host::Object* sel = Selektor();
    return sel && sel->getComponent<sim::NeironScript>();
}

void ManagerScript::onGui() {
    host::Gui* gp = world().gui();
    // The drawing methods called from here dereference world().gui() without a test of their own
    // and rely on this early return.
    if (!gp) return;
    host::Gui& g = *gp;

    if (!AddNeironBool) {
        if (g.button({210, 10, 80, 20}, "Edit")) {
            AddNeironBool = true;
            if (host::Object* giz = GizmaNeiron.get()) {
                // Placement starts at the camera target, so the gizmo appears where the user is
                // looking rather than where it was last left.
                if (host::Object* t = CamTarget.get()) giz->setPosition(t->position());
                giz->setActive(true);
            }
        }
        g.tooltip("Place a new neuron: shows the neuron gizmo at the target cursor; drag its arrows to move it");
    } else {
        if (g.button({210, 10, 80, 20}, "Add neuron")) {
            host::Object* giz = GizmaNeiron.get();
            bool occupied = false;
            // Looks for neurons whose colliders touch a sphere of radius 1 around the gizmo.
            // Without a gizmo the place counts as free, and NewNeironVoid then logs the error and
            // makes nothing.
            if (giz)
                for (host::Collider* c : host::PhysicsWorld::of(world()).overlapSphere(giz->position(), 1, host::layers::obstacles))
                    // The selected neuron's targets wear "SelectSinaps" meanwhile; they are
                    // neurons all the same.
                    if (c->object().compareTag("Neiron") || c->object().compareTag("SelectSinaps")) occupied = true;
            if (!occupied) {
                // The gizmo's position is where NewNeironVoid puts the neuron. Placing mode ends
                // after the call whether or not a neuron came of it, while an occupied place
                // leaves the mode on so the gizmo can be moved.
                NewNeironVoid();
                AddNeironBool = false;
                if (giz) giz->setActive(false);
            }
        }
        g.tooltip("Make a neuron at the gizmo (not within 1 unit of another neuron)");
        if (g.button({291, 10, 50, 20}, "END")) {
            AddNeironBool = false;
            if (host::Object* giz = GizmaNeiron.get()) giz->setActive(false);
        }
        g.tooltip("Stop placing a neuron (Escape)");
        // The choice is kept in selNewGrid and read when NewNeironVoid runs, so it carries over
        // from one new neuron to the next.
        selNewGrid = g.selectionGrid({210, 31, 130, 20}, selNewGrid, kTypeLabels(selStrings), 4);
        g.tooltip(std::string("Type of the next neuron: ") + kTypesTip);
    }

    if (host::Object* sel = Selektor())
        if (auto* n = sel->getComponent<sim::NeironScript>()) drawSelected(*n);

    // The window closes by itself once its synapse is gone. It stays open when the selection
    // ends without that (saving ends it), so what was typed into it is not lost.
    if (WindowS && !SinapsEdit) WindowS = false;
    if (WindowS) {
        // The window's contents are drawn by DoMyWindow through the callback. The rectangle that
        // comes back may differ from the one passed in, and any difference is remembered as a drag
        // before the new place is stored.
        const host::Rect drawn = g.window(0, WindowsRect, [this](int id) { DoMyWindow(id); }, "");
        if (!(drawn == WindowsRect)) windowDragged_ = true;
        WindowsRect = drawn;
    }
}

void ManagerScript::drawSelected(sim::NeironScript& n) {
    host::Gui& g = *world().gui();
    float H = g.screenHeight();

    g.label({200, 130, 200, 20}, "Charge: " + text::general(n.Charge));
    if (host::Camera* cam = host::Camera::main(world()))
        for (const auto& r : n.hitSinaps) {
            host::Object* o = r.get();
            auto* s = o ? o->getComponent<sim::SinapsScript>() : nullptr;
            host::Object* t = s ? s->NeironTarget().get() : nullptr;
            if (!t) continue;
            host::Vec3 sp = cam->worldToScreenPoint(t->position());
            // Screen points count up from the bottom and GUI rectangles down from the top, hence
            // the flip: with H = 600 and sp.y = 200 the label's top is at 377. Targets with z at
            // or below zero lie behind the camera and would otherwise get labels at mirrored
            // places.
            if (sp.z > 0) g.label({sp.x + 10, H - sp.y - 23, 100, 20}, text::fixed(s->Force(), 1));
        }
    g.label({5, 5, 180, 20}, "Index neuron: " + text::integer(n.IndexNeiron));
    selGridInt = g.selectionGrid({5, 30, 180, 20}, selGridInt, kTypeLabels(selStrings), 4);
    g.tooltip(std::string("Type of this neuron, applied at once: ") + kTypesTip);
    // Any difference between the grid's value and the neuron's type is taken as a click.
    // selGridInt must therefore already match a newly selected neuron when this runs, or merely
    // drawing the panel would change its type.
    if (selGridInt != n.TypeIndexNeiron()) {
        const int before = n.TypeIndexNeiron();
        n.TypeIndexNeiron(selGridInt);
        // The type is read back after the setter, so the undo step holds what the neuron really
        // took, and no step is made if the setter left it unchanged.
        if (n.TypeIndexNeiron() != before) {
            History& h = world().service<History>();
            h.record(neuronTypeSet(h, n.object(), before, n.TypeIndexNeiron()));
        }
    }
    if (AddSinapsBool) {
        g.label({5, 55, 250, 20}, "Select neuron on target synapse..");
    } else {
        if (g.button({5, 55, 180, 20}, "Add synapse")) AddSinapsBool = true;
        g.tooltip("Then click the neuron this one is to send a synapse to (Escape cancels)");
    }
    drawAreaControls(n);
    drawParameters(n);
    // Comes after drawParameters, so a text edited in this same pass is already in its string when
    // it is parsed.
    if (g.button({150, H - 25, 30, 20}, "OK")) applyTexts();
    g.tooltip("Apply the texts of the list to the neuron");
    // Kept as the last action on the neuron in this pass: once DeleteNeiron has run, n must not be
    // used again.
    if (g.button({5, H - 25, 100, 20}, "Delete neuron")) DeleteNeiron();
    g.tooltip("Delete the neuron and every synapse to it (Delete key; Ctrl+Z brings it back)");
}

void ManagerScript::drawAreaControls(sim::NeironScript& n) {
    host::Gui& g = *world().gui();
    host::Object* area = n.Area.get();
    // Remembered so that one comparison at the end covers the clear button and both add buttons
    // with a single undo step.
    host::Object* before = area;
    if (area) {
        auto* a = areaScript(area);
        bool global = a && a->Global;
        bool cleared = false;
        if (global) {
            cleared = g.button({5, 80, 180, 20}, "Clear Global Area");
        } else {
            g.label({5, 105, 180, 20}, a ? a->Name : std::string());
            cleared = g.button({5, 80, 180, 20}, "Clear Area");
        }
        g.tooltip("Take the neuron out of its area");
        if (cleared) {
            // The count is lowered through the area looked up earlier, because changeArea(nullptr)
            // drops the neuron's link to it. This mirrors the increment in joinArea.
            if (a) --a->amount;
            n.changeArea(nullptr);
        }
    } else {
        if (g.button({5, 80, 180, 20}, "Add Global Area")) joinArea(n, GlobalArea.get());
        g.tooltip("Put the neuron in the global area");
        if (g.button({5, 105, 180, 20}, "Add Included Area")) {
            // The global area is the fallback only when there is a list of areas and none of them
            // contains the neuron. With no ManagerArea or an empty list the button does nothing.
            ManagerArea* ma = managerArea();
            if (host::Object* inc = includingArea(ma, n.object().position()))
                joinArea(n, inc);
            else if (ma && !ma->hitArea.empty())
                joinArea(n, GlobalArea.get());
        }
        g.tooltip("Put the neuron in the first listed area around it (the global area when none is)");
    }
    if (n.Area.get() != before) {
        History& h = world().service<History>();
        h.record(neuronAreaSet(h, n.object(), before, n.Area.get()));
    }
}

// Keeps both which text failed and what it said, so that markIfBad can tell an untouched text from
// an edited one. There is one mark for the whole panel and the synapse window: a new failure
// replaces the earlier one.
void ManagerScript::markBad(std::string ManagerScript::*text) {
    badText_ = text;
    badValue_ = this->*text;
}

void ManagerScript::markIfBad(host::Gui& g, std::string ManagerScript::*text) {
    if (badText_ != text) return;
    // Marked until it is edited.
    if (this->*text == badValue_) g.markNextField();
    else badText_ = nullptr;
}

// A label line and, below it, the text field.
void ManagerScript::row(host::Gui& g, const char* label, std::string ManagerScript::*text) {
    g.layoutLabel(label);
    markIfBad(g, text);
    // Typing changes just the string copy; the neuron keeps its value until applyTexts parses the
    // string.
    this->*text = g.layoutTextField(this->*text);
}

void ManagerScript::drawParameters(sim::NeironScript& n) {
    using M = ManagerScript;
    host::Gui& g = *world().gui();
    float H = g.screenHeight();
    static const char* const kRule = "____________________";
    // The list starts at 130 and ends at H - 30, just above the button row at H - 25. For H = 600
    // it is 440 high and ends at 570, with the buttons at 575.
    g.beginArea({5, 130, 180, H - 160}, true);
    _inventoryScroll = g.beginLayoutScrollView(_inventoryScroll);
    int type = n.TypeIndexNeiron();
    g.layoutLabel("Adder:  " + text::general(n.Adder()));
    row(g, "Max adder: ", &M::MaxAdderString);
    row(g, "Damper: ", &M::DampferAdderString);
    row(g, "Upper threshold:", &M::thresholdTopString);
    row(g, "Response time: ", &M::AnswerTimeString);
    row(g, "Time relax: ", &M::TimeReposeString);
    // Type 0 shows the five rows above, types 1 and up add this block, and type 2 adds the next
    // one as well. Hiding a row does not take it out of the apply step: applyTexts parses every
    // text in the table whatever the type.
    if (type >= 1) {
        g.layoutLabel(kRule);
        g.layoutLabel("t.Top + t.Bonus (t.Bonus)");
        g.layoutLabel(" " + text::general(n.thresholdTop() + n.bonusThreshold()) + "  (" +
                      text::general(n.bonusThreshold()) + ")");
        row(g, "Lower threshold", &M::thresholdDownString);
        row(g, "Negative time", &M::timeIgnoreString);
        row(g, "Damper threshold", &M::DempferBonusThresholdString);
        row(g, "Valuation time", &M::TimeEvaluationString);
        row(g, "Limit repeats", &M::LimitRecurrenceString);
        row(g, "Increasing threshold", &M::thresholdTopUpString);
        row(g, "Adaptation time", &M::AdaptationTimeString);
        row(g, "Basic threshold", &M::thresholdAdaptString);
    }
    if (type == 2) {
        g.layoutLabel(kRule);
        row(g, "Max force synapse:", &M::MaxForceSinapsString);
        row(g, "Speed:", &M::TimeChargeString);
        // The toggle changes the panel's copy, so the rows below switch at once, while the
        // neuron's own flag waits for "OK". With dynamics on, the focus is shown as the neuron's
        // current value instead of a text field.
        FocusDinamicSetting = g.layoutToggle(FocusDinamicSetting, "Focus Dynamics");
        if (FocusDinamicSetting) {
            g.layoutLabel("Focus: " + text::general(n.FocusNeiron));
            row(g, "Max focus: ", &M::MaxFocusNeironString);
            row(g, "Focus step:", &M::StepFocusString);
        } else {
            row(g, "Focus:", &M::FocusNeironString);
        }
        PlasticityDinamicSetting = g.layoutToggle(PlasticityDinamicSetting, "Plastic Dynamics");
        if (PlasticityDinamicSetting) {
            g.layoutLabel("Plastic: " + text::general(n.Plasticity));
            row(g, "Basic Plastic:", &M::BasicPlasticityString);
            row(g, "Plastic step:", &M::StepPlasticityString);
        } else {
            row(g, "Plastic:", &M::PlasticityString);
            row(g, "Basic Plastic:", &M::BasicPlasticityString);
        }
        NewNeironDinamicSetting = g.layoutToggle(NewNeironDinamicSetting, "Dynamic net");
    }
    g.endLayoutScrollView();
    g.endArea();
}

// ---- synapse window

void ManagerScript::DoMyWindow(std::int32_t) {
    host::Gui& g = *world().gui();
    markIfBad(g, &ManagerScript::StringWindows);
    StringWindows = g.textField({5, 5, 145, 20}, StringWindows);
    if (g.button({150, 5, 30, 20}, "OK")) {
        host::Object* o = SinapsEdit.get();
        auto* s = o ? o->getComponent<sim::SinapsScript>() : nullptr;
        // Force and type are taken before either is changed, so that both edits fit in one undo
        // step. If the synapse is gone, s is null and the button changes nothing.
        const float forceBefore = s ? static_cast<float>(s->Force()) : 0;
        const int typeBefore = s ? static_cast<int>(s->TypeSinaps()) : 0;
        float force = 0;
        if (s && text::parseFloat(StringWindows, force)) {
            s->setForce(force);
            // The window outlives a selection that a save ended: then there is no neuron to
            // show the marker at.
            if (Selektor()) SelektNeironOn(Selektor());
            // The window closes only when the force was accepted; after a text that does not parse
            // it stays open, with the text marked for correction.
            WindowS = false;
        } else if (s) {
            markBad(&ManagerScript::StringWindows);
            post(world(), "Synapse window: \"" + StringWindows + "\" is not a number; the force stays, the type was applied");
        }
        // The type is applied even when the force text failed, as the message says. The comparison
        // with the earlier values covers both cases and keeps an "OK" that changed nothing out of
        // the history.
        if (s) {
            s->setTypeSinaps(selSinapsInt);
            if (s->Force() != forceBefore || s->TypeSinaps() != typeBefore) {
                History& h = world().service<History>();
                h.record(synapseSet(h, *o, forceBefore, typeBefore, s->Force(), s->TypeSinaps()));
            }
        }
    }
    g.tooltip("Apply the force and the type");
    if (g.button({180, 5, 20, 20}, "x")) WindowS = false;
    g.tooltip("Close without applying (Escape)");
    selSinapsInt = g.selectionGrid({5, 30, 192, 20}, selSinapsInt, kTypeLabels(selSinaps), 4);
    g.tooltip("Synapse type: A adds its force to the target's sum (learns), B shifts the target's threshold, "
              "C makes the target fire, D adds its force (does not learn)");
}

// ---- "OK"

void ManagerScript::applyTexts() {
    host::Object* sel = Selektor();
    auto* n = sel ? sel->getComponent<sim::NeironScript>() : nullptr;
    if (!n) return;
    // The snapshot must come before the first setter, since the loop writes to the neuron as it
    // goes.
    const NeuronValues before = neuronValues(*n);
    std::size_t applied = 0, texts = 0;
    const NeuronField* stopped = nullptr;
    // The walk goes on after a failure just to count the texts for the message. If the fourth one,
    // "Response time", fails, applied is 3 and texts reaches 21, so the message reports 3 applied
    // and 21 - 3 - 1 = 17 below it.
    for (const NeuronField& f : neuronFields()) {
        if (f.kind == NeuronField::Kind::Switch) continue;
        ++texts;
        if (stopped) continue;
        const std::string& t = this->*f.text;
        if (f.kind == NeuronField::Kind::Integer) {
            std::int32_t v = 0;
            if (!text::parseInt(t, v)) {
                stopped = &f;
                continue;
            }
            f.set(*n, v);
        } else {
            float v = 0;
            if (!text::parseFloat(t, v)) {
                stopped = &f;
                continue;
            }
            f.set(*n, v);
        }
        ++applied;
    }
    if (stopped) {
        // As the panel always did, the first text that does not parse ends the apply step.
        markBad(stopped->text);
        post(world(), "Neuron " + text::integer(n->IndexNeiron) + " OK: \"" + stopped->name + "\" is not a number (\"" +
                          this->*stopped->text + "\"): the " + std::to_string(applied) +
                          " fields above it were applied; it, the " + std::to_string(texts - applied - 1) +
                          " below it and the three switches were not");
    } else {
        // Switches cannot fail to parse, but they are written only after every text was accepted,
        // so a stopped apply leaves all three as they were.
        for (const NeuronField& f : neuronFields())
            if (f.kind == NeuronField::Kind::Switch) f.set(*n, this->*f.setting ? 1 : 0);
    }
    // Read back from the neuron rather than from the texts, so the undo step holds the values as
    // stored. A partly applied list is recorded too, because the fields above the failure have
    // changed.
    const NeuronValues after = neuronValues(*n);
    if (after != before) {
        History& h = world().service<History>();
        h.record(neuronSettingsSet(h, *sel, before, after));
    }
}

// ---- making and deleting neurons

void ManagerScript::NewNeironVoid() {
    host::Object* templ = prefabNeiron.get();
    host::Object* giz = GizmaNeiron.get();
    if (!templ || !giz) {
        host::log::error("NewNeironVoid on \"" + object().name() + "\": no neuron template or neuron gizmo");
        return;
    }
    // Tested before anything is made, so a refusal leaves neither a neuron without a number nor a
    // changed area count behind.
    if (EndIndexNeiron == INT32_MAX) {
        world().service<host::StatusMessages>().post("No neuron added: the neuron counter holds the largest number");
        return;
    }
    host::Object& made = world().instantiate(*templ, giz->position(), templ->rotation());
    auto* n = made.getComponent<sim::NeironScript>();
    if (!n) return;
    host::Object* area = includingArea(managerArea(), made.position());
    // A neuron outside every listed area joins the global one; if GlobalArea is empty too,
    // joinArea leaves it without an area.
    joinArea(*n, area ? area : GlobalArea.get());
    n->TypeIndexNeiron(selNewGrid);
    // The counter is raised first, and the raised value becomes the new neuron's number.
    raiseEndIndex();
    sim::setNeuronNumber(made, EndIndexNeiron);
    History& h = world().service<History>();
    // Recorded last, when area, type and number are all set, so the step describes the finished
    // neuron.
    h.record(neuronMade(h, made));
}

void ManagerScript::DeleteNeiron() {
    host::Object* sel = Selektor();
    if (!sel) return;
    // Its area's count, the selection, the active list, every synapse to it (not only the
    // first of a list: a hand-made file may hold two, and one left behind would point at
    // nothing), then the neuron with its own synapses.
    History& h = world().service<History>();
    // takeNeuron runs first, and what it returns is what the undo step is built from. sel must not
    // be used after this call.
    h.record(neuronDeleted(takeNeuron(h, *sel)));
}

}  // namespace editor
