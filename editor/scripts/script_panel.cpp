// The script panel of ManagerScripting: the two top buttons and, while shown, one box per
// record (its activator above its action, "X" beside it) and "Add Script".
//
// Sections: helpers · onGui · activator box · action box.
#include <iterator>

#include "editor/history/history.h"
#include "editor/history/script_steps.h"
#include "editor/manager_area.h"
#include "editor/number_text.h"
#include "editor/scripts/manager_scripting.h"
#include "host/gui/gui.h"
#include "host/platform/status_messages.h"
#include "sim/area_script.h"

namespace editor {

namespace {

std::vector<std::string> items(const std::array<std::string, 4>& a) { return {a.begin(), a.end()}; }

// Tells three cases apart: no area, the global area, and a named one. An object without an
// AreaScript gives an empty label rather than "Area null".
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

// Without a ManagerArea on the same object the reference is empty, and a button that assigns it
// clears the record's area.
host::Ref<host::Object> selectedArea(const host::Object& manager) {
    auto* ma = manager.getComponent<ManagerArea>();
    return ma ? ma->SelectArea : host::Ref<host::Object>();
}

// The typed text is appended to the name as it stands, without being parsed: "12" looks for an
// object called "Neiron12". When there is no such object the result is empty, so a failed "Find"
// replaces the neuron chosen before with none.
host::Ref<host::Object> neuronNamed(host::World& w, const std::string& index) {
    host::Object* o = w.find("Neiron" + index);
    return o ? host::Ref<host::Object>(*o) : host::Ref<host::Object>();
}

}  // namespace

bool ManagerScripting::parseInto(ScriptNet& s, std::string ScriptNet::*text, float& field, const std::string& what) {
    // parseFloat writes to the field only on success, so the caller's value survives a bad text.
    if (text::parseFloat(s.*text, field)) return true;
    badRecord_ = &s;
    badField_ = text;
    badValue_ = s.*text;
    // Finds the record's place by its address and counts from one for the message: for the third
    // record, two steps past the ones before it give 3.
    std::size_t at = 1;
    for (auto it = ListScript.begin(); it != ListScript.end() && &*it != &s; ++it) ++at;
    world().service<host::StatusMessages>().post("Script " + std::to_string(at) + " OK: \"" + s.*text +
                                                 "\" is not a number; " + what);
    return false;
}

std::string ManagerScripting::textField(host::Gui& g, ScriptNet& s, std::string ScriptNet::*text) {
    // Record and text must both match, because every record draws the same fields. Once the text
    // differs from the rejected one, clearing badRecord_ alone is enough to end the mark.
    if (badRecord_ == &s && badField_ == text) {
        // Marked until it is edited.
        if (s.*text == badValue_) g.markNextField();
        else badRecord_ = nullptr;
    }
    return g.layoutTextField(s.*text);
}

void ManagerScripting::onGui() {
    host::Gui* gp = world().gui();
    if (!gp) return;
    host::Gui& g = *gp;
    History& h = world().service<History>();
    if (g.button({500, 10, 80, 20}, "Edit Script")) VisibleEdit = !VisibleEdit;
    g.tooltip("Show or hide the list of scripts (stimulus rules run every physics step)");
    if (g.button({581, 10, 80, 20}, ScriptOnOff ? "Script: on" : "Script: off")) {
        ScriptOnOff = !ScriptOnOff;
        // The step gets the new state, since the flag has already been flipped. Turning scripts
        // off makes fixedUpdate return at once, which also freezes hunger countdowns.
        h.record(scriptsSwitched(ScriptOnOff));
    }
    g.tooltip("Run the scripts or stop them all");
    if (!VisibleEdit) return;

    g.beginArea({500, 35, 200, g.screenHeight() - 240}, true);
    _ScrollBlok = g.beginLayoutScrollView(_ScrollBlok);
    std::size_t at = 0;
    for (ScriptNet& s : ListScript) {
        // The two boxes write straight into the record, so a copy taken before them is the way to
        // notice an edit. However many fields a pass changes, scriptDiffers leads to at most one
        // undo step for each record.
        const ScriptNet before = s;
        g.beginHorizontal();
        g.beginVertical(true);
        g.beginVertical();
        activatorBox(g, s);
        g.endVertical();
        g.beginVertical();
        actionBox(g, s);
        g.endVertical();
        g.endVertical();
        // The record is just marked here; erasing it now would invalidate the iterator of the
        // running loop.
        if (g.layoutButton("X", {25, 25, false})) DeleteList = &s;
        g.tooltip("Remove this script (Ctrl+Z brings it back)");
        g.endHorizontal();
        if (scriptDiffers(before, s)) h.record(scriptChanged(h, at, before, s));
        ++at;
    }
    if (g.layoutButton("Add Script")) {
        // Appended after the loop, so the new record's box first appears in the next pass. Its
        // index is the list's size minus one, the zero-based position the history works with.
        ListScript.emplace_back();
        h.record(scriptAdded(ListScript.size() - 1));
    }
    g.tooltip("Add a script: choose what it watches, then what it does");
    g.endLayoutScrollView();
    g.endArea();

    if (DeleteList) {
        // The index is counted along with the iterator because the undo step needs the position to
        // put the record back at.
        std::size_t i = 0;
        for (auto it = ListScript.begin(); it != ListScript.end(); ++it, ++i)
            if (&*it == DeleteList) {
                // Recorded before the erase, since the step is built from the record while it
                // still exists.
                h.record(scriptRemoved(h, i, *it));
                ListScript.erase(it);
                break;
            }
        // Never kept past its pass: a later record could take the removed one's address.
        DeleteList = nullptr;
    }
}

void ManagerScripting::activatorBox(host::Gui& g, ScriptNet& s) {
    using text::general;
    switch (s.TypeActivator) {
        case 0:
            // The toolbar is given 0 as its current choice and returns the picked entry, whose box
            // is drawn from the next pass on. No other case here sets the type back to 0, so the
            // choice is made once.
            s.TypeActivator = g.layoutToolbar(0, items(AToolBarString));
            g.tooltip("What the script watches: N a neuron is active, % how many neurons of an area are active, "
                      "! an area's novelty (chosen once)");
            break;
        case 1:
            g.layoutLabel("Activate Neuron");
            g.layoutLabel(neuronLabel(s.ANeiron));
            g.layoutLabel("index neuron:");
            s.IndexANeiron = textField(g, s, &ScriptNet::IndexANeiron);
            if (g.layoutButton("Find")) s.ANeiron = neuronNamed(world(), s.IndexANeiron);
            g.tooltip("Watch the neuron with the index typed above");
            break;
        case 2:
            g.layoutLabel("Activity Level");
            g.layoutLabel(areaLabel(s.AArea));
            if (g.layoutButton("selected Area")) s.AArea = selectedArea(object());
            g.tooltip("Watch the area selected in the area panel");
            g.layoutLabel("Total (" + general(s.threshold) + ")");
            // True stands for "more than" and matches activatorHolds, where both comparisons are
            // strict: with a limit of 3 and ">", four active neurons fire the script and three do
            // not.
            if (g.layoutButton(s.controller ? ">" : "<")) s.controller = !s.controller;
            g.tooltip(s.controller ? "Fires while more neurons are active than the limit; press for fewer"
                                   : "Fires while fewer neurons are active than the limit; press for more");
            s.thresholdString = textField(g, s, &ScriptNet::thresholdString);
            if (g.layoutButton("OK")) parseInto(s, &ScriptNet::thresholdString, s.threshold, "the limit stays");
            g.tooltip("Apply the limit typed above");
            break;
        case 3:
            g.layoutLabel("Originality");
            g.layoutLabel(areaLabel(s.AArea));
            if (g.layoutButton("selected Area")) s.AArea = selectedArea(object());
            g.tooltip("Watch the area selected in the area panel");
            if (s.hunger) {
                if (g.layoutButton("Hunger (" + general(s.threshold) + ")")) s.hunger = !s.hunger;
                g.tooltip("Fires once the novelty stays below the limit for the time below; press for \"New\"");
                s.thresholdString = textField(g, s, &ScriptNet::thresholdString);
                g.layoutLabel("Time (" + general(s.delay) + ")");
                // In this case IndexANeiron holds the text of the time, not a neuron's index, and
                // the "OK" below parses it as such.
                s.IndexANeiron = textField(g, s, &ScriptNet::IndexANeiron);
            } else {
                if (g.layoutButton("New (" + general(s.threshold) + ")")) s.hunger = !s.hunger;
                g.tooltip("Fires while the novelty is above the limit; press for \"Hunger\"");
                s.thresholdString = textField(g, s, &ScriptNet::thresholdString);
            }
            if (g.layoutButton("OK")) {
                // The time first: a limit that does not parse leaves the time written.
                float time = 0;
                if (parseInto(s, &ScriptNet::IndexANeiron, time, "neither the time nor the limit was applied")) {
                    s.delay = time;
                    // The countdown restarts from the new time at once. activatorHolds takes 0.01
                    // off it each step while the novelty is below the limit and fires when nothing
                    // is left: a time of 0.02 fires on the second such step. When the novelty is
                    // no longer below the limit, the countdown is refilled from delay.
                    s.delayStep = time;
                    parseInto(s, &ScriptNet::thresholdString, s.threshold, "the time was applied, the limit was not");
                }
            }
            g.tooltip("Apply the time and the limit typed above");
            break;
        default:
            break;
    }
}

void ManagerScripting::actionBox(host::Gui& g, ScriptNet& s) {
    using text::general;
    switch (s.TypeAct) {
        case 0:
            s.TypeAct = g.layoutToolbar(0, items(ActToolBarString));
            g.tooltip("What the script does: N fires a neuron, M shifts the thresholds of an area's neurons, "
                      "P starts a plasticity period in an area's neurons (chosen once)");
            break;
        case 1:
            g.layoutLabel("Activated Neuron");
            g.layoutLabel(neuronLabel(s.ActNeiron));
            g.layoutLabel("index neuron:");
            s.IndexActNeiron = textField(g, s, &ScriptNet::IndexActNeiron);
            if (g.layoutButton("Find")) s.ActNeiron = neuronNamed(world(), s.IndexActNeiron);
            g.tooltip("Fire the neuron with the index typed above");
            break;
        case 2:
            g.layoutLabel("Modulation");
            g.layoutLabel(areaLabel(s.ActArea));
            if (g.layoutButton("selected Area")) s.ActArea = selectedArea(object());
            g.tooltip("Act on the area selected in the area panel");
            g.layoutLabel("Module (" + general(s.ActMod) + ")");
            // Each action type gives ActModString its own meaning: the threshold shift here, the
            // length of time in the plasticity box.
            s.ActModString = textField(g, s, &ScriptNet::ActModString);
            if (g.layoutButton("OK")) parseInto(s, &ScriptNet::ActModString, s.ActMod, "the shift stays");
            g.tooltip("Apply the threshold shift typed above (added every step the script fires)");
            break;
        case 3:
            g.layoutLabel("Plasticity");
            g.layoutLabel(areaLabel(s.ActArea));
            if (g.layoutButton("selected Area")) s.ActArea = selectedArea(object());
            g.tooltip("Act on the area selected in the area panel");
            g.layoutLabel("Plastic (" + text::fixed(s.ActMod, 2) + ")");
            // ActMod takes the bar's position between 0 and 1 at once, without an "OK". The text
            // below feeds TimeMod instead, and act() sends the two together to each neuron of the
            // area.
            s.ActMod = g.layoutHorizontalScrollbar(s.ActMod, 0, 0, 1);
            g.layoutLabel("Time (" + general(s.TimeMod) + ")");
            s.ActModString = textField(g, s, &ScriptNet::ActModString);
            if (g.layoutButton("OK")) parseInto(s, &ScriptNet::ActModString, s.TimeMod, "the time stays");
            g.tooltip("Apply the time typed above");
            break;
        default:
            break;
    }
}

}  // namespace editor
