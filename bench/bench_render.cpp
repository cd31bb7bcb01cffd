// Frames of the workbench window with software OpenGL (Mesa's llvmpipe under Xvfb), each
// against a baseline measured in the same run:
// - lines_ratio_10k, lines_ratio_100k: a net of 10,000 (100,000) neurons with ten synapses
//   each, the camera orbiting it by one degree a frame (so that every frame draws anew),
//   against the same net without its synapses;
// - idle_ratio: the 10,000-neuron net at rest under a still camera (the world runs, but
//   nothing drawn changes from one frame to the next), against an empty scene.
//
// Each net is a cubic grid of neurons (3 units apart) whose synapses go to the next ten
// neurons in grid order, seen whole by the main camera; nothing fires. Their lines are pale
// and translucent (0.2 wide, alpha 109): the orbiting nets' target ends run their pale blue
// course, the idle net's stay put. A frame is the window's whole frame: SDL events, the
// world advanced by one physics step, the GUI pass, both draws, the swap and glFinish.
//
// Counters per scene: frame_ms_<scene>; draw_calls_<scene>; vertices_<scene>,
// fragments_<scene> (shader invocations) and samples_<scene> (that passed the depth test) in
// the 3D pass of one frame counted apart from the timed ones, where Mesa gives them; and
// build_s_<scene> for the nets.
// Without a display the program starts itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#ifdef NG_HAVE_WINDOW
#include <unistd.h>

#include "host/gl/window.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Scene {
    const char* name;
    int neurons;    // 0: an empty scene
    bool synapses;  // ten a neuron
    bool orbit;     // the camera orbits the net; else it stands still and the lines rest
    int frames;     // timed
};

struct Measure {
    double frameMs = 0;
    int drawCalls = 0;
    double buildSeconds = 0;
    host::gl::WorkCounter::Counts counts;
};

// Places the camera on its orbit around the origin at `degrees`, `distance` away.
void orbitTo(host::Object& cam, float degrees, float distance) {
    float a = degrees * 0.017453292f;
    host::Vec3 p{distance * std::sin(a), distance * 0.2f, -distance * std::cos(a)};
    cam.setPosition(p);
    cam.setRotation(host::lookRotation(host::Vec3{0, 0, 0} - p));
}

void buildNet(host::World& w, const Scene& s) {
    host::Object& synapse = sim::makeSynapseTemplate(w);
    host::Object& neuron = sim::makeNeuronTemplate(w, &synapse);
    int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(s.neurons))));
    const float spacing = 3;
    float half = (static_cast<float>(side) - 1) * spacing / 2;
    std::vector<host::Object*> made;
    made.reserve(static_cast<std::size_t>(s.neurons));
    for (int i = 0; i < s.neurons; ++i) {
        int x = i % side, y = (i / side) % side, z = i / (side * side);
        host::Vec3 p{static_cast<float>(x) * spacing - half, static_cast<float>(y) * spacing - half,
                     static_cast<float>(z) * spacing - half};
        host::Object& n = w.instantiate(neuron, p, host::Quat::identity());
        sim::setNeuronNumber(n, i + 1);
        n.getComponent<sim::NeironScript>()->TypeIndexNeiron(i % 4);
        made.push_back(&n);
    }
    if (!s.synapses) return;
    for (int i = 0; i < s.neurons; ++i)
        for (int k = 1; k <= 10; ++k) {
            host::Object& o = sim::addSynapse(w, *made[static_cast<std::size_t>(i)], synapse,
                                              made[static_cast<std::size_t>((i + k) % s.neurons)], 1);
            auto* script = o.getComponent<sim::SinapsScript>();
            script->setBStart(222);
            script->setBEnd(222);
            script->setBA(109);
            script->setBH(0.2f);  // the line shows (221, 221, 222, 109), 0.2 wide
            script->setUp(s.orbit);  // true: the target end runs its course; false: it rests
        }
}

// Builds the scene into a window's world, warms up, then times `frames` frames and counts
// one more.
Measure measure(const Scene& s) {
    host::gl::WindowOptions o;
    o.title = "bench_render";
    o.vsync = false;
    host::gl::Window win(o);
    Measure m;
    if (!win.open()) return m;
    host::World& w = win.world();

    auto t0 = Clock::now();
    host::Object& cam = w.createObject("Main Camera");
    auto& camera = cam.addComponent<host::Camera>();
    camera.mainCamera = true;
    camera.clearFlags = host::ClearFlags::SolidColor;
    camera.farClip = 5000;
    float distance = 10;
    if (s.neurons > 0) {
        buildNet(w, s);
        float side = std::ceil(std::cbrt(static_cast<float>(s.neurons)));
        distance = (side - 1) * 1.5f * 3.2f + 10;
    }
    float degrees = 0;
    orbitTo(cam, degrees, distance);
    auto frame = [&] {
        if (s.orbit) orbitTo(cam, degrees += 1, distance);
        win.frame(0.02);
    };
    // Start steps (the synapses draw their lines), then warm up.
    for (int i = 0; i < 3; ++i) frame();
    win.finish();
    m.buildSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    auto start = Clock::now();
    for (int i = 0; i < s.frames; ++i) frame();
    win.finish();
    m.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / s.frames;
    m.drawCalls = win.drawStats().drawCalls;
    win.countWork(true);
    frame();
    m.counts = win.workCounts();
    return m;
}

void BM_WindowFrames(benchmark::State& state) {
    const Scene scenes[] = {
        {"empty", 0, false, false, 200},         {"idle_10k", 10000, true, false, 100},
        {"lines_10k", 10000, true, true, 40},    {"bare_10k", 10000, false, true, 40},
        {"lines_100k", 100000, true, true, 8},   {"bare_100k", 100000, false, true, 20},
    };
    for (auto _ : state) {
        std::map<std::string, double> ms;
        for (const Scene& s : scenes) {
            Measure m = measure(s);
            if (m.frameMs <= 0) {
                state.SkipWithError("no window (is there a display?)");
                return;
            }
            std::string k = s.name;
            ms[k] = m.frameMs;
            state.counters["frame_ms_" + k] = m.frameMs;
            state.counters["draw_calls_" + k] = m.drawCalls;
            if (s.neurons > 0) state.counters["build_s_" + k] = m.buildSeconds;
            if (m.counts.vertices >= 0) state.counters["vertices_" + k] = static_cast<double>(m.counts.vertices);
            if (m.counts.fragments >= 0) state.counters["fragments_" + k] = static_cast<double>(m.counts.fragments);
            if (m.counts.samples >= 0) state.counters["samples_" + k] = static_cast<double>(m.counts.samples);
        }
        state.counters["lines_ratio_10k"] = ms["lines_10k"] / ms["bare_10k"];
        state.counters["lines_ratio_100k"] = ms["lines_100k"] / ms["bare_100k"];
        state.counters["idle_ratio"] = ms["idle_10k"] / ms["empty"];
    }
}
BENCHMARK(BM_WindowFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("NG_BENCH_UNDER_XVFB")) {
        setenv("NG_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x800x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::fprintf(stderr, "bench_render: no display and no xvfb-run\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

int main() {
    std::fprintf(stderr, "bench_render: built without the window (NG_WINDOW=OFF)\n");
    return 0;
}

#endif
