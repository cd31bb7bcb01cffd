#pragma once
// A world with a chain of summators like the example chain.xml: each (force 2, threshold 1,
// response 0.25 s, rest 0.5 s) feeds the next. Stimulated at 0, neuron k fires at
// 0.28 (k - 1) s, physics step 14 (k - 1): the sum arrives in the frame after the transfer,
// and the next step fires it.
#include <vector>

#include "host/core/world.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

namespace {

struct ChainNet {
    host::World w;
    host::Object& synT = sim::makeSynapseTemplate(w);
    host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
    std::vector<host::Object*> neurons;

    explicit ChainNet(int count = 6) {
        for (int i = 0; i < count; ++i) neurons.push_back(&add(i + 1, {static_cast<float>(i) * 10, 0, 0}));
        for (int i = 0; i + 1 < count; ++i)
            sim::addSynapse(w, *neurons[static_cast<std::size_t>(i)], synT, neurons[static_cast<std::size_t>(i) + 1], 2, 0);
    }
    host::Object& add(int index, host::Vec3 at) {
        host::Object& o = w.instantiate(neuronT, at, host::Quat::identity());
        sim::setNeuronNumber(o, index);
        auto& n = neuron(o);
        n.AnswerTime = 0.25f;
        n.TimeRepose = 0.5f;
        return o;
    }
    static sim::NeironScript& neuron(host::Object& o) { return *o.getComponent<sim::NeironScript>(); }
    sim::NeironScript& neuron(int index) { return neuron(*neurons[static_cast<std::size_t>(index - 1)]); }
    // Frames of 0.02 s (one physics step each) until the world's time reaches `seconds`.
    void runTo(double seconds) {
        while (w.time() + 1e-9 < seconds) w.advance(0.02);
    }
};

}  // namespace
