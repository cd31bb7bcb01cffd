#pragma once
// The editor controller for areas, on the object named "Manager".
#include "host/core/world.h"
#include "sim/net_registry.h"

namespace editor {

class ManagerArea final : public host::Behaviour<ManagerArea>, public sim::AreaRegistry {
public:
    host::Ref<host::Object> prefabBox;
    host::Ref<host::Object> prefabBall;
};

}  // namespace editor
