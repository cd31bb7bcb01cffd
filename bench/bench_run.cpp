// The headless runner at scale, through the real `neurogarden run` command:
//   record_ratio          a run of a 100,000-neuron net with --record over the same run
//                         without it (the aim is at most 1.15)
//   summary_ratio         writing the JSON summary of 1,000,000 neurons over building them
//                         (the aim is at most 0.5)
//   summary_memory_ratio  the memory the summary's writing takes at its peak over the memory
//                         of the net it describes
#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/commands/commands.h"
#include "app/commands/summary.h"
#include "app/scenes/workspace_scene.h"
#include "bench/bench_support.h"
#include "editor/manager_script.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

namespace {

using bench::Lcg;

double since(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

struct NullBuffer final : std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// 100,000 summators, each feeding two others at random: a wave started at 100 of them keeps
// most of the net firing every few steps.
std::string busyNet(int neurons) {
    Lcg rng{7};
    std::string t = "<NetSave>\n  <AreaGlobal";
    for (int i = 0; i < 16; ++i) t += " P" + std::to_string(i) + "=\"1\" N" + std::to_string(i) + "=\"-1\"";
    t += " />\n";
    for (int i = 1; i <= neurons; ++i) {
        t += "  <N index=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 100 * 2) + "\" y=\"" +
             std::to_string(i / 100 % 100 * 2) + "\" z=\"" + std::to_string(i / 10000 * 2) +
             "\" type=\"0\" AnswerTime=\"0.04\" TimeRepose=\"0.1\" IndexArea=\"-2\">\n";
        for (int k = 0; k < 2; ++k)
            t += "    <S target=\"" + std::to_string(1 + rng.next() % static_cast<std::uint32_t>(neurons)) +
                 "\" type=\"0\" force=\"2\" />\n";
        t += "  </N>\n";
    }
    return t + "  <Scripts />\n  <Entry />\n  <EntryBlock />\n  <output />\n</NetSave>\n";
}

// Runs `neurogarden run` with these arguments, its summary discarded; returns the seconds.
double runCommand(std::vector<std::string> args) {
    args.insert(args.begin(), {"neurogarden", "run"});
    CLI::App app;
    std::function<int()> action;
    app::addRunCommand(app, action);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    app.parse(static_cast<int>(argv.size()), argv.data());
    NullBuffer nothing;
    auto* old = std::cout.rdbuf(&nothing);
    const auto t0 = std::chrono::steady_clock::now();
    action();
    const double s = since(t0);
    std::cout.rdbuf(old);
    return s;
}

void BM_Record(benchmark::State& state) {
    host::log::setQuiet(true);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ng-bench-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string net = (dir / "busy.xml").string();
    std::ofstream(net) << busyNet(100000);
    std::vector<std::string> common = {net, "--seconds", "2", "--frame-dt", "0.02"};
    for (int i = 1; i <= 100000; i += 1000) {
        common.push_back("--stimulate");
        common.push_back(std::to_string(i) + "@0");
    }
    double plain = 0, recorded = 0;
    std::uintmax_t csvBytes = 0;
    std::vector<std::string> withRecord = common;
    withRecord.push_back("--record");
    withRecord.push_back((dir / "firings.csv").string());
    for (auto _ : state) {
        // The best of two each, taken in turns: the first run of a process also pays for
        // mapping its memory.
        plain = recorded = 1e30;
        for (int round = 0; round < 2; ++round) {
            plain = std::min(plain, runCommand(common));
            recorded = std::min(recorded, runCommand(withRecord));
        }
        csvBytes = std::filesystem::file_size(dir / "firings.csv");
    }
    std::filesystem::remove_all(dir);
    state.counters["run_s"] = plain;
    state.counters["run_record_s"] = recorded;
    state.counters["csv_MB"] = static_cast<double>(csvBytes) / 1e6;
    state.counters["record_ratio"] = recorded / plain;
}
BENCHMARK(BM_Record)->Unit(benchmark::kSecond)->Iterations(1);

// The highest resident memory since the last reset, and the reset.
double peakBytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_Summary(benchmark::State& state) {
    host::log::setQuiet(true);
    constexpr int kNeurons = 1000000;
    for (auto _ : state) {
        const double before = bench::residentBytes();
        const auto t0 = std::chrono::steady_clock::now();
        host::World w;
        app::buildWorkspaceScene(w);
        auto& ms = *w.find("Manager")->getComponent<editor::ManagerScript>();
        std::vector<host::Object*> made;
        made.reserve(kNeurons);
        for (int i = 0; i < kNeurons; ++i) {
            host::Object& o = w.instantiate(*ms.prefabNeiron,
                                            {static_cast<float>(i % 100), static_cast<float>(i / 100 % 100),
                                             static_cast<float>(i / 10000)},
                                            host::Quat::identity());
            sim::setNeuronNumber(o, i + 1);
            o.getComponent<sim::NeironScript>()->TypeIndexNeiron(i % 4);
            made.push_back(&o);
        }
        for (int i = 0; i < kNeurons; ++i) sim::addSynapse(w, *made[i], *ms.prefabSinaps, made[(i + 1) % kNeurons], 1, 0);
        ms.EndIndexNeiron = kNeurons;
        const double build = since(t0);
        const double netBytes = bench::residentBytes() - before;

        resetPeak();
        const double atStart = bench::residentBytes();
        NullBuffer nothing;
        std::ostream sink(&nothing);
        const auto t1 = std::chrono::steady_clock::now();
        app::writeSummary(sink, w);
        const double summary = since(t1);
        const double summaryBytes = peakBytes() - atStart;

        state.counters["build_s"] = build;
        state.counters["summary_s"] = summary;
        state.counters["net_MB"] = netBytes / 1e6;
        state.counters["summary_peak_MB"] = summaryBytes / 1e6;
        state.counters["summary_ratio"] = summary / build;
        state.counters["summary_memory_ratio"] = summaryBytes / netBytes;
    }
}
BENCHMARK(BM_Summary)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
