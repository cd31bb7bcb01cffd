#pragma once
// A JSON picture of the workspace's net (what `neurogarden run` prints and the window's
// --dump-state writes), and a recorder of firing starts for it.
#include <cstdint>
#include <ostream>
#include <vector>

#include "host/core/world.h"

namespace app {

// Watches every start of a neuron's firing routine ("StartSummator", "StartModule",
// "StartAssociative", "StartWhite") without changing what the net does: counts them per
// neuron and, with a stream, writes one CSV line each (header time,step,index,type).
// One recorder per world at a time; it replaces any routine observer while it lives. Counts
// are kept by object slot, so a firing costs an array store, not a lookup.
class FiringRecorder {
public:
    explicit FiringRecorder(host::World& w, std::ostream* csv = nullptr);
    ~FiringRecorder();
    FiringRecorder(const FiringRecorder&) = delete;
    FiringRecorder& operator=(const FiringRecorder&) = delete;

    int fired(const host::Object& neuron) const;
    std::uint64_t total() const { return total_; }

private:
    void observe(host::Component& owner, std::string_view routine);
    host::World& w_;
    std::ostream* csv_;
    // By object slot: the count, and the generation it belongs to (a reused slot starts at 0).
    std::vector<int> counts_;
    std::vector<std::uint32_t> generations_;
    std::uint64_t total_ = 0;
};

struct SummaryOptions {
    // Neurons listed first, in this order; the others follow in creation order. Empty: the
    // latest load pass of the start object (its NewGameOjectList), when there is one.
    std::vector<host::Ref<host::Object>> loadOrder;
    // Where "fired" comes from; without it every neuron reads 0.
    const FiringRecorder* firings = nullptr;
};

// Writes {"EndIndexNeiron", "neurons": [{index, type, area, position, fired, thresholdTop,
//  bonusThreshold, Adder, Plasticity, FocusNeiron, synapses: [{target, type, force}]}],
//  "areas": [{name, ball, amount, active, LevelOriginality}], "globalArea": {amount, active},
//  "scripts"} as it goes, holding no copy of the net. Area numbers are as a save would write
// them (-1 global, -2 none); a synapse without a target has target null.
void writeSummary(std::ostream& out, host::World& w, const SummaryOptions& options = {});

}  // namespace app
