// The activity log and the activity window's plots on the net of bench_step (bench/big_net.h):
//   observer_ratio      step time with the log observing (five neurons watched, as the
//                       selected one and four pins) over the step time without, in blocks
//                       that take turns in the same run (aim at most 1.05);
//   views_ms_per_frame  building the plots' draw data (raster, five traces, areas, totals) at
//                       the window's first size, each frame after one physics step (aim at most
//                       2 ms); views_first_ms the first build, which orders the raster's rows;
//   buffer_bytes        the log's memory after 70 s of the run, and buffer_growth what it is
//                       after 70 s more over that (1: bounded by the kept time, not the run).
//   firings_per_step    how busy the net is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/activity/activity_views.h"
#include "bench/big_net.h"
#include "sim/activity/activity_log.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The log as the workbench keeps it: 62 s of the net, five neurons watched.
sim::ActivityLog& activity(bench::BigNet& n) {
    static sim::ActivityLog log(n.w, sim::ActivityLog::kMaxWindow + 2);
    static bool watched = false;
    if (!watched) {
        watched = true;
        std::vector<host::ObjectId> five;
        for (int i = 0; i < 5; ++i) five.push_back(n.neurons[static_cast<std::size_t>(i * 19997)]->id());
        log.watch(five);
    }
    return log;
}

void BM_Observer(benchmark::State& state) {
    bench::BigNet& n = bench::net();
    sim::ActivityLog& log = activity(n);
    constexpr int kBlock = 25;
    double on = 0, off = 0;
    std::uint64_t steps = 0;
    const std::uint64_t firings0 = log.total();
    for (auto _ : state) {
        sim::observeNet(n.w, nullptr);
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) n.step();
        off += seconds(t0);
        sim::observeNet(n.w, &log);
        t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) n.step();
        on += seconds(t0);
        steps += kBlock;
    }
    state.counters["observer_ratio"] = on / off;
    state.counters["step_ms_off"] = off * 1e3 / static_cast<double>(steps);
    state.counters["step_ms_on"] = on * 1e3 / static_cast<double>(steps);
    state.counters["firings_per_step"] = static_cast<double>(log.total() - firings0) / static_cast<double>(steps);
}
BENCHMARK(BM_Observer)->Unit(benchmark::kMillisecond)->Iterations(24)->UseRealTime();

// The plots of the window at its first size (560 x 480): the raster 506 x 147, five trace
// strips of 21, two area plots of 45 and the totals.
struct Plots {
    app::RasterRows rows;
    app::RasterView raster;
    app::LinePlot traces[5], active, novelty, totals;
    void build(const sim::ActivityLog& log, host::World& w) {
        const app::TimeSpan span{w.time(), 10, 506};
        rows.update(w, {});
        raster.build(log, rows, span, 147);
        for (std::size_t i = 0; i < log.traces().size() && i < 5; ++i) app::buildTrace(log.traces()[i], span, 21, traces[i]);
        app::buildAreas(log, span, 45, false, active);
        app::buildAreas(log, span, 45, true, novelty);
        app::buildTotals(log, span, 42, totals);
    }
};

void BM_Views(benchmark::State& state) {
    bench::BigNet& n = bench::net();
    sim::ActivityLog& log = activity(n);
    sim::observeNet(n.w, &log);
    // A full window of the net first.
    while (log.totals().size() < 520) n.step();
    Plots plots;
    auto t0 = Clock::now();
    plots.build(log, n.w);
    const double first = seconds(t0);
    double built = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        n.step();
        t0 = Clock::now();
        plots.build(log, n.w);
        built += seconds(t0);
        ++frames;
    }
    benchmark::DoNotOptimize(plots.raster.pixels().data());
    state.counters["views_ms_per_frame"] = built * 1e3 / static_cast<double>(frames);
    state.counters["views_first_ms"] = first * 1e3;
    state.counters["raster_rebuilds"] = static_cast<double>(plots.raster.rebuilds());
}
BENCHMARK(BM_Views)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_Buffers(benchmark::State& state) {
    bench::BigNet& n = bench::net();
    sim::ActivityLog& log = activity(n);
    sim::observeNet(n.w, &log);
    double first = 0, second = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3500; ++i) n.step();
        first = static_cast<double>(log.bufferBytes());
        for (int i = 0; i < 3500; ++i) n.step();
        second = static_cast<double>(log.bufferBytes());
    }
    state.counters["buffer_bytes"] = first;
    state.counters["buffer_growth"] = second / first;
    state.counters["firings_kept"] = static_cast<double>(log.firings().size());
}
BENCHMARK(BM_Buffers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
