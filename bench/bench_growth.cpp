// Growth of a net to 100,000 neurons in the global area. A row of associative neurons with
// growth on starts it; each stimulated neuron runs its direction finding (the step its firing
// routine takes after the response time), turned each time to a new direction as the pull of
// its neighbours would turn it, and grows a neuron ahead whenever the probe point is free.
//
// Reports the time per direction finding (growth, connection, learning and transfer included)
// near 1,000 and near 100,000 neurons and their ratio, in two orders of stimulation: depth
// first (us_per_compass_*, cost_ratio), the order of the net itself, where a new neuron fires
// from its grower's transfer; and scattered round the growing edge (*_scattered), where each
// finding lands far from the last and nothing it touches is in cache. Also the time per
// free-space test plus sphere query at random points all over the net. The spatial grid, not
// a scan of the net, answers the queries, so the costs stay flat: 100 times the net costs
// what a colder cache costs, not 100 times as much.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "host/core/world.h"
#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

using Clock = std::chrono::steady_clock;

// The neuron counter on "Manager", without the editor's panels and picking.
class BenchManager final : public host::Behaviour<BenchManager>, public sim::NetRegistry {};

constexpr int kTarget = 100000;
constexpr int kRow = 64;           // the starting row, along z
constexpr float kRowSpacing = 8;
constexpr int kMaxFailures = 4;    // a neuron that finds no room this often stops growing
constexpr int kQueries = 20000;    // sphere queries per sample
// Direction findings timed: those that start with the net inside these windows.
constexpr int kSmallFrom = 1000, kSmallTo = 2000;
constexpr int kLargeFrom = kTarget - 5000, kLargeTo = kTarget;

// The direction findings timed in one window of net sizes. The mean leaves out the slowest
// 1% of the calls, so a preemption by the system does not pass for a cost of the net.
struct Window {
    std::vector<double> seconds;
    void add(double s) { seconds.push_back(s); }
    std::size_t calls() const { return seconds.size(); }
    double us() const {
        if (seconds.empty()) return 0;
        std::vector<double> v = seconds;
        std::sort(v.begin(), v.end());
        std::size_t keep = v.size() - v.size() / 100;
        double sum = 0;
        for (std::size_t i = 0; i < keep; ++i) sum += v[i];
        return sum * 1e6 / static_cast<double>(keep);
    }
};

struct Tip {
    sim::NeironScript* neuron;
    int failures;
};

struct GrowingNet {
    host::World w{20240601};
    BenchManager* registry = nullptr;
    std::vector<host::Object*> neurons;
    std::deque<Tip> tips;
    std::mt19937_64 turns{99};
    std::mt19937_64 samples{7};  // the query points, apart from the growth's own draws
    std::int64_t synapses = 0;
    double lastFound = 0;

    GrowingNet() {
        host::log::setQuiet(true);
        host::Object& manager = w.createObject("Manager");
        registry = &manager.addComponent<BenchManager>();
        host::Object& synT = sim::makeSynapseTemplate(w);
        host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
        host::Object& global = sim::makeGlobalArea(w);
        registry->GlobalArea = global;
        auto& area = *global.getComponent<sim::AreaScript>();
        neurons.reserve(kTarget + 1000);
        for (int i = 0; i < kRow; ++i) {
            host::Object& o = w.instantiate(neuronT, {0, 0, i * kRowSpacing}, host::Quat::identity());
            auto& n = *o.getComponent<sim::NeironScript>();
            n.TypeIndexNeiron(2);
            n.Area = global;
            ++area.amount;
            ++registry->EndIndexNeiron;
            sim::setNeuronNumber(o, registry->EndIndexNeiron);
            // The row stays on the active list with a faint charge: every direction finding
            // makes its pass over an active list of this length, whatever the net's size.
            n.ActionN(true);
            n.Charge = 0.01f;
            neurons.push_back(&o);
            tips.push_back({&n, 0});
        }
        w.advance(0.02);
    }

    int size() const { return registry->EndIndexNeiron; }

    host::Vec3 randomDirection() {
        std::uniform_real_distribution<float> u(-1, 1);
        for (;;) {
            host::Vec3 v{u(turns), u(turns), u(turns)};
            float m = host::sqrMagnitude(v);
            if (m > 0.01f && m <= 1) return v / std::sqrt(m);
        }
    }

    // One stimulated neuron: a new direction, then its direction finding, timed. Depth first,
    // a new neuron is stimulated next, as its grower's transfer makes it fire at the next
    // step; breadth first, the stimuli go round the whole growing edge of the net, so each
    // finding lands far from the last one.
    double stimulate(bool depthFirst) {
        Tip tip;
        if (depthFirst) {
            tip = tips.back();
            tips.pop_back();
        } else {
            tip = tips.front();
            tips.pop_front();
        }
        sim::NeironScript& n = *tip.neuron;
        n.VectorTrend = randomDirection();
        const int before = size();
        const std::size_t synapsesBefore = n.hitSinaps.size();
        auto t0 = Clock::now();
        n.Compass();
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        synapses += static_cast<std::int64_t>(n.hitSinaps.size() - synapsesBefore);
        if (size() > before) {
            // The new neuron is the newest collider in the probe sphere: its synapse is the last.
            host::Object* child = n.hitSinaps.back()->getComponent<sim::SinapsScript>()->NeironTarget().get();
            neurons.push_back(child);
            tips.push_back(tip);
            tips.push_back({child->getComponent<sim::NeironScript>(), 0});
        } else if (++tip.failures < kMaxFailures) {
            tips.push_back(tip);
        }
        return dt;
    }

