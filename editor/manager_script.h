#pragma once
// The editor controller for neurons and synapses, on the object named "Manager".
#include "host/core/world.h"
#include "sim/net_registry.h"

namespace editor {

class ManagerScript final : public host::Behaviour<ManagerScript>, public sim::NetRegistry {
public:
    host::Ref<host::Object> prefabNeiron;
    host::Ref<host::Object> prefabSinaps;
};

}  // namespace editor
