#pragma once
// The net of bench_step, which other benchmarks measure against: 100,000 neurons (or any
// other count) of types 0 to 3 (no areas) with ten synapses each, of types 0 and 3, to random
// targets, about 5 % of the neurons stimulated each second, warmed up until every synapse has
// finished its first pulse course.
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace bench {

constexpr int kNeurons = 100000;
constexpr int kSynapsesPerNeuron = 10;
constexpr std::int64_t kSynapses = std::int64_t{kNeurons} * kSynapsesPerNeuron;
// Long enough for every new synapse to finish its first pulse course (444 steps).
constexpr int kWarmSteps = 460;

struct BigNet {
    host::World w{7};
    int count;
    int stimuliPerStep;
    std::vector<host::Object*> neurons;
    double bytesPerNeuron = 0, bytesPerSynapse = 0;
    std::uint64_t cursor = 0;

    explicit BigNet(int neuronCount = kNeurons) : count(neuronCount), stimuliPerStep(neuronCount / 20 / 50) {
        host::log::setQuiet(true);
        host::Object& synT = sim::makeSynapseTemplate(w);
        host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
        neurons.reserve(static_cast<std::size_t>(count));
        const double r0 = residentBytes();
        for (int i = 0; i < count; ++i) {
            host::Vec3 p{static_cast<float>(i % 100) * 2, static_cast<float>((i / 100) % 100) * 2,
                         static_cast<float>(i / 10000) * 2};
            host::Object& o = w.instantiate(neuronT, p, host::Quat::identity());
            auto& n = *o.getComponent<sim::NeironScript>();
            n.TypeIndexNeiron(i % 4);
            sim::setNeuronNumber(o, i + 1);
            neurons.push_back(&o);
        }
        const double r1 = residentBytes();
        Lcg rng{12345};
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < kSynapsesPerNeuron; ++j) {
                host::Object* target = neurons[rng.next() % static_cast<std::uint64_t>(count)];
                sim::addSynapse(w, *neurons[static_cast<std::size_t>(i)], synT, target, 1, (j % 2) ? 3 : 0);
            }
        const double r2 = residentBytes();
        bytesPerNeuron = (r1 - r0) / count;
        bytesPerSynapse = (r2 - r1) / (static_cast<double>(count) * kSynapsesPerNeuron);
        for (int i = 0; i < kWarmSteps; ++i) step();
    }

    // Stimulates the next neurons in a fixed stride through the net, then runs one frame of
    // one physics step.
    void step() {
        for (int k = 0; k < stimuliPerStep; ++k) {
            cursor = (cursor + 7919) % static_cast<std::uint64_t>(count);
            host::send(*neurons[cursor], "ActiveNeiron");
        }
        w.advance(0.02);
    }
};

// The one net of this program, made on first use.
inline BigNet& net() {
    static std::unique_ptr<BigNet> n = std::make_unique<BigNet>();
    return *n;
}

}  // namespace bench
