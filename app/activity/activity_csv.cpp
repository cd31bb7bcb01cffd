/*
 * Turns new entries of the activity log into CSV rows. Each writer remembers how far it has got,
 * and `take` appends what lies beyond that point and moves it forward. Firings are followed by
 * their number in the ring, and the log is told to hold those not yet taken; traces and areas are
 * followed by physics step, with `mergeSteps` interleaving their rings.
 */
#include "app/activity/activity_csv.h"

#include <charconv>
#include <type_traits>
#include <vector>

namespace app {

namespace {

void put(std::string& out, double time) {
    char buf[32];
    // The result needs no error check: nine digits with sign, point and exponent fit well within
    // 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, time, std::chars_format::general, 9);
    out.append(buf, r.ptr);
}

void put(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class I>
    requires std::is_integral_v<I>
void put(std::string& out, I v) {
    // The longest 64-bit integer takes 20 characters, sign included.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// One CSV row of these values.
template <class First, class... Rest>
void row(std::string& out, First first, Rest... rest) {
    put(out, first);
    ((out += ',', put(out, rest)), ...);
    out += '\n';
}

// Rows of several rings of per-step samples, merged in step order (each ring in the given
// order within a step), from the step after `done` on. `row(k, sample)` writes one row.
template <class Rings, class Row>
void mergeSteps(const Rings& rings, std::uint64_t done, Row&& row) {
    // `at[k]` is the next unwritten sample of ring k. The vector outlives the call only to reuse
    // its memory, so `row` must not call `mergeSteps` with the same types again.
    static thread_local std::vector<std::uint64_t> at;
    at.resize(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k)
        at[k] = rings[k].samples.partition([&](const auto& s) { return s.step <= done; });
    for (;;) {
        // Each round finds the smallest step still waiting. Rings holding steps 5, 7 and 5, 6 give
        // 5, 5, 6, 7; UINT64_MAX left standing means that all are used up.
        std::uint64_t step = UINT64_MAX;
        for (std::size_t k = 0; k < rings.size(); ++k)
            if (at[k] < rings[k].samples.next()) step = std::min(step, rings[k].samples.at(at[k]).step);
        if (step == UINT64_MAX) return;
        for (std::size_t k = 0; k < rings.size(); ++k)
            if (at[k] < rings[k].samples.next() && rings[k].samples.at(at[k]).step == step) row(k, rings[k].samples.at(at[k]++));
    }
}

}  // namespace

double timeAsWritten(double t) {
    std::string text;
    put(text, t);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::uint64_t lastStep(const sim::ActivityLog& log) { return log.totals().empty() ? 0 : log.totals().back().step; }

FiringsCsv::FiringsCsv(sim::ActivityLog& log) : log_(log), next_(log.firings().next()) { log_.holdFirings(next_); }

// No firing number gets as high as this, so the log is free to drop firings again.
FiringsCsv::~FiringsCsv() { log_.holdFirings(UINT64_MAX); }

void FiringsCsv::take(std::string& out) {
    const auto& ring = log_.firings();
    // The ring has already let go of firings not yet taken: with `next_` at 100 and the ring
    // starting at 120, 20 are counted as lost and reading resumes at 120.
    if (next_ < ring.first()) {
        lost_ += ring.first() - next_;
        next_ = ring.first();
    }
    for (; next_ < ring.next(); ++next_) {
        const sim::FiringEvent& e = ring.at(next_);
        row(out, e.time, e.step, e.index, e.type());
    }
    log_.holdFirings(next_);
}

TracesCsv::TracesCsv(const sim::ActivityLog& log) : log_(log), done_(lastStep(log)) {}

void TracesCsv::take(std::string& out) {
    const auto& traces = log_.traces();
    mergeSteps(traces, done_, [&](std::size_t k, const sim::TraceSample& s) {
        row(out, s.time, s.step, traces[k].index, s.Adder, s.threshold, s.Charge);
    });
    // `lastStep` gives 0 for a log without totals; the maximum keeps `done_` from going back with
    // it.
    done_ = std::max(done_, lastStep(log_));
}

AreasCsv::AreasCsv(const sim::ActivityLog& log) : log_(log), done_(lastStep(log)) {}

void AreasCsv::take(std::string& out) {
    const auto& areas = log_.areas();
    mergeSteps(areas, done_, [&](std::size_t k, const sim::AreaSample& s) {
        row(out, s.time, s.step, areas[k].number, s.active, s.LevelOriginality);
    });
    done_ = std::max(done_, lastStep(log_));
}

}  // namespace app
