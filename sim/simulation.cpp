#include "sim/simulation.h"

namespace sim {

Simulation::Simulation(host::World& w) : world_(w), summators(*this) {
    w.scheduler().addWakeSource(summators);
    w.service<host::LineFeeds>().add(*this);
}

void Simulation::neuronMade() {
    if (stepping_) return;
    stepping_ = true;
    world_.addFixedStep(*this);
}

}  // namespace sim
