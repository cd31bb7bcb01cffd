// One physics step of a large net: 100,000 neurons of types 0 to 3 (no areas) with 1,000,000
// synapses of types 0 and 3, about 5% of the neurons stimulated each second. Reports the step
// rate, the cost per synapse and step, the memory per neuron and synapse, and the step time
// over a plain sequential read+write pass over as many synapse-sized records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/store/synapse_store.h"
#include "sim/templates.h"

namespace {

constexpr int kNeurons = 100000;
constexpr int kSynapsesPerNeuron = 10;
constexpr std::int64_t kSynapses = std::int64_t{kNeurons} * kSynapsesPerNeuron;
// 5% of the neurons per second at 50 steps per second.
constexpr int kStimuliPerStep = kNeurons / 20 / 50;
// Long enough for every new synapse to finish its first pulse course (444 steps).
constexpr int kWarmSteps = 460;

using bench::residentBytes;

using bench::Lcg;

struct BigNet {
    host::World w{7};
    std::vector<host::Object*> neurons;
    double bytesPerNeuron = 0, bytesPerSynapse = 0;
    std::uint64_t cursor = 0;

    BigNet() {
        host::log::setQuiet(true);
        host::Object& synT = sim::makeSynapseTemplate(w);
        host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
        neurons.reserve(kNeurons);
        const double r0 = residentBytes();
        for (int i = 0; i < kNeurons; ++i) {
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
        for (int i = 0; i < kNeurons; ++i)
            for (int j = 0; j < kSynapsesPerNeuron; ++j) {
                host::Object* target = neurons[rng.next() % kNeurons];
                sim::addSynapse(w, *neurons[static_cast<std::size_t>(i)], synT, target, 1, (j % 2) ? 3 : 0);
            }
        const double r2 = residentBytes();
        bytesPerNeuron = (r1 - r0) / kNeurons;
        bytesPerSynapse = (r2 - r1) / static_cast<double>(kSynapses);
        for (int i = 0; i < kWarmSteps; ++i) step();
    }

    // Stimulates the next neurons in a fixed stride through the net, then runs one frame of
    // one physics step.
    void step() {
        for (int k = 0; k < kStimuliPerStep; ++k) {
            cursor = (cursor + 7919) % kNeurons;
            host::send(*neurons[cursor], "ActiveNeiron");
        }
        w.advance(0.02);
    }
};

BigNet& net() {
    static std::unique_ptr<BigNet> n = std::make_unique<BigNet>();
    return *n;
}

// A plain pass over as many records as there are synapses, each the size of a synapse record
// with its store row: read one field, write another.
struct Record {
    unsigned char bytes[sizeof(sim::SinapsScript) + sizeof(sim::SynapseRow)];
};
double plainPassSeconds(std::vector<Record>& recs) {
    auto t0 = std::chrono::steady_clock::now();
    for (Record& r : recs) {
        r.bytes[sizeof(Record) - 1] = static_cast<unsigned char>(r.bytes[sizeof(Record) - 2] + 1);
    }
    benchmark::ClobberMemory();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Step(benchmark::State& state) {
    BigNet& n = net();
    double seconds = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        n.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    std::vector<Record> recs(static_cast<std::size_t>(kSynapses));
    plainPassSeconds(recs);  // first touch
    double plain = 1e30;
    for (int i = 0; i < 10; ++i) plain = std::min(plain, plainPassSeconds(recs));
    benchmark::DoNotOptimize(recs.data());

    // The share of synapses in the middle of a pulse display (the rest are at its fixed point).
    std::int64_t pulsing = 0;
    n.w.pool<sim::SinapsScript>().forEach([&](sim::SinapsScript& s) {
        if (s.GoAction() || s.BStart() != 222 || s.BEnd() != 222 || s.BA() != 109) ++pulsing;
    });

    const double perStep = seconds / static_cast<double>(steps);
    state.counters["steps_per_s"] = 1.0 / perStep;
    state.counters["ns_per_synapse_step"] = perStep * 1e9 / static_cast<double>(kSynapses);
    state.counters["bytes_per_neuron"] = n.bytesPerNeuron;
    state.counters["bytes_per_synapse"] = n.bytesPerSynapse;
    state.counters["ratio_to_plain_pass"] = perStep / plain;
    state.counters["plain_pass_ms"] = plain * 1e3;
    state.counters["pulsing_share"] = static_cast<double>(pulsing) / static_cast<double>(kSynapses);
}
BENCHMARK(BM_Step)->Unit(benchmark::kMillisecond)->Iterations(250)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
