/*
 * Scans the world for the start object and overwrites its entry reference, so the last block to
 * start is kept.
 */
#include "sim/receptors/blok_enter_script.h"

#include "host/platform/log.h"
#include "sim/start_registry.h"

namespace sim {

void BlokEnterScript::start() {
    StartRegistry* start = findStartRegistry(world());
    if (!start) {
        host::log::error("\"" + object().name() + "\": no start object to register the entry block with");
        return;
    }
    start->EntryOject = object().ref();
}

}  // namespace sim
