#pragma once
// A JSON picture of the workspace's net (what `neurogarden run` prints and the window's
// --dump-state writes).
#include <cstdint>
#include <ostream>
#include <vector>

#include "host/core/world.h"
#include "sim/activity/activity_log.h"

namespace app {

struct SummaryOptions {
    // Neurons listed first, in this order; the others follow in creation order. Empty: the
    // latest load pass of the start object (its NewGameOjectList), when there is one.
    std::vector<host::Ref<host::Object>> loadOrder;
    // Where "fired" and "firings" come from (the run's observer); without it they read 0.
    const sim::ActivityLog* firings = nullptr;
    // The world's seed, as given.
    std::uint64_t seed = 1;
};

// Writes {"seconds", "seed", "steps", "firings", "EndIndexNeiron", "neurons": [{index, type, area, position, fired, thresholdTop,
//  bonusThreshold, Adder, Plasticity, FocusNeiron, synapses: [{target, type, force}]}],
//  "areas": [{name, ball, amount, active, LevelOriginality}], "globalArea": {amount, active},
//  "scripts"} as it goes, holding no copy of the net. Area numbers are as a save would write
// them (-1 global, -2 none); a synapse without a target has target null.
void writeSummary(std::ostream& out, host::World& w, const SummaryOptions& options = {});

}  // namespace app
