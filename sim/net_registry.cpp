#include "sim/net_registry.h"

#include "sim/start_registry.h"

namespace sim {

NetRegistry* findNetRegistry(host::World& w) { return onObject<NetRegistry>(w.find("Manager")); }
AreaRegistry* findAreaRegistry(host::World& w) { return onObject<AreaRegistry>(w.find("Manager")); }
ScriptRegistry* findScriptRegistry(host::World& w) { return onObject<ScriptRegistry>(w.find("Manager")); }

StartRegistry* findStartRegistry(host::World& w) {
    // The start object is the main camera's object; search every object's components only
    // as a last resort (it is found once per block start).
    StartRegistry* found = nullptr;
    for (std::uint32_t i = 0; !found && i < w.objectSlots(); ++i) {
        host::Object* o = w.objectAt(i);
        if (o && !o->isTemplate()) found = onObject<StartRegistry>(o);
    }
    return found;
}

}  // namespace sim
