#pragma once
// The summator's firing, "StartSummator", as a state machine over the neuron store: the
// firing starts (input ignored, red, active), after AnswerTime it transfers, and after
// TimeRepose it ends. Summators fire by the thousand each step, so a firing here makes no
// routine: its phase and the number of its pending wait sit in the store, its waits in
// buckets here, and the world's routine pass wakes them (as a host::WakeSource) in the order
// every wait began, with the same timing a routine's waits have. A firing of a neuron whose
// firing here still runs runs beside it as the routine NeironScript::StartSummator.
#include <cstdint>

#include "host/core/scheduler.h"
#include "host/core/trivial_vector.h"
#include "host/core/wait_queue.h"

namespace host {
class World;
}

namespace sim {

class NeironScript;
class NeuronStore;
class Simulation;
class SynapseStore;

class SummatorCycle final : public host::WakeSource {
public:
    explicit SummatorCycle(Simulation& sim);

    // Starts a firing of n (`id` in the store) here, unless one runs here already (then false).
    bool start(NeironScript& n, std::uint32_t id);
    // Whether a firing of the neuron with this store id runs here.
    bool firing(std::uint32_t id) const;
    // Ends that firing, if one runs (in the middle of a step, the step finishes first).
    void stop(std::uint32_t id);

    std::uint64_t takeDue(double now, std::uint64_t lastSeq) override;
    std::uint64_t runDue(std::uint64_t before) override;
    std::size_t running() const override { return running_; }

    // What a firing waits for, and where it is between its waits.
    enum Phase : std::uint8_t {
        kIdle,
        kStarting,      // its first step runs (and the routine observer before it)
        kAnswering,     // waits AnswerTime, then transfers
        kTransferring,  // its second step runs
        kResting,       // waits TimeRepose, then ends
        kEnding,        // its last step runs
    };

private:
    struct Wake {
        double wake;
        std::uint64_t seq;
        std::uint32_t neuron;
        // The phase the wait leads to (in the padding): what its wake-up reads is asked for by
        // it, before the store cell that holds the phase has come.
        Phase next;
        NeironScript* record;  // while its firing waits
    };
    void wait(NeironScript& n, std::uint32_t id, float seconds, Phase next);
    void wake(const Wake& k);
    // Asks for the memory the wake-up at due_[j] will read: `stage` 0 what its key names, 1
    // what that leads to (a hint; inlined, as a call whose only effect is a hint is dropped
    // as doing nothing).
    [[gnu::always_inline]] inline void prefetch(std::size_t j, int stage) const;
    // How far ahead the two stages ask, in wake-ups.
    static constexpr std::size_t kAhead = 24, kLater = 8;

    Simulation& sim_;
    host::World& world_;
    NeuronStore& neurons_;
    SynapseStore& synapses_;
    host::WaitQueue<Wake> waits_;
    host::TrivialVector<Wake> due_;
    std::size_t next_ = 0;  // the first of due_ not run yet
    std::size_t running_ = 0;
};

}  // namespace sim
