#pragma once
// One stimulus script: an activator (condition) paired with an action. Kinds start at 0
// ("none chosen yet"): such a record never fires.
#include <cstdint>
#include <string>

#include "host/core/world.h"

namespace sim {

struct ScriptNet {
    // 0 none, 1 neuron active, 2 count of an area's active list, 3 an area's novelty level.
    std::int32_t TypeActivator = 0;
    // 0 none, 1 fire a neuron, 2 shift the threshold bonus of an area's neurons, 3 start a
    // plasticity period in an area's neurons.
    std::int32_t TypeAct = 0;
    host::Ref<host::Object> ANeiron;
    host::Ref<host::Object> AArea;
    // Activator 2: the count limit; activator 3: the novelty limit.
    float threshold = 0;
    // Activator 2: true fires above the limit, false below; equal never fires.
    bool controller = true;
    // Activator 3, hunger mode: the waiting time and the countdown still to run, in units of
    // 0.01 per physics step.
    float delay = 0;
    float delayStep = 0;
    // Editing buffers of the script panel (not saved).
    std::string IndexANeiron = "1";
    std::string thresholdString;
    // Activator 3: true fires when the novelty stays below the limit for the waiting time,
    // false fires when it is above the limit.
    bool hunger = true;
    host::Ref<host::Object> ActNeiron;
    host::Ref<host::Object> ActArea;
    // Action 2: the threshold shift sent each step; action 3: the plasticity to hold (0 to 1).
    float ActMod = 0;
    // Action 3: how long the plasticity is held, in seconds.
    float TimeMod = 0;
    std::string IndexActNeiron;
    std::string ActModString;
};

}  // namespace sim
