// The script panel of ManagerScripting: the two top buttons and, while shown, one box per
// record (its activator above its action, "X" beside it) and "Add Script".
//
// Sections: helpers · onGui · activator box · action box.
#include "editor/manager_area.h"
#include "editor/number_text.h"
#include "editor/scripts/manager_scripting.h"
#include "host/gui/gui.h"
#include "host/platform/log.h"
#include "sim/area_script.h"

namespace editor {

namespace {

std::vector<std::string> items(const std::array<std::string, 4>& a) { return {a.begin(), a.end()}; }

std::string areaLabel(const host::Ref<host::Object>& r) {
    host::Object* o = r.get();
    if (!o) return "Area null";
    auto* a = o->getComponent<sim::AreaScript>();
    if (a && a->Global) return "Global Area";
    return a ? a->Name : std::string();
}

std::string neuronLabel(const host::Ref<host::Object>& r) {
    host::Object* o = r.get();
    return o ? o->name() : "neuron null";
}

// Reads the current choice from the ManagerArea on the same object. With no choice the result is
// empty, so pressing "selected Area" then clears the record's area.
host::Ref<host::Object> selectedArea(const host::Object& manager) {
    auto* ma = manager.getComponent<ManagerArea>();
    return ma ? ma->SelectArea : host::Ref<host::Object>();
}

host::Ref<host::Object> neuronNamed(host::World& w, const std::string& index) {
    // The typed text is appended unchanged: "7" looks for an object named "Neiron7". When none is
    // found the empty result replaces the neuron the record held before.
    host::Object* o = w.find("Neiron" + index);
    return o ? host::Ref<host::Object>(*o) : host::Ref<host::Object>();
}

// Parses `s` into `field`; false (field unchanged, one log line) when it is not a number.
bool parseInto(const std::string& s, float& field) {
    if (text::parseFloat(s, field)) return true;
    host::log::error("script panel OK: \"" + s + "\" is not a number; stopped there");
    return false;
}

}  // namespace

void ManagerScripting::onGui() {
    host::Gui* gp = world().gui();
    if (!gp) return;
    host::Gui& g = *gp;
    // Both buttons come before the visibility test, so scripts can be switched on and off while
    // the list is hidden.
    if (g.button({500, 10, 80, 20}, "Edit Script")) VisibleEdit = !VisibleEdit;
    if (g.button({581, 10, 80, 20}, ScriptOnOff ? "Script: on" : "Script: off")) ScriptOnOff = !ScriptOnOff;
    if (!VisibleEdit) return;

    g.beginArea({500, 35, 200, g.screenHeight() - 240}, true);
    _ScrollBlok = g.beginLayoutScrollView(_ScrollBlok);
    for (ScriptNet& s : ListScript) {
        g.beginHorizontal();
        g.beginVertical();
        // The outer column stacks the activator box over the action box, and the row around it
        // puts "X" to the right. Each begin needs its end in reverse order.
        g.beginVertical();
        activatorBox(g, s);
        g.endVertical();
        g.beginVertical();
        actionBox(g, s);
        g.endVertical();
        g.endVertical();
        // Only marks the record. Erasing it here would pull the element out from under the running
        // loop.
        if (g.layoutButton("X", {25, 25, false})) DeleteList = &s;
        g.endHorizontal();
    }
    // Runs after the loop, so the new record is first drawn on the next pass. Its kinds start at
    // 0, so it cannot fire until both are chosen.
    if (g.layoutButton("Add Script")) ListScript.emplace_back();
    g.endLayoutScrollView();
    g.endArea();

    if (DeleteList) {
        for (auto it = ListScript.begin(); it != ListScript.end(); ++it)
            if (&*it == DeleteList) {
                // The iterator is invalid once its element is erased, so the search has to stop
                // here.
                ListScript.erase(it);
                break;
            }
        // Never kept past its pass: a later record could take the removed one's address.
        DeleteList = nullptr;
    }
}

void ManagerScripting::activatorBox(host::Gui& g, ScriptNet& s) {
    using text::general;
    // A kind is picked once, from the toolbar of kind 0. No box sets it back, so another kind
    // takes a new record.
    switch (s.TypeActivator) {
        case 0:
            // The position in the toolbar is the kind: "N" at position 1 leads to case 1 on the
            // next pass.
            s.TypeActivator = g.layoutToolbar(0, items(AToolBarString));
            break;
        case 1:
            g.layoutLabel("Activate Neuron");
            g.layoutLabel(neuronLabel(s.ANeiron));
            g.layoutLabel("index neuron:");
            s.IndexANeiron = g.layoutTextField(s.IndexANeiron);
            if (g.layoutButton("Find")) s.ANeiron = neuronNamed(world(), s.IndexANeiron);
            break;
        case 2:
            g.layoutLabel("Activity Level");
            g.layoutLabel(areaLabel(s.AArea));
            if (g.layoutButton("selected Area")) s.AArea = selectedArea(object());
            g.layoutLabel("Total (" + general(s.threshold) + ")");
            // The caption is the comparison in force. With ">" and a limit of 5, six active
            // neurons fire the script and five do not.
            if (g.layoutButton(s.controller ? ">" : "<")) s.controller = !s.controller;
            s.thresholdString = g.layoutTextField(s.thresholdString);
            if (g.layoutButton("OK")) parseInto(s.thresholdString, s.threshold);
            break;
        case 3:
            g.layoutLabel("Originality");
            g.layoutLabel(areaLabel(s.AArea));
            if (g.layoutButton("selected Area")) s.AArea = selectedArea(object());
            if (s.hunger) {
                if (g.layoutButton("Hunger (" + general(s.threshold) + ")")) s.hunger = !s.hunger;
                s.thresholdString = g.layoutTextField(s.thresholdString);
                g.layoutLabel("Time (" + general(s.delay) + ")");
                // The text buffer that holds a neuron number in kind 1 holds the waiting time
                // here. It starts as "1", so an untouched field gives a time of 1.
                s.IndexANeiron = g.layoutTextField(s.IndexANeiron);
            } else {
                if (g.layoutButton("New (" + general(s.threshold) + ")")) s.hunger = !s.hunger;
                s.thresholdString = g.layoutTextField(s.thresholdString);
            }
            if (g.layoutButton("OK")) {
                // The time first: a limit that does not parse leaves the time written.
                float time = 0;
                if (parseInto(s.IndexANeiron, time)) {
                    s.delay = time;
                    // Restarts the countdown, so a new time applies from its full length instead
                    // of what was left of the old one. A time of 1 lasts about a hundred physics
                    // steps at 0.01 each.
                    s.delayStep = time;
                    parseInto(s.thresholdString, s.threshold);
                }
            }
            break;
        default:
            break;
    }
}

// Follows the activator box: kind 0 offers the toolbar, and number texts stay in their buffer
// until "OK", while the labels show the values in use.
void ManagerScripting::actionBox(host::Gui& g, ScriptNet& s) {
    using text::general;
    switch (s.TypeAct) {
        case 0:
            s.TypeAct = g.layoutToolbar(0, items(ActToolBarString));
            break;
        case 1:
            g.layoutLabel("Activated Neuron");
            g.layoutLabel(neuronLabel(s.ActNeiron));
            g.layoutLabel("index neuron:");
            s.IndexActNeiron = g.layoutTextField(s.IndexActNeiron);
            if (g.layoutButton("Find")) s.ActNeiron = neuronNamed(world(), s.IndexActNeiron);
            break;
        case 2:
            g.layoutLabel("Modulation");
            g.layoutLabel(areaLabel(s.ActArea));
            if (g.layoutButton("selected Area")) s.ActArea = selectedArea(object());
            g.layoutLabel("Module (" + general(s.ActMod) + ")");
            s.ActModString = g.layoutTextField(s.ActModString);
            if (g.layoutButton("OK")) parseInto(s.ActModString, s.ActMod);
            break;
        case 3:
            g.layoutLabel("Plasticity");
            g.layoutLabel(areaLabel(s.ActArea));
            if (g.layoutButton("selected Area")) s.ActArea = selectedArea(object());
            g.layoutLabel("Plastic (" + text::fixed(s.ActMod, 2) + ")");
            // Takes effect without "OK": the scrollbar writes the plasticity directly, within 0 to
            // 1.
            s.ActMod = g.layoutHorizontalScrollbar(s.ActMod, 0, 0, 1);
            g.layoutLabel("Time (" + general(s.TimeMod) + ")");
            s.ActModString = g.layoutTextField(s.ActModString);
            // The same buffer feeds ActMod in kind 2 and TimeMod here. The two uses cannot mix,
            // because a record keeps the kind it was given.
            if (g.layoutButton("OK")) parseInto(s.ActModString, s.TimeMod);
            break;
        default:
            break;
    }
}

}  // namespace editor
