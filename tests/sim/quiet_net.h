#pragma once
// A world with the neuron and synapse templates, whose neurons never fire from their sums
// (threshold 1000), for tests of what a transfer reaches.
#include "host/core/world.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

struct QuietNet {
    host::World w;
    host::Object& synT = sim::makeSynapseTemplate(w);
    host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);

    sim::NeironScript& make(int type, host::Vec3 pos = {}) {
        host::Object& o = w.instantiate(neuronT, pos, host::Quat::identity());
        auto& n = *o.getComponent<sim::NeironScript>();
        n.TypeIndexNeiron(type);
        n.setThresholdTop(1000);
        return n;
    }
    sim::SinapsScript& connect(sim::NeironScript& from, host::Object* to, float force, int type = 0) {
        return *sim::addSynapse(w, from.object(), synT, to, force, type).getComponent<sim::SinapsScript>();
    }
};

}  // namespace
