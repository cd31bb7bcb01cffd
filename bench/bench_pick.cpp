// Picking a neuron where its disc is drawn, on a net of 100,000 neurons: a cube of them in
// front of the workspace camera, picked at pointer positions all over the screen.
//
// Reports the time per pick by disc (the spatial grid gives the neurons near the pointer's
// ray, each tried against its drawn disc), against the plain ray cast the pick began with
// (`ratio_to_raycast`, the baseline) and against a pass over every neuron's disc
// (`ratio_of_a_full_pass`, what the grid saves).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_support.h"
#include "editor/neuron_pick.h"
#include "host/core/world.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 47;  // 103,823 neurons
constexpr float kSpacing = 3;
constexpr int kPicks = 4000, kPassPicks = 20;

struct Net {
    host::World w;
    host::Object* templ = nullptr;
    host::Camera* cam = nullptr;
    std::vector<host::Vec2> pointer;
    Net() {
        host::screen() = {1280, 720};
        host::Object& synapse = sim::makeSynapseTemplate(w);
        templ = &sim::makeNeuronTemplate(w, &synapse);
        const float half = (kSide - 1) * kSpacing * 0.5f;
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y)
                for (int z = 0; z < kSide; ++z)
                    w.instantiate(*templ, {x * kSpacing - half, y * kSpacing - half, z * kSpacing - half},
                                  templ->rotation());
        host::Object& c = w.createObject("Main Camera");
        c.setPosition({0, 0, -half - 120});
        cam = &c.addComponent<host::Camera>();
        cam->mainCamera = true;
        bench::Lcg rng{7};
        for (int i = 0; i < kPicks; ++i) pointer.push_back({rng.uniform(0, 1280), rng.uniform(0, 720)});
        w.advance(0.02);
    }
};

template <class F>
double usPer(int n, F&& f) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

void BM_PickByDisc(benchmark::State& state) {
    Net net;
    auto& physics = host::PhysicsWorld::of(net.w);
    for (auto _ : state) {
        int found = 0;
        const double ray = usPer(kPicks, [&](int i) {
            host::Ray r = net.cam->screenPointToRay(net.pointer[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(physics.raycast(r.origin, r.direction, 1000));
        });
        const double disc = usPer(kPicks, [&](int i) {
            auto pick = editor::neuronUnderPointer(net.w, *net.cam, net.pointer[static_cast<std::size_t>(i)], 1000, net.templ);
            found += pick ? 1 : 0;
        });
        auto* sprites = net.w.findPool<host::SpriteRenderer>();
        const double pass = usPer(kPassPicks, [&](int i) {
            float best = 1e30f;
            sprites->forEach([&](host::SpriteRenderer& s) {
                if (!s.object().getComponent<sim::NeironScript>()) return;
                if (auto t = host::spriteHitDistance(*net.cam, s, net.pointer[static_cast<std::size_t>(i)]))
                    best = std::min(best, *t);
            });
            benchmark::DoNotOptimize(best);
        });
        state.counters["neurons"] = kSide * kSide * kSide;
        state.counters["us_per_pick"] = disc;
        state.counters["us_per_raycast"] = ray;
        state.counters["ratio_to_raycast"] = disc / ray;
        state.counters["us_per_full_pass"] = pass;
        state.counters["ratio_of_a_full_pass"] = pass / disc;
        state.counters["picks_on_a_neuron"] = static_cast<double>(found) / kPicks;
    }
}
BENCHMARK(BM_PickByDisc)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
