// ManagerScript: picking and the selection. The panel is in neuron_panel.cpp.
//
// Sections: helpers · start · pointer handling · highlight · endMode · Selektor ·
// SelektorLetterOut · SelektNeironOn / Off · AddSinaps · SinapsEditFind.
#include "editor/manager_script.h"

#include <algorithm>
#include <vector>

#include "editor/history/history.h"
#include "editor/history/neuron_steps.h"
#include "editor/manager_area.h"
#include "editor/neuron_fields.h"
#include "editor/neuron_pick.h"
#include "editor/number_text.h"
#include "host/gui/free_place.h"
#include "host/gui/gui.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/sinaps_script.h"

namespace editor {

namespace {

constexpr host::Color32 kSynapseRest{221, 221, 221, 109};

// Null both for an empty reference and for an object without the component, so callers need only
// one check.
sim::SinapsScript* synapseOf(const host::Ref<host::Object>& r) {
    host::Object* o = r.get();
    return o ? o->getComponent<sim::SinapsScript>() : nullptr;
}

// Reads the whole look, changes the colours and writes it back, so the widths that setWidths gave
// stay as they are.
void paintLine(host::Object& synapse, host::Color c) {
    if (auto* s = synapse.getComponent<sim::SinapsScript>()) {
        host::LineLook look = s->lineLook();
        look.startColor = look.endColor = c;
        s->setLineLook(look);
    }
}

void setWidths(host::Object& synapse, float start, float end) {
    if (auto* s = synapse.getComponent<sim::SinapsScript>()) {
        host::LineLook look = s->lineLook();
        look.startWidth = start;
        look.endWidth = end;
        s->setLineLook(look);
    }
}

void showDirectionLine(host::Object* neuron, bool shown) {
    if (!neuron) return;
    if (auto* n = neuron->getComponent<sim::NeironScript>())
        if (auto* line = n->directionLine()) line->visible = shown;
}

// The text on the first child of a letter object.
host::TextMesh* letterText(host::Object& letter) {
    host::Object* c = letter.child(0);
    return c ? c->getComponent<host::TextMesh>() : nullptr;
}

// The GUI's own height when the world has a GUI, otherwise that of the host screen.
float screenHeightOf(host::World& w) {
    if (host::Gui* g = w.gui()) return g->screenHeight();
    return static_cast<float>(host::screen().height);
}

float screenWidthOf(host::World& w) {
    if (host::Gui* g = w.gui()) return g->screenWidth();
    return static_cast<float>(host::screen().width);
}

}  // namespace

// Looks on this controller's own object, so both must sit on the same one; callers check for null.
ManagerArea* ManagerScript::managerArea() const { return object().getComponent<ManagerArea>(); }

void ManagerScript::start() {
    if (host::Object* t = world().find("Target")) CamTarget = *t;
}

// ---- each frame

void ManagerScript::update() {
    // Picking comes first, so that a synapse window opened by this frame's click is moved off the
    // panels, and a neuron just selected has its synapses coloured, in the same frame.
    pick();
    keepWindowClear();
    highlight();
}

void ManagerScript::keepWindowClear() {
    host::Gui* g = world().gui();
    if (!WindowS || windowDragged_ || !g) return;
    // What the last pass drew, but the window itself.
    std::vector<host::Rect> others = g->placedRects();
    // The window's own rectangle is among those the last pass placed. Left in, it would count as
    // an obstacle and push the window away from where it already lies.
    others.erase(std::remove(others.begin(), others.end(), WindowsRect), others.end());
    WindowsRect = host::nearestFreePlace(WindowsRect, others, {0, 0, g->screenWidth(), g->screenHeight()});
}

void ManagerScript::pick() {
    host::World& w = world();
    host::Input& in = host::Input::of(w);
    // A press on a GUI control of the last pass reads as no press here.
    if (!in.getMouseButtonDown(host::mouse::Left) || WindowS) return;
    ManagerArea* ma = managerArea();
    // Presses in the strip at the foot of the screen are ignored, since pointer y counts upwards.
    // A press at y = 100 picks with the band at 25 but not at 225.
    float band = ma && ma->BlokVisible ? 225.0f : 25.0f;
    host::Vec2 p = in.mousePosition();
    if (!(p.y > band)) return;
    // While a neuron is selected its panel fills the left column up to kColumnRight (185), so
    // presses up to x = 200 do not reach the scene behind it.
    if (Selektor() && !(p.x > 200)) return;

    host::Camera* cam = host::Camera::main(w);
    if (!cam) return;
    host::Ray ray = cam->screenPointToRay(p);
    auto hit = host::PhysicsWorld::of(w).raycast(ray.origin, ray.direction, 1000);
    // A neuron is hit where its disc is drawn; anything else (a letter, an eye cell, a marker)
    // where its collider is, whichever lies nearer.
    host::Object* picked = hit ? hit->object : nullptr;
    // A disc takes precedence over a neuron's collider at whatever distance; against other objects
    // the nearer wins, and a tie goes to the disc. With a letter at 5, a disc at 7 leaves the
    // letter picked, while one at 4 picks the neuron.
    if (auto disc = neuronUnderPointer(w, *cam, p, 1000, prefabNeiron.get()))
        if (!hit || hit->object->getComponent<sim::NeironScript>() || disc->distance <= hit->distance)
            picked = disc->neuron;
    // A press on empty space ends the neuron selection, the letter or eye cell selection and the
    // eye's own receptor selection.
    if (!picked) {
        Selektor(nullptr);
        SelektorLetterOut(nullptr);
        if (host::Object* eye = EyeObject.get())
            if (auto* e = eye->getComponent<sim::EyeF1>()) e->SelectReceptor(nullptr);
        return;
    }
    host::Ref<host::Object> target = *picked;
    // Each test reads the tag afresh: an earlier one may have re-tagged the object.
    if (target && target->compareTag("Neiron")) {
        if (SelectLetterOut) {
            if (host::Object* letter = SelektorLetterOut()) {
                // The old binding has to be read before ApplyTarget is sent, since undo needs it.
                // A step is recorded only when the binding really changed, so clicking the neuron
                // already bound adds nothing to the history.
                host::Ref<host::Object>* bound = bindingOf(*letter);
                host::Object* before = bound ? bound->get() : nullptr;
                host::send(*letter, "ApplyTarget", target);
                host::send(*letter, "Start");
                if (bound && bound->get() != before)
                    world().service<History>().record(memberBound(world().service<History>(), *letter, before,
                                                                  bound->get()));
            }
            SelektorLetterOut(nullptr);
        } else if (!AddSinapsBool) {
            Selektor(target.get());
        } else if (target.get() != Selektor()) {
            // Reached only for a neuron other than the selected one, so a click on the selected
            // neuron makes no synapse to itself and leaves the adding mode on.
            AddSinaps(target.get());
        }
    }
    if (target && target->compareTag("SelectSinaps")) {
        SinapsEditFind(target.get());
        // Picking stops at the top while the window is open, so if WindowS is set here,
        // SinapsEditFind has just opened it.
        if (WindowS) {
            // Beside the pointer, but all on the screen: near an edge its "OK" and "x" would
            // be out of reach, and while it is open nothing else can be picked. Where it would
            // cover controls of the panels it moves off them (keepWindowClear).
            const float H = screenHeightOf(w), W = screenWidthOf(w);
            // H - p.y turns the upward pointer y into the GUI's downward one. On an 800 by 600
            // screen, a press at (700, 26) would give (705, 549) and is held to (595, 545). The
            // outer max keeps the corner on a screen smaller than the window.
            WindowsRect = {std::max(std::min(p.x + 5, W - 205), 0.0f), std::max(std::min(H - p.y - 25, H - 55), 0.0f),
                           205, 55};
            // Lets keepWindowClear place the newly opened window, even if the user dragged it the
            // last time it was open.
            windowDragged_ = false;
            if (auto* s = synapseOf(SinapsEdit)) selSinapsInt = s->TypeSinaps();
        }
    }
    if (target && target->compareTag("LetterOut")) SelektorLetterOut(target.get());
    if (target && target->compareTag("EyeEdit")) SelektorLetterOut(target.get());
}

// Runs every frame, so a changed synapse type shows without selecting the neuron again. The
// colours last until SelektNeironOff puts the resting look back; a type other than 0 to 2 keeps
// its colour but still gets the wider line.
void ManagerScript::highlight() {
    host::Object* sel = Selektor();
    if (!sel) return;
    auto* n = sel->getComponent<sim::NeironScript>();
    if (!n) return;
    for (const auto& r : n->hitSinaps) {
        host::Object* o = r.get();
        auto* s = synapseOf(r);
        if (!o || !s) continue;
        switch (s->TypeSinaps()) {
            case 0: paintLine(*o, host::Color32{255, 255, 0, 109}.toColor()); break;
            case 1: paintLine(*o, host::Color32{0, 255, 255, 109}.toColor()); break;
            case 2: paintLine(*o, host::Color32{255, 0, 255, 109}.toColor()); break;
            default: break;
        }
        setWidths(*o, 0.3f, 0.4f);
    }
}

// Ends one mode per call, in the order of the tests. With the synapse window open over a selected
// neuron, the first call closes the window and the second, if no adding mode is on, deselects the
// neuron.
bool ManagerScript::endMode() {
    if (WindowS) {
        WindowS = false;
    } else if (AddSinapsBool) {
        AddSinapsBool = false;
    } else if (AddNeironBool) {
        AddNeironBool = false;
        if (host::Object* giz = GizmaNeiron.get()) giz->setActive(false);
    } else if (ManagerArea* ma = managerArea(); ma && ma->AddAreaBool) {
        ma->AddAreaBool = false;
        if (host::Object* giz = ma->Gizma.get()) giz->setActive(false);
    } else if (SelektorLetterOut()) {
        SelektorLetterOut(nullptr);
    } else if (Selektor()) {
        Selektor(nullptr);
    } else {
        return false;
    }
    return true;
}

// ---- properties

void ManagerScript::Selektor(host::Object* v) {
    // The old neuron must be released before _Selektor changes, because SelektNeironOff hides the
    // direction line of Selektor(), not of its argument. SelektNeironOn likewise reads Selektor(),
    // so it runs after the assignment. Passing the selected neuron again runs both, which also
    // ends synapse adding.
    if (host::Object* old = Selektor()) SelektNeironOff(old);
    _Selektor = v;
    if (v) SelektNeironOn(v);
}

void ManagerScript::clearSelection() { Selektor(nullptr); }

void ManagerScript::SelektorLetterOut(host::Object* v) {
    if (host::Object* old = SelektorLetterOut()) {
        if (old->compareTag("LetterOut")) {
            if (auto* t = letterText(*old)) t->color = {1, 1, 1, 1};
        } else if (old->compareTag("EyeEdit")) {
            // The colour of an eye cell is set directly when it is selected, but on release only
            // this message is sent.
            host::send(*old, "SelectOff");
        }
    }
    _SelektorLetterOut = v;
    if (v) {
        if (v->compareTag("LetterOut")) {
            if (auto* t = letterText(*v)) t->color = {0.8f, 0.2f, 0.2f, 1};
        } else if (v->compareTag("EyeEdit")) {
            if (auto* sprite = v->getComponent<host::SpriteRenderer>()) sprite->color = {0.8f, 0.2f, 0.2f, 1};
            host::send(*v, "SelectOn");
        }
        // Letter and neuron selections exclude each other from this side. Passing null skips this,
        // so releasing a letter leaves a selected neuron alone.
        Selektor(nullptr);
        SelectLetterOut = true;
    } else {
        SelectLetterOut = false;
    }
}

// ---- selection

void ManagerScript::SelektNeironOff(host::Object* ObjectSelekt) {
    if (ObjectSelekt)
        if (auto* n = ObjectSelekt->getComponent<sim::NeironScript>())
            for (const auto& r : n->hitSinaps) {
                host::Object* o = r.get();
                auto* s = synapseOf(r);
                if (!o || !s) continue;
                paintLine(*o, kSynapseRest.toColor());
                // Undoes the tag from SelektNeironOn. Without this the target would go on being
                // handled as a synapse end and could not be selected by a click.
                if (host::Object* t = s->NeironTarget().get()) t->setTag("Neiron");
                setWidths(*o, 0.2f, 0.2f);
            }
    showDirectionLine(Selektor(), false);
    if (host::Object* m = SelP.get()) m->setActive(false);
    AddSinapsBool = false;
}

// The marker, the direction line and the texts follow Selektor(), while the tags follow the
// argument; the Selektor setter passes the same neuron for both.
void ManagerScript::SelektNeironOn(host::Object* ObjectSelekt) {
    host::Object* sel = Selektor();
    showDirectionLine(sel, true);
    if (ManagerArea* ma = managerArea()) ma->BlokVisible = false;
    auto* n = sel ? sel->getComponent<sim::NeironScript>() : nullptr;
    if (n) selGridInt = n->TypeIndexNeiron();
    if (host::Object* m = SelP.get()) {
        m->setActive(true);
        if (sel) m->setPosition(sel->position());
    }
    // The tag changes what a click on these neurons does: pick then opens the window for the
    // synapse leading there instead of selecting the neuron.
    if (ObjectSelekt)
        if (auto* on = ObjectSelekt->getComponent<sim::NeironScript>())
            for (const auto& r : on->hitSinaps)
                if (auto* s = synapseOf(r))
                    if (host::Object* t = s->NeironTarget().get()) t->setTag("SelectSinaps");
    if (n) copyTexts(*n);
}

// Driven by the neuronFields table: each entry reads one value as a double and names the member
// that shows it. The narrowing casts give back the field's own type before formatting, and a
// switch goes to its bool and not to a text.
void ManagerScript::copyTexts(const sim::NeironScript& n) {
    for (const NeuronField& f : neuronFields()) {
        const double v = f.get(n);
        switch (f.kind) {
            case NeuronField::Kind::Real: this->*f.text = text::general(static_cast<float>(v)); break;
            case NeuronField::Kind::Integer: this->*f.text = text::integer(static_cast<std::int32_t>(v)); break;
            case NeuronField::Kind::Switch: this->*f.setting = v != 0; break;
        }
    }
}

void ManagerScript::AddSinaps(host::Object* targetS) {
    host::Object* sel = Selektor();
    auto* n = sel ? sel->getComponent<sim::NeironScript>() : nullptr;
    if (!n) return;
    // One synapse at most runs from a neuron to a given target. A duplicate returns early, so the
    // adding mode stays on for another click.
    for (const auto& r : n->hitSinaps)
        if (auto* s = synapseOf(r))
            if (s->NeironTarget().get() == targetS) return;
    host::Object* templ = prefabSinaps.get();
    if (!templ) {
        host::log::error("AddSinaps on \"" + object().name() + "\": no synapse template");
        return;
    }
    host::Object& made = world().instantiate(*templ, sel->position(), object().rotation(), sel);
    if (auto* s = made.getComponent<sim::SinapsScript>()) {
        s->setNeironTarget(targetS);
        s->setForce(0);
    }
    n->hitSinaps.emplace_back(made);
    AddSinapsBool = false;
    History& h = world().service<History>();
    // Recorded last, when the synapse has its target and force and is in the neuron's list.
    h.record(synapseMade(h, *sel, made));
}

// Takes the first synapse that leads to the target; AddSinaps refuses a second one. Without a
// match the window's state and the synapse being edited are left as they were.
void ManagerScript::SinapsEditFind(host::Object* SinapsTarget) {
    host::Object* sel = Selektor();
    auto* n = sel ? sel->getComponent<sim::NeironScript>() : nullptr;
    if (!n) return;
    for (const auto& r : n->hitSinaps) {
        auto* s = synapseOf(r);
        if (!s || s->NeironTarget().get() != SinapsTarget) continue;
        SinapsEdit = r;
        StringWindows = text::general(s->Force());
        WindowS = true;
        return;
    }
}

}  // namespace editor
