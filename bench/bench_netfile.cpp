// Saving and loading a large net: 100,000 neurons (a quarter each of types 0 to 3, some with
// settings off their defaults, a tenth in one of 8 areas) and 1,000,000 synapses, through the
// real workspace scene. Each run also times pugixml alone on the same document, so the
// counters are ratios against a baseline of this machine and this run:
//   save_s, load_s                our save (document built, written, file replaced) and load
//   write_s, parse_s              pugixml writing the same document to a file / parsing that file
//   save_ratio_to_write           save_s / write_s
//   load_ratio_to_parse           load_s / parse_s (the aim is at most 3)
//
// Two small modes measure a load in a fresh process, where no earlier net has left memory
// behind: `bench_netfile --write FILE` saves the big net to FILE, and `bench_netfile --load
// FILE` times pugixml's parse of FILE and then our load of it into a new workspace.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_support.h"
#include "app/scenes/workspace_scene.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "host/platform/log.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

namespace {

constexpr int kNeurons = 100000;
constexpr int kSynapsesPerNeuron = 10;
constexpr int kAreas = 8;

using bench::Lcg;

double seconds(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The big net, built the way the editor builds one.
void buildNet(host::World& w) {
    app::buildWorkspaceScene(w);
    host::Object* manager = w.find("Manager");
    auto& ms = *manager->getComponent<editor::ManagerScript>();
    auto& ma = *manager->getComponent<editor::ManagerArea>();
    std::vector<host::Object*> areas;
    for (int a = 0; a < kAreas; ++a) {
        host::Object& o = sim::makeArea(w, a % 2 ? *ma.prefabAreaBall : *ma.prefabAreaBox,
                                        {static_cast<float>(a * 50), 0, 200}, {40, 40, 40}, "area " + std::to_string(a));
        ma.hitArea.emplace_back(o);
        areas.push_back(&o);
    }
    Lcg rng{42};
    std::vector<host::Object*> neurons;
    neurons.reserve(kNeurons);
    for (int i = 0; i < kNeurons; ++i) {
        host::Vec3 p{static_cast<float>(i % 100) * 1.37f, static_cast<float>((i / 100) % 100) * 1.37f,
                     static_cast<float>(i / 10000) * 1.37f};
        host::Object& o = w.instantiate(*ms.prefabNeiron, p, host::Quat::identity());
        sim::setNeuronNumber(o, i + 1);
        auto& n = *o.getComponent<sim::NeironScript>();
        n.TypeIndexNeiron(i % 4);
        if (i % 3 == 0) n.setThresholdTop(1.5f + static_cast<float>(rng.next() % 100) * 0.01f);
        if (i % 7 == 0) n.MaxFocus = 30;
        if (i % 10 == 0) {
            n.Area = areas[static_cast<std::size_t>(i / 10) % kAreas];
            n.Area->getComponent<sim::AreaScript>()->amount += 1;
        }
        neurons.push_back(&o);
    }
    ms.EndIndexNeiron = kNeurons;
    for (host::Object* o : neurons)
        for (int k = 0; k < kSynapsesPerNeuron; ++k)
            sim::addSynapse(w, *o, *ms.prefabSinaps, neurons[rng.next() % kNeurons],
                            static_cast<float>(rng.next() % 1000) * 0.01f, static_cast<int>(rng.next() % 4));
}

void BM_NetFile(benchmark::State& state) {
    host::log::setQuiet(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ng-bench-netfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string ours = (dir / "net.xml").string();
    const std::string theirs = (dir / "pugixml.xml").string();
    double saveS = 0, loadS = 0, writeS = 0, parseS = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<host::World>(1);
        buildNet(*source);
        netfiles::NetFileFields fields;
        state.ResumeTiming();

        auto t = std::chrono::steady_clock::now();
        netfiles::SaveResult saved = netfiles::saveNetFile(*source, fields, ours);
        saveS = seconds(t);
        if (!saved.ok || saved.synapses != kNeurons * kSynapsesPerNeuron) state.SkipWithError("save failed");

        state.PauseTiming();
        source.reset();
        // pugixml alone: write the document we wrote, parse the file we wrote.
        {
            pugi::xml_document doc;
            t = std::chrono::steady_clock::now();
            doc.load_file(ours.c_str());
            parseS = seconds(t);
            t = std::chrono::steady_clock::now();
            doc.save_file(theirs.c_str(), "  ", pugi::format_indent | pugi::format_no_declaration);
            writeS = seconds(t);
        }
        bytes = std::filesystem::file_size(ours);
        auto target = std::make_unique<host::World>(1);
        app::buildWorkspaceScene(*target);
        state.ResumeTiming();

        t = std::chrono::steady_clock::now();
        netfiles::LoadResult loaded = netfiles::loadNetFile(*target, fields, ours);
        loadS = seconds(t);
        if (!loaded.ok() || loaded.synapses != kNeurons * kSynapsesPerNeuron) state.SkipWithError("load failed");

        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["save_s"] = saveS;
    state.counters["load_s"] = loadS;
    state.counters["write_s"] = writeS;
    state.counters["parse_s"] = parseS;
    state.counters["save_ratio_to_write"] = saveS / writeS;
    state.counters["load_ratio_to_parse"] = loadS / parseS;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NetFile)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int writeMode(const char* path) {
    host::World w(1);
    buildNet(w);
    netfiles::NetFileFields fields;
    const netfiles::SaveResult saved = netfiles::saveNetFile(w, fields, path);
    std::printf("saved %d neurons, %d synapses to %s\n", saved.neurons, saved.synapses, path);
    return saved.ok ? 0 : 1;
}

int loadMode(const char* path) {
    host::log::setQuiet(true);
    double parseS = 0;
    {
        pugi::xml_document doc;
        const auto t = std::chrono::steady_clock::now();
        doc.load_file(path);
        parseS = seconds(t);
    }
    host::World w(1);
    app::buildWorkspaceScene(w);
    netfiles::NetFileFields fields;
    const double before = bench::residentBytes();
    const auto t = std::chrono::steady_clock::now();
    const netfiles::LoadResult loaded = netfiles::loadNetFile(w, fields, path);
    const double loadS = seconds(t);
    const double grown = bench::residentBytes() - before;
    std::printf("load_s=%.3f parse_s=%.3f load_ratio_to_parse=%.2f neurons=%d synapses=%d resident_MB=%.0f\n", loadS,
                parseS, loadS / parseS, loaded.neurons, loaded.synapses, grown / 1e6);
    return loaded.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write") return writeMode(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "--load") return loadMode(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
