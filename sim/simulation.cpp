/*
 * Hooks the simulation into its world; fixed stepping waits for neuronMade.
 */
#include "sim/simulation.h"

namespace sim {

Simulation::Simulation(host::World& w) : world_(w), pool_(w.service<host::WorkerPool>()), summators(*this) {
    w.scheduler().addWakeSource(summators);
    w.service<host::LineFeeds>().add(*this);
}

void Simulation::neuronMade() {
    // Registers the step once, however many neurons follow.
    if (stepping_) return;
    stepping_ = true;
    world_.addFixedStep(*this);
}

}  // namespace sim
