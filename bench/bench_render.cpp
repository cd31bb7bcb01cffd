// Frames per second of the workbench window with software OpenGL (Mesa's llvmpipe under
// Xvfb) for nets of 1,000, 10,000 and 100,000 neurons with ten synapses each, against the
// frame of an empty scene measured in the same run.
//
// Each net is a cubic grid of neurons (3 units apart) whose synapses go to the next ten
// neurons in grid order, all at rest (pale, translucent: the sorted path), seen whole by the
// main camera. A frame is the window's whole frame: SDL events, the world advanced by one
// physics step (nothing fires), the GUI pass, both draws, the swap and glFinish.
//
// Counters: frame_ms_<n> and fps_<n> per net, ratio_<n> = frame_ms_<n> / frame_ms_empty,
// draw_calls_<n> (instanced batches: a handful whatever the size), build_s_<n>.
// Without a display the program starts itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

struct Measure {
    double frameMs = 0;
    int drawCalls = 0;
    double buildSeconds = 0;
};

// Builds the net (none for 0) into the window's world, then times `frames` frames after a
// few to warm up.
Measure measure(int neurons, int frames) {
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
    if (neurons > 0) {
        host::Object& synapse = sim::makeSynapseTemplate(w);
        host::Object& neuron = sim::makeNeuronTemplate(w, &synapse);
        int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(neurons))));
        const float spacing = 3;
        float half = (static_cast<float>(side) - 1) * spacing / 2;
        std::vector<host::Object*> made;
        made.reserve(static_cast<std::size_t>(neurons));
        for (int i = 0; i < neurons; ++i) {
            int x = i % side, y = (i / side) % side, z = i / (side * side);
            host::Vec3 p{static_cast<float>(x) * spacing - half, static_cast<float>(y) * spacing - half,
                         static_cast<float>(z) * spacing - half};
            host::Object& n = w.instantiate(neuron, p, host::Quat::identity());
            sim::setNeuronNumber(n, i + 1);
            n.getComponent<sim::NeironScript>()->TypeIndexNeiron(i % 4);
            made.push_back(&n);
        }
        for (int i = 0; i < neurons; ++i)
            for (int k = 1; k <= 10; ++k) {
                host::Object& s = sim::addSynapse(w, *made[static_cast<std::size_t>(i)], synapse,
                                                  made[static_cast<std::size_t>((i + k) % neurons)], 1);
                auto* script = s.getComponent<sim::SinapsScript>();
                script->setBStart(222);
                script->setBEnd(222);
                script->setBA(109);
                script->setBH(0.2f);  // the line shows the display: (221, 221, 222, 109), 0.2 wide
            }
        cam.setPosition({0, 0, -half * 3.2f - 10});
    }
    // Start steps (the synapses draw their lines), then warm up.
    for (int i = 0; i < 3; ++i) win.frame(0.02);
    win.finish();
    m.buildSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) win.frame(0.02);
    win.finish();
    m.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
    m.drawCalls = win.drawStats().drawCalls;
    return m;
}

void BM_WindowFrames(benchmark::State& state) {
    for (auto _ : state) {
        Measure empty = measure(0, 200);
        if (empty.frameMs <= 0) {
            state.SkipWithError("no window (is there a display?)");
            return;
        }
        state.counters["frame_ms_empty"] = empty.frameMs;
        state.counters["fps_empty"] = 1000 / empty.frameMs;
        for (auto [n, frames] : {std::pair{1000, 100}, std::pair{10000, 40}, std::pair{100000, 8}}) {
            Measure m = measure(n, frames);
            std::string k = std::to_string(n);
            state.counters["frame_ms_" + k] = m.frameMs;
            state.counters["fps_" + k] = m.frameMs > 0 ? 1000 / m.frameMs : 0;
            state.counters["ratio_" + k] = m.frameMs / empty.frameMs;
            state.counters["draw_calls_" + k] = m.drawCalls;
            state.counters["build_s_" + k] = m.buildSeconds;
        }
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
