// One physics step of a large net (bench/big_net.h): neurons of types 0 to 3 (no areas) with
// ten synapses each, of types 0 and 3, about 5% of the neurons stimulated each second; at
// 100,000 and 1,000,000 neurons, on one thread and on more (the world's worker pool). Reports
// the step rate, `speedup` (the rate over the one-thread rate on the same stretch of steps), the
// cost per synapse and step, the memory per neuron and synapse, and the step time over a plain
// sequential read+write pass over as many synapse-sized records.
//   bench_step [--benchmark_filter=...] [threads]   (threads: the most to try, default every core)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/big_net.h"
#include "host/core/worker_pool.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/store/synapse_store.h"
#include "sim/templates.h"

namespace {

using bench::BigNet;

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

// The net of the size measured now (one at a time: the large one takes gigabytes).
BigNet& netOf(int neurons) {
    static std::unique_ptr<BigNet> n;
    if (!n || n->count != neurons) {
        n.reset();
        n = std::make_unique<BigNet>(neurons);
    }
    return *n;
}

// Runs `steps` steps of n on `threads` threads; returns their seconds.
double timedSteps(BigNet& n, unsigned threads, int steps) {
    host::WorkerPool& pool = n.w.service<host::WorkerPool>();
    if (pool.threads() != threads) {
        pool.setThreads(threads);
        auto wake = [](unsigned) {};  // the new workers up before the clock starts
        pool.run(threads, wake);
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) n.step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration is a block of steps on `threads` threads; on more than one, each block is
// followed by as many steps on one thread, so that the speedup compares the same stretch of
// the net's life.
void BM_Step(benchmark::State& state) {
    constexpr int kBlock = 50;
    const int neurons = static_cast<int>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    BigNet& n = netOf(neurons);
    double seconds = 0, oneThread = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        seconds += timedSteps(n, threads, kBlock);
        if (threads > 1) oneThread += timedSteps(n, 1, kBlock);
        steps += kBlock;
    }
    const double synapses = static_cast<double>(neurons) * bench::kSynapsesPerNeuron;
    const double perStep = seconds / static_cast<double>(steps);
    state.counters["steps_per_s"] = 1.0 / perStep;
    state.counters["ns_per_synapse_step"] = perStep * 1e9 / synapses;
    if (threads > 1) {
        state.counters["speedup"] = oneThread / seconds;
        return;
    }

    std::vector<Record> recs(static_cast<std::size_t>(synapses));
    plainPassSeconds(recs);  // first touch
    double plain = 1e30;
    for (int i = 0; i < 10; ++i) plain = std::min(plain, plainPassSeconds(recs));
    benchmark::DoNotOptimize(recs.data());

    // The share of synapses in the middle of a pulse display (the rest are at its fixed point).
    std::int64_t pulsing = 0;
    n.w.pool<sim::SinapsScript>().forEach([&](sim::SinapsScript& s) {
        if (s.GoAction() || s.BStart() != 222 || s.BEnd() != 222 || s.BA() != 109) ++pulsing;
    });
    state.counters["bytes_per_neuron"] = n.bytesPerNeuron;
    state.counters["bytes_per_synapse"] = n.bytesPerSynapse;
    state.counters["ratio_to_plain_pass"] = perStep / plain;
    state.counters["plain_pass_ms"] = plain * 1e3;
    state.counters["pulsing_share"] = static_cast<double>(pulsing) / synapses;
}

// The thread counts tried: 1, then doubling up to `most`, and `most` itself.
std::vector<unsigned> threadCounts(unsigned most) {
    std::vector<unsigned> counts{1};
    for (unsigned t = 2; t < most; t *= 2) counts.push_back(t);
    if (most > 1) counts.push_back(most);
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    unsigned most = host::WorkerPool::cores();
    if (argc > 1) most = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
    for (const int neurons : {100000, 1000000}) {
        const int iterations = neurons >= 1000000 ? 4 : 10;
        for (const unsigned t : threadCounts(most))
            benchmark::RegisterBenchmark("BM_Step", BM_Step)
                ->Args({neurons, static_cast<std::int64_t>(t)})
                ->ArgNames({"neurons", "threads"})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
