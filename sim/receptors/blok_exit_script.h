#pragma once
// The exit block, parent of the output markers: registers itself with the start object.
#include "host/core/world.h"

namespace sim {

class BlokExitScript final : public host::Behaviour<BlokExitScript> {
public:
    // Becomes OutputOject of the start object; logs when there is no start object.
    void start() override;
};

}  // namespace sim
