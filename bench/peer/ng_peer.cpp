// The comparison net in neurogarden: 100,000 summators with 10 outgoing synapses each to
// random targets (types 0 and 3, forces uniform in -0.3 ... 0.5); thresholdTop 1,
// DampferAdder 0.05, MaxAdder 4, AnswerTime 0.06, TimeRepose 0.04. Neuron i gets
// "AddSummator" 1.2 before step t when (7i + 729t) mod 1000 < 40. Times the step loop (the
// kicks and one 0.02 s frame per step) and prints one JSON line: steps, seconds, steps per
// second, firings, bytes per synapse (as the net is made, and once its start steps have run:
// the lists of components waiting for them are gone then) and per neuron.
//
//   ng_peer [steps] [threads]      NG_PEER_NEURONS overrides the neuron count; threads
//                                  default to 1
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "host/core/worker_pool.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

using bench::residentBytes;

using bench::Lcg;

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 300;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    const char* envN = std::getenv("NG_PEER_NEURONS");
    const int n = envN ? std::atoi(envN) : 100000;
    constexpr int k = 10;
    host::log::setQuiet(true);

    host::World w{7};
    w.service<host::WorkerPool>().setThreads(static_cast<unsigned>(std::max(threads, 1)));
    host::Object& synT = sim::makeSynapseTemplate(w);
    host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
    {
        auto& t = *neuronT.getComponent<sim::NeironScript>();
        t.setThresholdTop(1);
        t.setDampferAdder(0.05f);
        t.setMaxAdder(4);
        t.AnswerTime = 0.06f;
        t.TimeRepose = 0.04f;
    }
    std::uint64_t firings = 0;
    w.setRoutineObserver([&](host::Component&, std::string_view name) {
        if (name == "StartSummator") ++firings;
    });

    std::vector<host::Object*> neurons;
    neurons.reserve(static_cast<std::size_t>(n));
    const double r0 = residentBytes();
    for (int i = 0; i < n; ++i) {
        host::Vec3 p{static_cast<float>(i % 100) * 2, static_cast<float>((i / 100) % 100) * 2,
                     static_cast<float>(i / 10000) * 2};
        host::Object& o = w.instantiate(neuronT, p, host::Quat::identity());
        o.getComponent<sim::NeironScript>()->TypeIndexNeiron(0);
        sim::setNeuronNumber(o, i + 1);
        neurons.push_back(&o);
    }
    const double r1 = residentBytes();
    Lcg rng{12345};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < k; ++j) {
            host::Object* target = neurons[rng.next() % static_cast<std::uint32_t>(n)];
            sim::addSynapse(w, *neurons[static_cast<std::size_t>(i)], synT, target, rng.uniform(-0.3f, 0.5f),
                            (j % 2) ? 3 : 0);
        }
    const double r2 = residentBytes();
    w.advance(0);  // the start steps, no physics step yet
    const double r3 = residentBytes();
    // The kick is the "AddSummator" operation, called on the record as a script holding it does.
    std::vector<sim::NeironScript*> records;
    records.reserve(neurons.size());
    for (host::Object* o : neurons) records.push_back(o->getComponent<sim::NeironScript>());

    const auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < steps; ++t) {
        // The neurons the rule kicks, found directly: 143 is 7's inverse mod 1000, so
        // (7i + 729t) mod 1000 = r exactly when i mod 1000 = 143 (r - 729t) mod 1000. Each
        // neuron is kicked at most once, so the order of the kicks does not matter.
        const int shift = static_cast<int>((729 * static_cast<std::int64_t>(t)) % 1000);
        for (int r = 0; r < 40; ++r)
            for (int i = 143 * ((r - shift + 1000) % 1000) % 1000; i < n; i += 1000)
                records[static_cast<std::size_t>(i)]->AddSummator(1.2f);
        w.advance(0.02);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "{\"steps\": %d, \"threads\": %d, \"seconds\": %.6f, \"steps_per_s\": %.3f, \"firings\": %llu, \"bytes_per_synapse\": %.1f, "
        "\"bytes_per_neuron\": %.1f, \"bytes_per_synapse_started\": %.1f}\n",
        steps, threads, seconds, seconds > 0 ? steps / seconds : 0.0, static_cast<unsigned long long>(firings),
        (r2 - r1) / (static_cast<double>(n) * k), (r1 - r0) / n, (r3 - r1) / (static_cast<double>(n) * k));
    return 0;
}
