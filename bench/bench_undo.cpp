// The undo history's cost: recording the editor's edits on a net of 1,000 and of 100,000
// neurons, each edit through the editor's own code (a type change, the neuron panel's "OK",
// "Add synapse", "Add neuron", a join of the global area), chosen in turn on random neurons.
//
// Reports the time per edit with its step recorded at both sizes and their ratio
// (record_ratio, aim at most 2: a step holds what the edit changed, never a copy of the net),
// the time of the recording alone, and the memory a step keeps (on average over the edits
// above, and for "Delete neuron", which keeps the neuron and its 20 or so synapses).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/scenes/workspace_scene.h"
#include "bench/bench_support.h"
#include "editor/history/history.h"
#include "editor/history/neuron_steps.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEdits = 20000;
constexpr int kRuns = 3;

struct Net {
    host::World w{7};
    editor::ManagerScript* ms = nullptr;
    std::vector<host::Object*> neurons;
    bench::Lcg lcg{42};

    explicit Net(int size) {
        app::buildWorkspaceScene(w);
        ms = w.find("Manager")->getComponent<editor::ManagerScript>();
        host::Object& templ = *ms->prefabNeiron;
        host::Object& synT = *ms->prefabSinaps;
        const int side = static_cast<int>(std::cbrt(static_cast<double>(size))) + 1;
        for (int i = 0; i < size; ++i) {
            host::Vec3 p{static_cast<float>(i % side) * 4, static_cast<float>(i / side % side) * 4,
                         static_cast<float>(i / side / side) * 4};
            host::Object& o = w.instantiate(templ, p, templ.rotation());
            sim::setNeuronNumber(o, ++ms->EndIndexNeiron);
            neurons.push_back(&o);
        }
        // Ten synapses a neuron, to random targets.
        for (host::Object* o : neurons)
            for (int k = 0; k < 10; ++k) sim::addSynapse(w, *o, synT, neurons[lcg.next() % neurons.size()], 1, 0);
        w.advance(0.02);
        w.service<editor::History>().clear();
    }
    host::Object& any() { return *neurons[lcg.next() % neurons.size()]; }
};

struct Timing {
    double usPerEdit = 0, usPerRecord = 0, bytesPerStep = 0, bytesPerDelete = 0;
};

// One edit of each kind in turn, each recorded as the editor records it.
Timing edits(Net& net) {
    editor::History& h = net.w.service<editor::History>();
    double recording = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        host::Object& o = net.any();
        auto& n = *o.getComponent<sim::NeironScript>();
        switch (i % 5) {
            case 0: {  // the type grid
                const int before = n.TypeIndexNeiron();
                n.TypeIndexNeiron((before + 1) % 4);
                const auto r0 = Clock::now();
                h.record(editor::neuronTypeSet(h, o, before, n.TypeIndexNeiron()));
                recording += std::chrono::duration<double>(Clock::now() - r0).count();
                break;
            }
            case 1:  // the panel's "OK" on the selected neuron
                net.ms->Selektor(&o);
                net.ms->thresholdTopString = std::to_string(1 + i % 7);
                net.ms->applyTexts();
                break;
            case 2:  // "Add synapse" from the selected neuron
                net.ms->Selektor(&o);
                net.ms->AddSinaps(&net.any());
                break;
            case 3: {  // "Add neuron" at a free place beside the net
                net.ms->Selektor(nullptr);
                net.ms->GizmaNeiron->setPosition({-10.0f - static_cast<float>(i), 0, 0});
                net.ms->NewNeironVoid();
                break;
            }
            case 4: {  // "Clear Global Area", as the area controls record it
                host::Object* before = n.Area.get();
                n.changeArea(nullptr);
                const auto r0 = Clock::now();
                h.record(editor::neuronAreaSet(h, o, before, nullptr));
                recording += std::chrono::duration<double>(Clock::now() - r0).count();
                break;
            }
        }
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    Timing t;
    t.usPerEdit = total * 1e6 / kEdits;
    t.usPerRecord = recording * 1e6 / (2.0 * kEdits / 5);
    t.bytesPerStep = h.steps() ? static_cast<double>(h.bytes()) / static_cast<double>(h.steps()) : 0;
    // "Delete neuron": the step keeps the neuron's settings and the synapses it sent and received.
    h.clear();
    constexpr int kDeletes = 20;
    for (int i = 0; i < kDeletes; ++i) {
        net.ms->Selektor(&net.any());
        net.ms->DeleteNeiron();
    }
    t.bytesPerDelete = static_cast<double>(h.bytes()) / kDeletes;
    net.ms->Selektor(nullptr);
    return t;
}

Timing bestOf(int size) {
    Timing best;
    for (int r = 0; r < kRuns; ++r) {
        Net net(size);
        Timing t = edits(net);
        if (r == 0 || t.usPerEdit < best.usPerEdit) best.usPerEdit = t.usPerEdit;
        if (r == 0 || t.usPerRecord < best.usPerRecord) best.usPerRecord = t.usPerRecord;
        best.bytesPerStep = t.bytesPerStep;
        best.bytesPerDelete = t.bytesPerDelete;
    }
    return best;
}

void BM_RecordEdits(benchmark::State& state) {
    host::log::setQuiet(true);
    for (auto _ : state) {
        Timing small = bestOf(1000), large = bestOf(100000);
        state.counters["us_per_edit_1k"] = small.usPerEdit;
        state.counters["us_per_edit_100k"] = large.usPerEdit;
        state.counters["record_ratio"] = small.usPerEdit > 0 ? large.usPerEdit / small.usPerEdit : 0;
        state.counters["us_per_record_1k"] = small.usPerRecord;
        state.counters["us_per_record_100k"] = large.usPerRecord;
        state.counters["bytes_per_step"] = large.bytesPerStep;
        state.counters["bytes_per_delete_step"] = large.bytesPerDelete;
    }
}
BENCHMARK(BM_RecordEdits)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
