#pragma once
// The editor object's shared registries, declared here so the simulation and the net files can
// reach them without depending on the editor: ManagerScript derives from NetRegistry,
// ManagerArea from AreaRegistry, ManagerScripting from ScriptRegistry. Lower code finds them on
// the object named "Manager" by these base types.
#include <cstdint>
#include <climits>
#include <list>
#include <vector>

#include "host/core/world.h"
#include "sim/script_net.h"

namespace sim {

struct NetRegistry {
    virtual ~NetRegistry() = default;
    // The neuron counter: raised by one for every new neuron, which takes the new value.
    std::int32_t EndIndexNeiron = 0;
    // Raises the counter for a new neuron; false, and the counter unchanged, once it holds the
    // largest number (raising it further would wrap to negative numbers already handed out).
    bool raiseEndIndex() {
        if (EndIndexNeiron == INT32_MAX) return false;
        ++EndIndexNeiron;
        return true;
    }
    host::Ref<host::Object> GlobalArea;
    host::Ref<host::Object> prefabNeiron;
    host::Ref<host::Object> prefabSinaps;
    // Ends any neuron selection, so that every neuron carries its tag again (a save finds the
    // neurons by tag). Nothing to end by default.
    virtual void clearSelection() {}
};

struct AreaRegistry {
    virtual ~AreaRegistry() = default;
    host::Ref<host::Object> GlobalArea;
    // Every area object except the global area, in the order made or loaded.
    std::vector<host::Ref<host::Object>> hitArea;
    host::Ref<host::Object> prefabAreaBox;
    host::Ref<host::Object> prefabAreaBall;
};

struct ScriptRegistry {
    virtual ~ScriptRegistry() = default;
    // The scripts, evaluated in list order. A list, so references to records stay valid while
    // records are added or removed.
    std::list<ScriptNet> ListScript;
};

// The live component of `o` that derives from T (a registry is not a component itself).
template <class T>
T* onObject(host::Object* o) {
    if (!o) return nullptr;
    for (host::Component* c : o->components())
        if (c->alive())
            if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
}

// The registries on the object named "Manager", or nullptr.
NetRegistry* findNetRegistry(host::World& w);
AreaRegistry* findAreaRegistry(host::World& w);
ScriptRegistry* findScriptRegistry(host::World& w);

}  // namespace sim