    // Microseconds per sphere query (free-space tests and sphere queries alternating) at
    // points among the neurons.
    double usPerQuery() {
        auto& physics = host::PhysicsWorld::of(w);
        std::uniform_int_distribution<std::size_t> pick(0, neurons.size() - 1);
        std::uniform_real_distribution<float> off(-5, 5);
        std::vector<host::Vec3> points(kQueries);
        for (auto& p : points)
            p = neurons[pick(samples)]->position() + host::Vec3{off(samples), off(samples), off(samples)};
        std::size_t found = 0, free = 0;
        auto t0 = Clock::now();
        for (const host::Vec3& p : points) {
            free += physics.checkSphere(p, 3) ? 0 : 1;
            found += physics.overlapSphere(p, 3).size();
        }
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(free);
        lastFound = static_cast<double>(found) / kQueries;
        return dt * 1e6 / (2.0 * kQueries);
    }
};

struct GrowthRun {
    double compass1k = 0, compass100k = 0, query1k = 0, query100k = 0;
    double found1k = 0, found100k = 0;
    std::int64_t compasses = 0, synapses = 0, timed1k = 0, timed100k = 0;
    int neurons = 0;
};

GrowthRun growOnce(bool depthFirst) {
    GrowingNet net;
    GrowthRun r;
    Window small, large;
    while (net.size() < kTarget && !net.tips.empty()) {
        if (r.query1k == 0 && net.size() >= kSmallFrom) {
            r.query1k = net.usPerQuery();
            r.found1k = net.lastFound;
        }
        const int at = net.size();
        double dt = net.stimulate(depthFirst);
        if (at >= kSmallFrom && at < kSmallTo) small.add(dt);
        else if (at >= kLargeFrom && at < kLargeTo) large.add(dt);
        // Reclaims the destroyed synapse copies (a frame of no time runs no physics step).
        if (++r.compasses % 4096 == 0) net.w.advance(0);
    }
    r.query100k = net.usPerQuery();
    r.found100k = net.lastFound;
    r.compass1k = small.us();
    r.compass100k = large.us();
    r.timed1k = static_cast<std::int64_t>(small.calls());
    r.timed100k = static_cast<std::int64_t>(large.calls());
    r.neurons = net.size();
    r.synapses = net.synapses;
    return r;
}

// Each order grows its net kRuns times (the growth is seeded, so every run makes the same
// net); each figure is the best of the runs, which filters out the load of a shared machine.
constexpr int kRuns = 3;

GrowthRun bestOf(bool depthFirst) {
    GrowthRun best = growOnce(depthFirst);
    for (int i = 1; i < kRuns; ++i) {
        GrowthRun r = growOnce(depthFirst);
        best.compass1k = std::min(best.compass1k, r.compass1k);
        best.compass100k = std::min(best.compass100k, r.compass100k);
        best.query1k = std::min(best.query1k, r.query1k);
        best.query100k = std::min(best.query100k, r.query100k);
    }
    return best;
}

double ratio(double large, double small) { return small > 0 ? large / small : 0; }

void BM_GrowNet(benchmark::State& state) {
    for (auto _ : state) {
        GrowthRun chain = bestOf(true);
        GrowthRun edge = bestOf(false);
        state.counters["neurons"] = chain.neurons;
        state.counters["synapses"] = static_cast<double>(chain.synapses);
        state.counters["compasses"] = static_cast<double>(chain.compasses);
        state.counters["us_per_compass_1k"] = chain.compass1k;
        state.counters["us_per_compass_100k"] = chain.compass100k;
        state.counters["cost_ratio"] = ratio(chain.compass100k, chain.compass1k);
        state.counters["us_per_compass_1k_scattered"] = edge.compass1k;
        state.counters["us_per_compass_100k_scattered"] = edge.compass100k;
        state.counters["cost_ratio_scattered"] = ratio(edge.compass100k, edge.compass1k);
        // Random points all over the net: the grid's cost with little in cache at 100k.
        state.counters["us_per_query_1k"] = std::min(chain.query1k, edge.query1k);
        state.counters["us_per_query_100k"] = std::min(chain.query100k, edge.query100k);
        state.counters["query_ratio"] =
            ratio(std::min(chain.query100k, edge.query100k), std::min(chain.query1k, edge.query1k));
        state.counters["found_per_query_100k"] = chain.found100k;
    }
}
BENCHMARK(BM_GrowNet)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
