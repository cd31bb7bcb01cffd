#pragma once
// The script list on the editor object "Manager": runs every script each physics step and
// draws the script panel (script_panel.cpp).
#include <array>
#include <string>

#include "host/core/world.h"
#include "sim/net_registry.h"
#include "sim/script_net.h"

namespace host {
class Gui;
}

namespace editor {

using sim::ScriptNet;

// ListScript comes from sim::ScriptRegistry.
class ManagerScripting final : public host::Behaviour<ManagerScripting>, public sim::ScriptRegistry {
public:
    // The script panel's list is shown.
    bool VisibleEdit = false;
    // Record marked for removal by the panel; removed at the end of its pass.
    ScriptNet* DeleteList = nullptr;
    host::Vec2 _ScrollBlok;
    std::array<std::string, 4> AToolBarString{"0", "N", "%", "!"};
    std::array<std::string, 4> ActToolBarString{"0", "N", "M", "P"};
    // Scripts are run each physics step; while false nothing runs and countdowns stay put.
    bool ScriptOnOff = true;

    // Each physics step: the runner.
    void fixedUpdate();
    // Each GUI pass: the script panel.
    void onGui();
    // The panel's boxes of one record: its activator, its action (script_panel.cpp).
    void activatorBox(host::Gui& g, ScriptNet& s);
    void actionBox(host::Gui& g, ScriptNet& s);

    // Whether the record's condition holds this step (advances a hunger countdown).
    static bool activatorHolds(ScriptNet& s);
    // Carries out the record's action.
    void act(const ScriptNet& s);

private:
    // The text of a record that did not parse at its last "OK": drawn marked until edited.
    const ScriptNet* badRecord_ = nullptr;
    std::string ScriptNet::*badField_ = nullptr;
    std::string badValue_;
    // Parses the record's text into `field`; when it is not a number, the field stays, the text
    // is marked and the message says what `what` names.
    bool parseInto(ScriptNet& s, std::string ScriptNet::*text, float& field, const std::string& what);
    std::string textField(host::Gui& g, ScriptNet& s, std::string ScriptNet::*text);

public:

    template <class V>
    void refs(V& v) {
        for (ScriptNet& s : ListScript) {
            v(s.ANeiron);
            v(s.AArea);
            v(s.ActNeiron);
            v(s.ActArea);
        }
    }
};

}  // namespace editor
