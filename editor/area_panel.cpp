// ManagerArea: the area panel.
//
// Sections: helpers · start · making and deleting areas · onGui (top strip, right column,
// details box, spike-pattern view).
#include "editor/manager_area.h"

#include <algorithm>

#include "editor/history/area_steps.h"
#include "editor/history/history.h"
#include "editor/manager_script.h"
#include "editor/number_text.h"
#include "host/gui/gui.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "manipulators/gizmo/area_gizma.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"

namespace editor {

namespace {

// Gives null both for a null object and for an object without an AreaScript, so callers can pass a
// handle's get() straight in and test the result once.
sim::AreaScript* areaScript(host::Object* o) { return o ? o->getComponent<sim::AreaScript>() : nullptr; }

// Copies a fixed pair of captions into the vector handed to selectionGrid; the shape choice and
// the curve choice both go through it.
std::vector<std::string> items(const std::array<std::string, 2>& a) { return {a.begin(), a.end()}; }

}  // namespace

// When the scene has no object named "Target", CamTarget keeps what it held; the code that moves
// the target or reads its position checks the handle for null first.
void ManagerArea::start() {
    if (host::Object* t = world().find("Target")) CamTarget = *t;
}

// ---- areas

host::Object* ManagerArea::AddArea() {
    // The gizmo supplies position, rotation and size, and selGridInt picks the template: 0 is the
    // box, anything else the ball. Both the gizmo and the template are checked before anything is
    // made, so a failed call changes neither the scene nor the list.
    host::Object* giz = Gizma.get();
    auto* gizma = giz ? giz->getComponent<manipulators::AreaGizma>() : nullptr;
    bool ball = selGridInt != 0;
    host::Object* templ = ball ? prefabAreaBall.get() : prefabAreaBox.get();
    if (!gizma || !templ) {
        host::log::error("Add Area on \"" + object().name() + "\": no area gizmo or no area template");
        return nullptr;
    }
    host::Object& made = world().instantiate(*templ, giz->position(), giz->rotation());
    auto* a = made.getComponent<sim::AreaScript>();
    if (ball) {
        float R = gizma->Radiys;
        // The scale is a diameter while the area stores the radius: a gizmo radius of 3 gives
        // scale 6 and R = 3.
        made.setLocalScale({2 * R, 2 * R, 2 * R});
        if (a) a->R = R;
    } else {
        // The gizmo holds half sizes. Unlike the ball's radius, the box's stored sizes are doubled
        // just as the scale is: a gizmo S of 1.5 gives scale 3 and a->S = 3.
        made.setLocalScale({2 * gizma->S, 2 * gizma->H, 2 * gizma->L});
        if (a) {
            a->S = 2 * gizma->S;
            a->H = 2 * gizma->H;
            a->L = 2 * gizma->L;
        }
    }
    if (a) a->Name = NameStrig;
    made.setName("Area(" + NameStrig + ")");
    hitArea.emplace_back(made);
    cloneArea = made;
    History& h = world().service<History>();
    // Recorded last, once the new area has its size and name and stands in hitArea.
    h.record(areaMade(h, made));
    return &made;
}

// Does nothing without a selection or for the global area. An object that has no AreaScript does
// pass the guard and is deleted.
void ManagerArea::DeleteSelectedArea() {
    host::Object* sel = SelectArea.get();
    auto* a = areaScript(sel);
    if (!sel || (a && a->Global)) return;
    // The id is copied before takeArea takes the area out, so the list can be filtered afterwards
    // without going through sel.
    const host::ObjectId id = sel->id();
    History& h = world().service<History>();
    h.record(areaDeleted(takeArea(h, *sel)));
    // An area listed twice leaves the list whole.
    hitArea.erase(std::remove_if(hitArea.begin(), hitArea.end(), [&](const auto& r) { return r.id() == id; }),
                  hitArea.end());
    SelectArea = nullptr;
}

// ---- each GUI pass

void ManagerArea::onGui() {
    // The draw methods below dereference gui() unchecked and rely on this test.
    if (!world().gui()) return;
    drawTopStrip();
    drawRightColumn();
    // Tested after the right column is drawn, because its buttons can change or clear SelectArea;
    // the details then follow the new selection in the same pass.
    if (SelectArea) drawDetails();
    // Cleared here and set again at the end of drawSpikePattern, so the flag tells whether this
    // pass drew the open view.
    SpikePatternShown = false;
    if (SelectArea) drawSpikePattern();
}

// Has two states, switched by AddAreaBool: a lone "Edit Area" button, or the controls for shaping
// and naming a new area. The gizmo is shown on entering the second state and hidden on leaving it.
void ManagerArea::drawTopStrip() {
    host::Gui& g = *world().gui();
    host::Object* giz = Gizma.get();
    auto* gizma = giz ? giz->getComponent<manipulators::AreaGizma>() : nullptr;
    if (!AddAreaBool) {
        if (g.button({350, 10, 80, 20}, "Edit Area")) {
            if (giz) {
                if (host::Object* t = CamTarget.get()) giz->setPosition(t->position());
                giz->setActive(true);
            }
            AddAreaBool = true;
        }
        g.tooltip("Make a new area: shows the area gizmo at the target cursor; drag its yellow handles to size it");
        return;
    }
    if (g.button({350, 10, 80, 20}, "Add Area")) {
        AddArea();
        AddAreaBool = false;
        if (giz) giz->setActive(false);
    }
    g.tooltip("Make the area the gizmo shows, named as below");
    if (g.button({431, 10, 50, 20}, "End")) {
        if (giz) giz->setActive(false);
        AddAreaBool = false;
    }
    g.tooltip("Stop making an area (Escape)");
    selNewGrid = g.selectionGrid({350, 31, 130, 20}, selNewGrid, items(selStrings), 2);
    g.tooltip("Shape of the new area");
    // selNewGrid is what the grid shows and selGridInt the shape in force; comparing them calls
    // BallOnOff on a change of shape, not on each pass.
    if (selNewGrid != selGridInt) {
        selGridInt = selNewGrid;
        if (gizma) gizma->BallOnOff(selGridInt == 1);
    }
    // The number the new area will get in the right column's list: with two areas listed it shows
    // "3 -".
    g.label({330, 52, 20, 22}, std::to_string(hitArea.size() + 1) + " -");
    NameStrig = g.textField({350, 52, 130, 22}, NameStrig);
    if (!gizma) return;
    // Shows the same figures AddArea will store: the radius for a ball, full side lengths for a
    // box.
    if (selGridInt == 1)
        g.label({350, 75, 100, 20}, "R" + text::fixed(gizma->Radiys, 1));
    else
        g.label({350, 75, 130, 20}, text::fixed(2 * gizma->S, 1) + " x " + text::fixed(2 * gizma->H, 1) + " x " +
                                        text::fixed(2 * gizma->L, 1));
}

void ManagerArea::drawRightColumn() {
    host::Gui& g = *world().gui();
    float W = g.screenWidth();
    if (g.button({W - 150, 30, 120, 20}, "Select NULL")) SelectArea = nullptr;
    g.tooltip("Select no area");
    // SelectIndex and the colour sliders keep their old values here, which is harmless because
    // drawDetails uses neither for the global area.
    if (g.button({W - 150, 51, 120, 20}, "Global Area")) SelectArea = GlobalArea;
    g.tooltip("Select the global area (every neuron outside the listed areas that joined it)");
    if (!hitArea.empty()) {
        g.beginArea({W - 150, 72, 135, 150}, true);
        _ScrollBlok = g.beginLayoutScrollView(_ScrollBlok);
        for (std::size_t i = 0; i < hitArea.size(); ++i) {
            host::Object* o = hitArea[i].get();
            auto* a = areaScript(o);
            const bool pressed = g.layoutButton(std::to_string(i + 1) + " - " + (a ? a->Name : std::string()));
            g.tooltip("Select this area and move the target cursor to it");
            // An entry whose object is gone still gets its row, with an empty name, so the
            // numbering of the others holds; pressing it does nothing.
            if (!pressed || !o) continue;
            SelectArea = *o;
            if (host::Object* t = CamTarget.get()) t->setPosition(o->position());
            SelectIndex = static_cast<std::int32_t>(i + 1);
            // Loads the sliders from the chosen area. drawDetails writes the slider values back
            // into the area on each pass, so without this the newly selected area would take on
            // the previous one's colour.
            if (a) {
                SelectR = a->ColorR;
                SelectG = a->ColorG;
                SelectB = a->ColorB;
            }
        }
        g.endLayoutScrollView();
        g.endArea();
    }
    auto* sel = areaScript(SelectArea.get());
    // Comes after the list loop, since DeleteSelectedArea erases from hitArea, which the loop
    // walks by index.
    if (SelectArea && !(sel && sel->Global)) {
        if (g.button({W - 20, 51, 20, 20}, "x")) DeleteSelectedArea();
        g.tooltip("Delete the selected area (its neurons stay, without an area; Ctrl+Z brings it back)");
    }
}

void ManagerArea::drawDetails() {
    host::Gui& g = *world().gui();
    float W = g.screenWidth(), H = g.screenHeight();
    host::Object* o = SelectArea.get();
    auto* a = areaScript(o);
    // Leaves before beginArea, so that the begin and end calls stay paired.
    if (!a) return;
    g.beginArea({W - 150, 225, 135, H - 230}, true);
    _ScrollBlok2 = g.beginLayoutScrollView(_ScrollBlok2);
    if (a->Global) {
        g.layoutLabel("Global Area");
    } else {
        g.layoutLabel(std::to_string(SelectIndex) + " - " + a->Name);
        g.layoutLabel("Color Area RGB:");
        SelectR = g.layoutHorizontalSlider(SelectR, 0, 1);
        SelectG = g.layoutHorizontalSlider(SelectG, 0, 1);
        SelectB = g.layoutHorizontalSlider(SelectB, 0, 1);
        const std::array<float, 3> before{a->ColorR, a->ColorG, a->ColorB};
        if (auto* mr = o->getComponent<host::MeshRenderer>()) mr->material.color = {SelectR, SelectG, SelectB, 0.25f};
        a->ColorR = SelectR;
        a->ColorG = SelectG;
        a->ColorB = SelectB;
        const std::array<float, 3> after{a->ColorR, a->ColorG, a->ColorB};
        // The sliders are written back even when untouched; comparing with the colour read
        // beforehand keeps idle passes out of the history.
        if (after != before) {
            History& h = world().service<History>();
            h.record(areaColoured(h, *o, before, after));
        }
    }
    g.layoutLabel("Total:        " + text::integer(a->amount));
    g.layoutLabel("Total Action: " + text::integer(static_cast<std::int32_t>(a->NeironActionList.size())));
    g.layoutLabel("Novelty:    " + text::fixed(a->LevelOriginality, 0));
    g.layoutLabel("");
    g.layoutLabel("Plastic (" + text::fixed(PlasticForArea, 2) + ")");
    PlasticForArea = g.layoutHorizontalScrollbar(PlasticForArea, 0, 0, 1);
    g.tooltip("The plasticity that the two buttons below hand to the area's neurons");
    bool plastic = g.layoutButton("Plast. OK");
    g.tooltip("Set the plasticity of every neuron of this area to the value above");
    bool basic = g.layoutButton("base. OK");
    g.tooltip("Set the basic plasticity of every neuron of this area to the value above");
    // Both buttons are drawn before either acts. Moving the scrollbar alone changes no neuron.
    if (plastic || basic) {
        std::vector<std::pair<HandlePtr, float>> former;
        History& h = world().service<History>();
        for (host::Object* n : world().findAllWithTag("Neiron"))
            if (auto* ns = n->getComponent<sim::NeironScript>())
                if (ns->Area.get() == o) {
                    float& field = plastic ? ns->Plasticity : ns->BasicPlasticity;
                    // The old value must be saved before the field is overwritten, and just for
                    // neurons that really change: setting 0.5 on neurons at 0.2, 0.5 and 0.5 lists
                    // the first alone. If none differs, no step is recorded.
                    if (field != PlasticForArea) former.emplace_back(h.handle(n), field);
                    field = PlasticForArea;
                }
        if (!former.empty()) h.record(areaPlasticitySet(h, *o, !plastic, PlasticForArea, std::move(former)));
    }
    g.endLayoutScrollView();
    g.endArea();
}

void ManagerArea::drawSpikePattern() {
    host::Gui& g = *world().gui();
    float W = g.screenWidth(), H = g.screenHeight();
    auto* a = areaScript(SelectArea.get());
    // Collapsed, the view is a single button; a press on it opens the view from the next pass on.
    if (!BlokVisible) {
        if (g.button({W - 175, H - 25, 20, 20}, "<")) BlokVisible = true;
        g.tooltip("Show the selected area's spike patterns (the charge curves of its neurons)");
        return;
    }
    if (g.button({W - 175, H - 25, 20, 20}, ">")) BlokVisible = false;
    g.tooltip("Hide the spike patterns");
    // Reopened while a neuron is selected, the view keeps right of the neuron panel's column
    // (its right edge stays), so that the panel's lowest controls take their presses.
    const auto* ms = object().getComponent<ManagerScript>();
    const float left = ms && ms->panelShown() ? ManagerScript::kColumnRight + 5 : 10;
    selBlokInt = g.selectionGrid({left, H - 225, 200, 20}, selBlokInt, items(selBlok), 2);
    g.tooltip("Which charge curve to edit: the positive one or the negative one");
    // Subtracting left from the width fixes the right edge at W - 180, just short of the toggle
    // button at W - 175. With W = 1000 and left = 10 the width is 810 and the edge lies at 820.
    g.beginArea({left, H - 200, W - 180 - left, 195}, true);
    _inventoryScrollBlok = g.beginLayoutScrollView(_inventoryScrollBlok);
    g.beginHorizontal();
    if (a) {
        // A reference into the area's own table, so moving a slider edits the curve at once.
        auto& table = selBlokInt == 0 ? a->Spike1 : a->Spike2;
        for (std::size_t i = 0; i < table.size(); ++i) {
            float& entry = table[i];
            g.beginVertical();
            g.layoutLabel(text::fixed(entry, 1), {40, 0, false});
            const float before = entry;
            entry = g.layoutVerticalSlider(entry, 10, -10);
            // Records one table entry with its old and new value, along with which curve and which
            // index, rather than the whole curve.
            if (entry != before) {
                History& h = world().service<History>();
                h.record(spikeSet(h, *SelectArea.get(), selBlokInt, static_cast<int>(i), before, entry));
            }
            g.endVertical();
        }
    }
    g.endHorizontal();
    g.endLayoutScrollView();
    g.endArea();
    SpikePatternShown = true;
}

}  // namespace editor
