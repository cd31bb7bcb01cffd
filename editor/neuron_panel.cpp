// ManagerScript: the neuron panel and the synapse window.
//
// Sections: helpers · onGui (top controls, the selected neuron, area controls, parameter list)
// · synapse window · applying the texts · NewNeironVoid · DeleteNeiron.
#include <algorithm>

#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/number_text.h"
#include "host/gui/gui.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace editor {

namespace {

std::vector<std::string> kTypeLabels(const std::array<std::string, 4>& a) { return {a.begin(), a.end()}; }

sim::AreaScript* areaScript(host::Object* o) { return o ? o->getComponent<sim::AreaScript>() : nullptr; }

// Whether p lies in the world-space bounds of the object's collider.
bool boundsContain(host::Object& area, host::Vec3 p) {
    auto* c = area.getComponent<host::Collider>();
    return c && c->bounds().contains(p);
}

// The first listed area whose collider bounds contain p, or nullptr.
host::Object* includingArea(ManagerArea* ma, host::Vec3 p) {
    if (!ma) return nullptr;
    for (const auto& r : ma->hitArea)
        if (host::Object* a = r.get())
            if (boundsContain(*a, p)) return a;
    return nullptr;
}

void joinArea(sim::NeironScript& n, host::Object* area) {
    if (auto* a = areaScript(area)) {
        n.changeArea(area);
        ++a->amount;
    }
}

// A label line and, below it, the text field on `s`.
void row(host::Gui& g, const char* label, std::string& s) {
    g.layoutLabel(label);
    s = g.layoutTextField(s);
}

}  // namespace

// ---- each GUI pass

bool ManagerScript::panelShown() const {
    host::Object* sel = Selektor();
    return sel && sel->getComponent<sim::NeironScript>();
}

void ManagerScript::onGui() {
    host::Gui* gp = world().gui();
    if (!gp) return;
    host::Gui& g = *gp;

    if (!AddNeironBool) {
        if (g.button({210, 10, 80, 20}, "Edit")) {
            AddNeironBool = true;
            if (host::Object* giz = GizmaNeiron.get()) {
                if (host::Object* t = CamTarget.get()) giz->setPosition(t->position());
                giz->setActive(true);
            }
        }
    } else {
        if (g.button({210, 10, 80, 20}, "Add neuron")) {
            host::Object* giz = GizmaNeiron.get();
            bool occupied = false;
            if (giz)
                for (host::Collider* c : host::PhysicsWorld::of(world()).overlapSphere(giz->position(), 1))
                    // The selected neuron's targets wear "SelectSinaps" meanwhile; they are
                    // neurons all the same.
                    if (c->object().compareTag("Neiron") || c->object().compareTag("SelectSinaps")) occupied = true;
            if (!occupied) {
                NewNeironVoid();
                AddNeironBool = false;
                if (giz) giz->setActive(false);
            }
        }
        if (g.button({291, 10, 50, 20}, "END")) {
            AddNeironBool = false;
            if (host::Object* giz = GizmaNeiron.get()) giz->setActive(false);
        }
        selNewGrid = g.selectionGrid({210, 31, 130, 20}, selNewGrid, kTypeLabels(selStrings), 4);
    }

    if (host::Object* sel = Selektor())
        if (auto* n = sel->getComponent<sim::NeironScript>()) drawSelected(*n);

    // The window closes by itself once its synapse is gone. It stays open when the selection
    // ends without that (saving ends it), so what was typed into it is not lost.
    if (WindowS && !SinapsEdit) WindowS = false;
    if (WindowS) WindowsRect = g.window(0, WindowsRect, [this](int id) { DoMyWindow(id); }, "");
}

void ManagerScript::drawSelected(sim::NeironScript& n) {
    host::Gui& g = *world().gui();
    float H = g.screenHeight();

    g.label({200, 130, 200, 20}, "Charge: " + text::general(n.Charge));
    if (host::Camera* cam = host::Camera::main(world()))
        for (const auto& r : n.hitSinaps) {
            host::Object* o = r.get();
            auto* s = o ? o->getComponent<sim::SinapsScript>() : nullptr;
            host::Object* t = s ? s->NeironTarget.get() : nullptr;
            if (!t) continue;
            host::Vec3 sp = cam->worldToScreenPoint(t->position());
            if (sp.z > 0) g.label({sp.x + 10, H - sp.y - 23, 100, 20}, text::fixed(s->Force, 1));
        }
    g.label({5, 5, 180, 20}, "Index neuron: " + text::integer(n.IndexNeiron));
    selGridInt = g.selectionGrid({5, 30, 180, 20}, selGridInt, kTypeLabels(selStrings), 4);
    if (selGridInt != n.TypeIndexNeiron()) n.TypeIndexNeiron(selGridInt);
    if (AddSinapsBool) {
        g.label({5, 55, 250, 20}, "Select neuron on target synapse..");
    } else if (g.button({5, 55, 180, 20}, "Add synapse")) {
        AddSinapsBool = true;
    }
    drawAreaControls(n);
    drawParameters(n);
    if (g.button({150, H - 25, 30, 20}, "OK")) applyTexts();
    if (g.button({5, H - 25, 100, 20}, "Delete neuron")) DeleteNeiron();
}

