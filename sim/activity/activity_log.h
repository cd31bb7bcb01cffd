#pragma once
// The net's activity as it runs, kept in rings of bounded size: every firing start, the
// firings of each physics step, the values of a few watched neurons after each step, and each
// area's active count and novelty level after each step. It is the world's net observer
// while it lives; the activity views, recordings and headless traces all read it.
//
// Per firing it writes one ring entry and one dense per-slot counter (no lookup, no
// allocation once the rings hold the kept time); per step one entry per watched neuron and
// area. A scene change forgets everything (the net it watched is gone).
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/world.h"
#include "sim/activity/ring.h"
#include "sim/net_observer.h"

namespace sim {

class NeironScript;

// One firing start.
struct FiringEvent {
    double time = 0;         // the world's time (a physics step's own time inside one)
    std::uint64_t step = 0;  // physics steps taken by then
    std::int32_t index = 0;  // the neuron's IndexNeiron
    std::uint32_t slotType = 0;
    std::uint32_t slot() const { return slotType >> 2; }  // the neuron's slot in its pool
    int type() const { return static_cast<int>(slotType & 3); }
};

// After one physics step.
struct StepTotal {
    double time = 0;
    std::uint64_t step = 0;
    std::uint32_t firings = 0;  // firing starts since the step before
};

// A watched neuron after one physics step.
struct TraceSample {
    double time = 0;
    std::uint64_t step = 0;
    float Adder = 0;
    float threshold = 0;  // thresholdTop, plus bonusThreshold for types 1 to 3
    float Charge = 0;
    std::uint32_t fired = 0;  // firing starts since the sample before
};

// An area after one physics step.
struct AreaSample {
    double time = 0;
    std::uint64_t step = 0;
    std::uint32_t active = 0;  // its active list's length
    float LevelOriginality = 0;
};

class ActivityLog final : public NetObserver {
public:
    // The longest time the views show.
    static constexpr double kMaxWindow = 60;
    // The firing ring grows no further (4M entries, 96 MB); beyond it the oldest go first.
    static constexpr std::size_t kMaxFirings = std::size_t{1} << 22;

    struct Trace {
        host::ObjectId neuron;
        std::int32_t index = 0;
        int type = 0;
        std::uint32_t slot = 0;
        std::uint32_t pendingFired = 0;
        Ring<TraceSample> samples;
    };
    struct AreaTrack {
        host::ObjectId area;
        int number = -1;  // as a save numbers areas: -1 the global area, else its place in the list
        bool global = false;
        std::string name;
        float color[3] = {1, 1, 1};
        Ring<AreaSample> samples;
    };

    // Observes w's net from now on, keeping at least `keepSeconds` of it (0: only what the
    // readers have not taken yet, at most a frame's worth).
    ActivityLog(host::World& w, double keepSeconds);
    ~ActivityLog() override;
    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;

    host::World& world() const { return w_; }
    double keepSeconds() const { return keep_; }

    // The neurons sampled after each step, in this order: neurons kept from the last call
    // keep their samples, the others start afresh. Objects without a neuron are left out.
    void watch(const std::vector<host::ObjectId>& neurons);
    const std::vector<Trace>& traces() const { return traces_; }
    const Trace* traceOf(host::ObjectId neuron) const;

    const Ring<FiringEvent>& firings() const { return firings_; }
    const Ring<StepTotal>& totals() const { return totals_; }
    const std::vector<AreaTrack>& areas() const { return areas_; }

    // Keeps every firing from number `first` on (a reader that must see them all), however
    // old, up to kMaxFirings; UINT64_MAX keeps none for a reader.
    void holdFirings(std::uint64_t first) { hold_ = first; }

    // Firing starts of this neuron since the log began (or since its slot's last owner).
    int fired(const host::Object& neuron) const;
    std::uint64_t total() const { return total_; }
    // Memory held by the rings and the per-slot counters.
    std::size_t bufferBytes() const;
    // Forgets every entry and count.
    void clear();

    void firing(NeironScript& n, int type) override;
    void stepped() override;

private:
    // A slot's counts hold for the neuron of this number (a firing reads the number anyway,
    // while the object's own id lies elsewhere in memory).
    struct SlotCount {
        std::int32_t index = 0;
        std::uint32_t fired = 0;
        std::uint32_t trace = 0;  // 1 + its place in traces_, or 0
    };
    std::size_t stepCapacity() const;
    void sampleTraces(double time, std::uint64_t step);
    void sampleAreas(double time, std::uint64_t step);
    AreaTrack& trackFor(std::size_t at, const host::Object& area, int number);
    SlotCount& slotOf(std::uint32_t slot, std::int32_t index);

    host::World& w_;
    double keep_;
    std::uint64_t sceneChanges_;
    Ring<FiringEvent> firings_;
    Ring<StepTotal> totals_;
    std::vector<Trace> traces_;
    std::vector<AreaTrack> areas_;
    std::vector<SlotCount> slots_;
    std::uint64_t hold_ = UINT64_MAX;
    std::uint64_t total_ = 0;
    std::uint32_t stepFirings_ = 0;
};

}  // namespace sim
