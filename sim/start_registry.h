#pragma once
// What the entry and exit blocks register with the start object; StartSceneScript derives
// from this, so the blocks can reach it without depending on the file subsystem.
#include "host/core/world.h"

namespace sim {

struct StartRegistry {
    virtual ~StartRegistry() = default;
    host::Ref<host::Object> EntryOject;
    host::Ref<host::Object> OutputOject;
};

// The start object's registry (the one component deriving from StartRegistry), or nullptr.
StartRegistry* findStartRegistry(host::World& w);

}  // namespace sim