void ManagerScript::drawAreaControls(sim::NeironScript& n) {
    host::Gui& g = *world().gui();
    host::Object* area = n.Area.get();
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
        if (cleared) {
            if (a) --a->amount;
            n.changeArea(nullptr);
        }
        return;
    }
    if (g.button({5, 80, 180, 20}, "Add Global Area")) joinArea(n, GlobalArea.get());
    if (g.button({5, 105, 180, 20}, "Add Included Area")) {
        ManagerArea* ma = managerArea();
        if (host::Object* inc = includingArea(ma, n.object().position()))
            joinArea(n, inc);
        else if (ma && !ma->hitArea.empty())
            joinArea(n, GlobalArea.get());
    }
}

void ManagerScript::drawParameters(sim::NeironScript& n) {
    host::Gui& g = *world().gui();
    float H = g.screenHeight();
    static const char* const kRule = "____________________";
    g.beginArea({5, 130, 180, H - 160}, true);
    _inventoryScroll = g.beginLayoutScrollView(_inventoryScroll);
    int type = n.TypeIndexNeiron();
    g.layoutLabel("Adder:  " + text::general(n.Adder));
    row(g, "Max adder: ", MaxAdderString);
    row(g, "Damper: ", DampferAdderString);
    row(g, "Upper threshold:", thresholdTopString);
    row(g, "Response time: ", AnswerTimeString);
    row(g, "Time relax: ", TimeReposeString);
    if (type >= 1) {
        g.layoutLabel(kRule);
        g.layoutLabel("t.Top + t.Bonus (t.Bonus)");
        g.layoutLabel(" " + text::general(n.thresholdTop + n.bonusThreshold) + "  (" +
                      text::general(n.bonusThreshold) + ")");
        row(g, "Lower threshold", thresholdDownString);
        row(g, "Negative time", timeIgnoreString);
        row(g, "Damper threshold", DempferBonusThresholdString);
        row(g, "Valuation time", TimeEvaluationString);
        row(g, "Limit repeats", LimitRecurrenceString);
        row(g, "Increasing threshold", thresholdTopUpString);
        row(g, "Adaptation time", AdaptationTimeString);
        row(g, "Basic threshold", thresholdAdaptString);
    }
    if (type == 2) {
        g.layoutLabel(kRule);
        row(g, "Max force synapse:", MaxForceSinapsString);
        row(g, "Speed:", TimeChargeString);
        FocusDinamicSetting = g.layoutToggle(FocusDinamicSetting, "Focus Dynamics");
        if (FocusDinamicSetting) {
            g.layoutLabel("Focus: " + text::general(n.FocusNeiron));
            row(g, "Max focus: ", MaxFocusNeironString);
            row(g, "Focus step:", StepFocusString);
        } else {
            row(g, "Focus:", FocusNeironString);
        }
        PlasticityDinamicSetting = g.layoutToggle(PlasticityDinamicSetting, "Plastic Dynamics");
        if (PlasticityDinamicSetting) {
            g.layoutLabel("Plastic: " + text::general(n.Plasticity));
            row(g, "Basic Plastic:", BasicPlasticityString);
            row(g, "Plastic step:", StepPlasticityString);
        } else {
            row(g, "Plastic:", PlasticityString);
            row(g, "Basic Plastic:", BasicPlasticityString);
        }
        NewNeironDinamicSetting = g.layoutToggle(NewNeironDinamicSetting, "Dynamic net");
    }
    g.endLayoutScrollView();
    g.endArea();
}

// ---- synapse window

void ManagerScript::DoMyWindow(std::int32_t) {
    host::Gui& g = *world().gui();
    StringWindows = g.textField({5, 5, 145, 20}, StringWindows);
    if (g.button({150, 5, 30, 20}, "OK")) {
        host::Object* o = SinapsEdit.get();
        auto* s = o ? o->getComponent<sim::SinapsScript>() : nullptr;
        float force = 0;
        if (s && text::parseFloat(StringWindows, force)) {
            s->Force = force;
            // The window outlives a selection that a save ended: then there is no neuron to
            // show the marker at.
            if (Selektor()) SelektNeironOn(Selektor());
            WindowS = false;
        } else if (s) {
            host::log::error("synapse window OK: \"" + StringWindows + "\" is not a number; the force stays");
        }
        if (s) s->TypeSinaps = selSinapsInt;
    }
    if (g.button({180, 5, 20, 20}, "x")) WindowS = false;
    selSinapsInt = g.selectionGrid({5, 30, 192, 20}, selSinapsInt, kTypeLabels(selSinaps), 4);
}

