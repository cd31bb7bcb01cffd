#pragma once
// The entry block, parent of the letter objects: registers itself with the start object.
#include "host/core/world.h"

namespace sim {

class BlokEnterScript final : public host::Behaviour<BlokEnterScript> {
public:
    // Becomes EntryOject of the start object; logs when there is no start object.
    void start() override;
};

}  // namespace sim
