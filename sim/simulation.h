#pragma once
// The simulation of one world's net: the neuron and synapse stores, the physics step's sweep
// over the neurons (registered with the world for the physics step in the place the neuron
// records' type takes among the component types), the summators' firing cycle, and the
// synapse lines handed to the renderer. Made with the world's first neuron or synapse record.
#include <cstdint>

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
    // Every visible synapse line, with its ends and the look its display gives now
    // (synapse_lines.cpp).
    void feedLines(host::LineSink& sink) override;
    // Changes when a line may have changed: an edit of the synapses' lines, or a step while
    // some display still moves.
    std::uint64_t linesVersion() const override;

private:
    host::World& world_;
    bool stepping_ = false;

public:
    NeuronStore neurons;
    SynapseStore synapses;
    SummatorCycle summators;
};

}  // namespace sim
