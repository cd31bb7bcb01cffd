// One physics step of a large net (bench/big_net.h): 100,000 neurons of types 0 to 3 (no
// areas) with 1,000,000 synapses of types 0 and 3, about 5% of the neurons stimulated each
// second. Reports the step rate, the cost per synapse and step, the memory per neuron and
// synapse, and the step time over a plain sequential read+write pass over as many
// synapse-sized records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/big_net.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

using bench::BigNet;
using bench::kSynapses;
using bench::net;

// A plain pass over as many records as there are synapses, each the size of a synapse record
// with its dense cell: read one field, write another.
struct Record {
    unsigned char bytes[sizeof(sim::SinapsScript) + sizeof(sim::SinapsCell)];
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
        if (s.GoAction || s.BStart != 222 || s.BEnd != 222 || s.BA != 109) ++pulsing;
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
