#pragma once
// The simulation of one world's net: the neuron and synapse stores, the physics step's sweep
// over the neurons (registered with the world for the physics step in the place the neuron
// records' type takes among the component types), the summators' firing cycle, and the
// synapse lines handed to the renderer. Made with the world's first neuron or synapse record.
#include <cstdint>
#include <vector>

#include "host/core/trivial_vector.h"
#include "host/core/worker_pool.h"
#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/store/neuron_store.h"
#include "sim/store/synapse_store.h"
#include "sim/summator_cycle.h"

namespace sim {

class Simulation final : public host::FixedStep, public host::LineFeed {
public:
    explicit Simulation(host::World& w);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;
    static Simulation& of(host::World& w) { return w.service<Simulation>(); }

    host::World& world() const { return world_; }
    // The synapses' step count: the physics steps so far (their pulse displays count them).
    std::uint32_t stepCount() const { return static_cast<std::uint32_t>(world_.physicsSteps()); }

    // Called as each neuron record is made: the first puts the sweep into the physics step.
    void neuronMade();

    // The physics step's sweep over every neuron (neuron_sweep.cpp).
    void fixedStep() override;

    // Whether the next step runs on several threads: then a neuron that starts a firing has
    // the links its transfer needs found ahead by that step's parts (findLinksAhead), once.
    bool findsAhead() const { return pool_.threads() > 1; }
    void findLinksAhead(std::uint32_t id) {
        NeuronFiring& f = neurons.firing(id);
        if (f.findTicket >> 32 == findStep_) return;
        f.findTicket = std::uint64_t{findStep_} << 32 | toFind_.size();
        toFind_.push_back(id);
    }
    // Every visible synapse line, with its ends and the look its display gives now
    // (synapse_lines.cpp).
    void feedLines(host::LineSink& sink) override;
    // Changes when a line may have changed: an edit of the synapses' lines, or a step while
    // some display still moves.
    std::uint64_t linesVersion() const override;

private:
    // The sweep on several threads (neuron_sweep.cpp).
    void sweepInParts(unsigned parts);

    host::World& world_;
    // The world's: the parts of the step run on it.
    host::WorkerPool& pool_;
    bool stepping_ = false;
    // The neurons that crossed a threshold in the last step; the sweep runs in parts while
    // they are fewer than one in kCrossingShare.
    std::uint32_t crossed_ = 0;
    static constexpr std::uint64_t kCrossingShare = 64;
    // Each part's crossing neurons, by store id (kept from step to step).
    std::vector<host::TrivialVector<std::uint32_t>> crossers_;
    // The neurons whose links the next step finds ahead (tickets of step findStep_), and those
    // of the step under way.
    host::TrivialVector<std::uint32_t> toFind_, finding_;
    std::uint32_t findStep_ = 1;

public:
    NeuronStore neurons;
    SynapseStore synapses;
    SummatorCycle summators;
};

}  // namespace sim
