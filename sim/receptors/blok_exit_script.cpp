/*
 * Works like the entry block but fills OutputOject; when the lookup finds no start object, it logs
 * and stores nothing.
 */
#include "sim/receptors/blok_exit_script.h"

#include "host/platform/log.h"
#include "sim/start_registry.h"

namespace sim {

void BlokExitScript::start() {
    StartRegistry* start = findStartRegistry(world());
    if (!start) {
        host::log::error("\"" + object().name() + "\": no start object to register the exit block with");
        return;
    }
    start->OutputOject = object().ref();
}

}  // namespace sim
