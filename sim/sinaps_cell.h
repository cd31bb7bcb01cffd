#pragma once
// What a transfer reads and writes of one synapse, kept in a dense array beside the synapse
// pool (in slot order, so the synapses of one neuron made together lie together).
#include <cstdint>

#include "sim/sinaps_pulse.h"

namespace sim {

struct SinapsCell {
    // The target's neuron cell, while it is known to hold: found by targetNeuron(), cleared
    // when NeironTarget is written (a death makes every neuron look its links up again).
    void* targetHot = nullptr;
    float Force = 0;
    std::int32_t TypeSinaps = 0;
    PulseState pulse;
    std::uint32_t at = 0;     // the sweep count pulse stands at
    std::uint32_t steps = 0;  // steps run up to at
    // The object is active and not part of a template (kept through objectActiveChanged).
    bool objectLive = false;
    // `enabled`, kept beside the rest of what the display reads.
    bool enabledNow = true;
    // The start step has run (a copy starts again).
    bool started = false;
};

}  // namespace sim
