#pragma once
// What the status bar and a recording's meta.json show of the net: neurons, synapses and
// active neurons.
#include <cstddef>

#include "host/core/world.h"

namespace app {

struct NetCounts {
    std::size_t neurons = 0;   // neuron records on live, non-template objects (any tag)
    std::size_t synapses = 0;  // synapse records on live, non-template objects
    std::size_t active = 0;    // neurons whose ActionN is set
};

NetCounts countNet(host::World& w);

}  // namespace app