// ---- "OK"

namespace {
// A plain float field or one the record keeps elsewhere, read and written alike.
struct Field {
    void* p;
    float (*get)(void*);
    void (*set)(void*, float);
    Field(float& f)
        : p(&f), get([](void* q) { return *static_cast<float*>(q); }),
          set([](void* q, float v) { *static_cast<float*>(q) = v; }) {}
    template <class C>
    Field(C& c)
        : p(&c), get([](void* q) { return static_cast<float>(*static_cast<C*>(q)); }),
          set([](void* q, float v) { *static_cast<C*>(q) = v; }) {}
};
}  // namespace

void ManagerScript::applyTexts() {
    host::Object* sel = Selektor();
    auto* n = sel ? sel->getComponent<sim::NeironScript>() : nullptr;
    if (!n) return;
    struct Real {
        const std::string* text;
        Field field;
    };
    auto parseInto = [](const std::string& text, const Field& f) {
        float v = f.get(f.p);
        if (!text::parseFloat(text, v)) return false;
        f.set(f.p, v);
        return true;
    };
    // In table order; row 10 (LimitRecurrence) is the one integer.
    const Real before[] = {{&MaxAdderString, n->MaxAdder},
                           {&DampferAdderString, n->DampferAdder},
                           {&thresholdTopString, n->thresholdTop},
                           {&AnswerTimeString, n->AnswerTime},
                           {&TimeReposeString, n->TimeRepose},
                           {&thresholdDownString, n->thresholdDown},
                           {&timeIgnoreString, n->timeIgnore},
                           {&DempferBonusThresholdString, n->DempferBonusThreshold},
                           {&TimeEvaluationString, n->TimeEvaluation}};
    const Real after[] = {{&thresholdTopUpString, n->thresholdTopUp},
                          {&AdaptationTimeString, n->AdaptationTime},
                          {&thresholdAdaptString, n->thresholdAdapt},
                          {&MaxForceSinapsString, n->MaxForceSinaps},
                          {&TimeChargeString, n->TimeCharge},
                          {&FocusNeironString, n->FocusNeiron},
                          {&MaxFocusNeironString, n->MaxFocus},
                          {&StepFocusString, n->StepFocus},
                          {&PlasticityString, n->Plasticity},
                          {&BasicPlasticityString, n->BasicPlasticity},
                          {&StepPlasticityString, n->StepPlasticity}};
    auto stop = [&](const std::string& text) {
        host::log::error("neuron panel OK on \"" + sel->name() + "\": \"" + text + "\" is not a number; stopped there");
    };
    for (const Real& r : before)
        if (!parseInto(*r.text, r.field)) return stop(*r.text);
    if (!text::parseInt(LimitRecurrenceString, n->LimitRecurrence)) return stop(LimitRecurrenceString);
    for (const Real& r : after)
        if (!parseInto(*r.text, r.field)) return stop(*r.text);
    n->FocusDinamic = FocusDinamicSetting;
    n->PlasticityDinamic = PlasticityDinamicSetting;
    n->NewNeironDinamic = NewNeironDinamicSetting;
}

// ---- making and deleting neurons

void ManagerScript::NewNeironVoid() {
    host::Object* templ = prefabNeiron.get();
    host::Object* giz = GizmaNeiron.get();
    if (!templ || !giz) {
        host::log::error("NewNeironVoid on \"" + object().name() + "\": no neuron template or neuron gizmo");
        return;
    }
    host::Object& made = world().instantiate(*templ, giz->position(), templ->rotation());
    auto* n = made.getComponent<sim::NeironScript>();
    if (!n) return;
    host::Object* area = includingArea(managerArea(), made.position());
    joinArea(*n, area ? area : GlobalArea.get());
    n->TypeIndexNeiron(selNewGrid);
    ++EndIndexNeiron;
    sim::setNeuronNumber(made, EndIndexNeiron);
}

void ManagerScript::DeleteNeiron() {
    host::Object* sel = Selektor();
    if (!sel) return;
    host::Ref<host::Object> gone = *sel;
    auto* n = sel->getComponent<sim::NeironScript>();
    if (n)
        if (auto* a = n->area()) --a->amount;
    Selektor(nullptr);
    // Leaving the active list keeps the area's count of active neurons true.
    if (n && n->ActionN()) n->ActionN(false);
    // Every synapse to it goes, not only the first of a list (a hand-made file may hold two):
    // one left behind would point at nothing.
    for (host::Object* o : world().findAllWithTag("Neiron")) {
        auto* other = o->getComponent<sim::NeironScript>();
        if (!other || o == gone.get()) continue;
        auto& list = other->hitSinaps;
        for (auto it = list.begin(); it != list.end();) {
            host::Object* so = it->get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            if (s && s->NeironTarget.get() == gone.get()) {
                world().destroy(so);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    world().destroy(gone.get());
}

}  // namespace editor
