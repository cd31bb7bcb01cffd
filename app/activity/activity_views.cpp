/*
 * Turns the log's time-ordered rings into a raster of firings and into line plots.
 * `RasterRows::update` gives the living neurons their rows and must run before
 * `RasterView::build`, which files firings into a grid by column and row and paints it; a firing
 * without a row is reported back to the rows. The line builders reset a plot, reduce samples to
 * points holding plain values, and let `fitAndMap` turn those into pixel rows. Raster columns and
 * rate bins are counted from time 0, not from the span's edge, so they keep their contents while
 * the view scrolls.
 */
#include "app/activity/activity_views.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "sim/area_script.h"
#include "sim/neiron_script.h"

namespace app {

namespace {

constexpr host::Color32 kBackground{16, 17, 21, 255};
constexpr host::Color32 kRowGap{30, 32, 38, 255};
// Keeps a handful of neurons from filling the whole height with thick bars.
constexpr int kMaxRowPixels = 24;
// The shortest time over which the totals count a rate.
constexpr double kRateSeconds = 5 * host::World::kFixedStep;

host::Color32 scaled(host::Color32 c, float k) {
    // `k` has to lie between 0 and 1 for the result to fit a byte; `strength` in `paint` yields
    // 0.3 to 1.
    auto f = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * k)); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

// Points of one value of a ring's samples over the span: at most two per pixel column (its
// lowest and highest, in the order they came), as (x, value).
template <class Sample, class Value>
void decimate(const sim::Ring<Sample>& ring, const TimeSpan& span, Value&& value, std::vector<host::Vec2>& out) {
    const double from = span.from();
    std::uint64_t n = ring.partition([&](const Sample& s) { return s.time < from; });
    int col = 0;
    bool open = false;
    float lo = 0, hi = 0;
    bool loFirst = true;
    auto flush = [&] {
        if (!open) return;
        const float x = static_cast<float>(col) + 0.5f;
        // A column whose values are all equal needs one point, not two on the same spot.
        if (lo == hi) {
            out.push_back({x, lo});
        } else if (loFirst) {
            out.push_back({x, lo});
            out.push_back({x, hi});
        } else {
            out.push_back({x, hi});
            out.push_back({x, lo});
        }
    };
    for (; n < ring.next(); ++n) {
        const Sample& s = ring.at(n);
        if (s.time > span.to) break;
        const float v = value(s);
        // A NaN or infinity would spoil the plot's range, so such a sample is left out, and the
        // line joins its neighbours.
        if (!std::isfinite(v)) continue;
        // Rounding at the span's ends may give a column just outside, which is pulled back to the
        // edge.
        const int c = std::clamp(span.column(s.time), 0, span.width - 1);
        if (!open || c != col) {
            flush();
            open = true;
            col = c;
            lo = hi = v;
            loFirst = true;
        } else if (v < lo) {
            lo = v;
            loFirst = false;
        } else if (v > hi) {
            hi = v;
            if (lo == hi) loFirst = true;
        }
    }
    // A column is written when the next one begins, so the last needs this call.
    flush();
}

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least v (v > 0), so that the
// plot's ends read as round numbers.
float roundUp(float v) {
    const float p = std::pow(10.0f, std::floor(std::log10(v)));
    // For v = 230 the power is 100, and 1, 2 and 2.5 are tried until 250 fits. The small slack
    // lets 200.01 stay at 200 instead of jumping to 250; the clamp in `fitAndMap` catches what
    // then sticks out.
    for (float m : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f})
        if (m * p >= v * 0.9999f) return m * p;
    return 10 * p;
}

// Sets the plot's range to round numbers that cover every value (and 0), then turns the
// values into pixel rows.
void fitAndMap(LinePlot& p, int height, bool fixed) {
    // With `fixed` the caller has set `yMin` and `yMax`, which must differ because the scale
    // divides by their distance.
    if (!fixed) {
        float lo = 0, hi = 0;
        for (const auto& s : p.series)
            for (const host::Vec2& q : s.points) {
                lo = std::min(lo, q.y);
                hi = std::max(hi, q.y);
            }
        if (hi - lo < 1e-6f) hi = lo + 1;
        // The ends are rounded away from 0 separately: values from -30 to 230 give a range of -50
        // to 250.
        p.yMin = lo < 0 ? -roundUp(-lo) : 0;
        p.yMax = hi > 0 ? roundUp(hi) : 0;
        if (p.yMax - p.yMin < 1e-6f) p.yMax = p.yMin + 1;
    }
    // The top pixel row stands for `yMax` and the last for `yMin`. With a height of 101 and a
    // range of 0 to 100, the value 25 lands in row 75.
    const float h = static_cast<float>(std::max(height - 1, 1));
    const float k = h / (p.yMax - p.yMin);
    for (auto& s : p.series)
        for (host::Vec2& q : s.points) q.y = std::clamp((p.yMax - q.y) * k, 0.0f, h);
}

}  // namespace

// Rounding down gives a time the same column number wherever the span happens to lie, as long as
// the column's length stays the same.
std::int64_t TimeSpan::absolute(double t) const { return static_cast<std::int64_t>(std::floor(t / columnSeconds())); }

host::Color32 typeColor(int type) { return sim::colors::ofType(type); }

host::Color32 areaColor(const sim::ActivityLog::AreaTrack& a) {
    if (a.global) return {200, 200, 210, 255};
    auto c = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    host::Color32 out{c(a.color[0]), c(a.color[1]), c(a.color[2]), 255};
    // A dark area colour would not show on the plot's background.
    if (out.r + out.g + out.b < 120) out = {static_cast<std::uint8_t>(out.r + 90), static_cast<std::uint8_t>(out.g + 90),
                                            static_cast<std::uint8_t>(out.b + 90), 255};
    return out;
}

// Clearing keeps the points' memory for the next frame. The range is left alone, so `buildAreas`
// sets its own after this call.
void LinePlot::reset(std::size_t count) {
    series.resize(count);
    for (auto& s : series) s.points.clear();
    marks.clear();
}

// ---- rows

bool RasterRows::update(host::World& w, host::ObjectId firstArea) {
    auto* pool = w.findPool<sim::NeironScript>();
    // The key gathers what the layout is taken to depend on, which saves sorting all neurons every
    // frame. `missed_` forces a new layout even when the key is the same.
    Key k;
    k.live = pool ? pool->liveCount() : 0;
    k.scenes = w.sceneChanges();
    k.area = firstArea;
    if (host::Object* a = host::resolveObject(firstArea))
        if (auto* as = a->getComponent<sim::AreaScript>()) k.amount = as->amount;
    if (built_ && k == key_ && !missed_) return false;
    built_ = true;
    missed_ = false;
    builtAt_ = w.time();
    key_ = k;
    // `RasterView::build` compares this number and starts its grid afresh when it has changed,
    // since old marks would sit in the wrong rows.
    ++version_;
    struct Entry {
        bool other;
        std::int32_t index;
        std::uint32_t slot;
    };
    std::vector<Entry> all;
    bySlot_.clear();
    if (pool) {
        all.reserve(pool->liveCount());
        pool->forEach([&](sim::NeironScript& n) {
            const host::Object& o = n.object();
            if (!n.alive() || o.dead() || o.isTemplate()) return;
            // `other` is false for the neurons of `firstArea`, and false sorts before true, so
            // they take the top rows. Without a valid area it is true for all, and the index alone
            // decides.
            all.push_back({!(firstArea.valid() && n.Area.id() == firstArea), n.IndexNeiron, n.slot()});
        });
    }
    // The slot settles ties between equal indices, so the order does not hang on how the pool is
    // walked.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.other, a.index, a.slot) < std::tie(b.other, b.index, b.slot);
    });
    indexOfRow_.resize(all.size());
    std::uint32_t slots = 0;
    // The table is addressed by slot, so the highest slot sets its size: slots 3 and 7 need eight
    // entries.
    for (const Entry& e : all) slots = std::max(slots, e.slot + 1);
    bySlot_.assign(slots, SlotRow{});
    for (std::size_t r = 0; r < all.size(); ++r) {
        indexOfRow_[r] = all[r].index;
        bySlot_[all[r].slot] = {all[r].index, static_cast<std::int32_t>(r)};
    }
    return true;
}

int RasterRows::rowOf(std::uint32_t slot, std::int32_t index) const {
    if (slot >= bySlot_.size()) return -1;
    const SlotRow& s = bySlot_[slot];
    // A slot may have passed to another neuron since the layout was made; comparing the index
    // keeps a firing off the wrong row.
    return s.index == index ? s.row : -1;
}

// ---- raster

void RasterView::build(const sim::ActivityLog& log, const RasterRows& rows, const TimeSpan& span, int height) {
    const int W = std::max(span.width, 1), H = std::max(height, 1);
    const std::size_t N = rows.count();
    const double colSec = span.columnSeconds();
    // A change in any of these gives the grid's cells another meaning, so the marks in it cannot
    // be carried over.
    const bool layoutChanged = W != width_ || H != height_ || colSec != columnSeconds_ || rows.version() != rowsVersion_ ||
                               N != neurons_;
    if (layoutChanged) {
        width_ = W;
        height_ = H;
        columnSeconds_ = colSec;
        rowsVersion_ = rows.version();
        neurons_ = N;
        columns_ = W + 1;
        binned_ = N > static_cast<std::size_t>(H);
        if (binned_) {
            // Both divisions round up. 1000 neurons on 300 pixels give 4 to a bin and 250 rows of
            // one pixel, leaving the last 50 pixels empty.
            perBin_ = static_cast<int>((N + static_cast<std::size_t>(H) - 1) / static_cast<std::size_t>(H));
            rowsLogical_ = static_cast<int>((N + static_cast<std::size_t>(perBin_) - 1) / static_cast<std::size_t>(perBin_));
            rowPx_ = 1;
        } else {
            perBin_ = 1;
            rowsLogical_ = static_cast<int>(N);
            // Ten neurons on 300 pixels would get 30 each and are held to 24. The test for N
            // avoids dividing by zero.
            rowPx_ = N ? std::clamp(H / static_cast<int>(N), 1, kMaxRowPixels) : 1;
        }
        grid_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(std::max(rowsLogical_, 1)), Mark{});
    }
    const std::int64_t right = span.last();
    const auto& ring = log.firings();
    // Adding only new firings works while the view moves forward and `next_` still lies within the
    // ring. A span moved back, firings dropped unread or a ring that now ends earlier call for a
    // full rebuild.
    if (layoutChanged || right < right_ || next_ < ring.first() || next_ > ring.next()) {
        right_ = right;
        rebuild(log, rows);
    } else {
        // The columns that come in on the right start empty.
        if (right - right_ >= columns_) {
            // After such a jump no column in the grid is still wanted, and clearing one by one
            // would visit cells more than once.
            std::fill(grid_.begin(), grid_.end(), Mark{});
        } else {
            // Columns share storage modulo `columns_`: at a width of 4 there are five, and column
            // 12 reuses the cells of column 7. Without clearing, the old marks would show up
            // again.
            for (std::int64_t c = right_ + 1; c <= right; ++c)
                for (int r = 0; r < rowsLogical_; ++r) cell(c, r) = Mark{};
        }
        // Has to come before the firings are added, since `add` turns away columns to the right of
        // `right_`.
        right_ = right;
        for (; next_ < ring.next(); ++next_) add(ring.at(next_), rows);
    }
    paint();
}

void RasterView::rebuild(const sim::ActivityLog& log, const RasterRows& rows) {
    ++rebuilds_;
    std::fill(grid_.begin(), grid_.end(), Mark{});
    const auto& ring = log.firings();
    // The time at which the leftmost visible column starts: with `right_` at 149 and a width of
    // 100 that is column 50, or 1 second at 0.02 seconds a column.
    const double from = static_cast<double>(right_ - width_ + 1) * columnSeconds_;
    next_ = ring.partition([&](const sim::FiringEvent& e) { return e.time < from; });
    for (; next_ < ring.next(); ++next_) add(ring.at(next_), rows);
}

void RasterView::add(const sim::FiringEvent& e, const RasterRows& rows) {
    const int row = rows.rowOf(e.slot(), e.index);
    if (row < 0) {
        // Lets the rows know that a neuron without a place has fired, so that a later `update` can
        // lay them out again.
        rows.missed(e.time);
        return;
    }
    const std::int64_t col = static_cast<std::int64_t>(std::floor(e.time / columnSeconds_));  // as TimeSpan::absolute
    // Cells are reused by column number, so a firing outside the visible columns would otherwise
    // mark a cell that belongs to another column.
    if (col > right_ || col <= right_ - width_ || col < 0) return;
    Mark& m = cell(col, row / perBin_);
    // The count stops at its largest value; wrapping round to 0 would make a busy cell look empty.
    if (m.count < UINT16_MAX) ++m.count;
    // The latest firing sets the colour of the whole cell, also when a bin holds neurons of
    // several types.
    m.type = static_cast<std::uint8_t>(e.type());
}

// Gives the row under pixel `y`, -1 below the last row and -2 on a dividing line. With rows 4
// pixels high, y = 5 is row 1, and y = 7 is the line that ends it.
int RasterView::logicalRow(int y) const {
    if (binned_) return y < rowsLogical_ ? y : -1;
    const int r = y / rowPx_;
    if (r >= rowsLogical_) return -1;
    // A line between rows once they are tall enough to spare one.
    if (rowPx_ >= 3 && y % rowPx_ == rowPx_ - 1) return -2;
    return r;
}

void RasterView::paint() {
    const std::size_t W = static_cast<std::size_t>(width_);
    pixels_.assign(W * static_cast<std::size_t>(height_), kBackground);
    if (rowsLogical_ == 0) return;
    // Where each pixel column's cell lies in a grid row (-1 before time began).
    static thread_local std::vector<std::int32_t> at;
    at.resize(W);
    for (std::size_t x = 0; x < W; ++x) {
        const std::int64_t c = right_ - width_ + 1 + static_cast<std::int64_t>(x);
        at[x] = c < 0 ? -1 : static_cast<std::int32_t>(c % columns_);
    }
    // A bin's colour strength: how many of its neurons fired in the column.
    auto strength = [&](const Mark& m, int row) {
        // The last bin may be short: 1001 neurons, 4 to a bin, leave a single one in row 250,
        // which must be measured against 1 and not 4.
        const int inBin = std::min(perBin_, static_cast<int>(neurons_) - row * perBin_);
        const float share = std::min(1.0f, static_cast<float>(m.count) / static_cast<float>(std::max(inBin, 1)));
        // The root lifts small shares so that a lone firing stays visible: one of four gives 0.3 +
        // 0.7 * 0.5 = 0.65. The share is capped at 1 because a neuron may fire more than once in a
        // column.
        return 0.3f + 0.7f * std::sqrt(share);
    };
    for (int y = 0; y < height_; ++y) {
        const int row = logicalRow(y);
        host::Color32* out = pixels_.data() + static_cast<std::size_t>(y) * W;
        if (row == -2) {
            std::fill(out, out + W, kRowGap);
            continue;
        }
        if (row < 0) continue;
        // The grid is by column (a new column is cleared in one stretch): step across them.
        const std::size_t stride = static_cast<std::size_t>(rowsLogical_);
        // Column k of the grid starts at k * stride, so `base` plus that offset is this row's cell
        // in it.
        const Mark* base = grid_.data() + static_cast<std::size_t>(row);
        const Mark* prev = nullptr;
        for (std::size_t x = 0; x < W; ++x) {
            const Mark* m = at[x] < 0 ? nullptr : base + static_cast<std::size_t>(at[x]) * stride;
            // A mark is two pixels wide, so that one step's firing shows at any span.
            const Mark* shown = m && m->count ? m : (prev && prev->count ? prev : nullptr);
            if (shown) {
                const host::Color32 c = typeColor(shown->type);
                out[x] = binned_ ? scaled(c, strength(*shown, row)) : c;
            }
            // Remembers the cell itself and not what was shown, or a single mark would smear on to
            // the right edge.
            prev = m;
        }
    }
}

bool RasterView::cellAt(int x, int y, Cell& out) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || rowsLogical_ == 0) return false;
    int row = logicalRow(y);
    // On a dividing line the pointer counts as being in the row above it.
    if (row == -2) row = y / rowPx_;
    if (row < 0) return false;
    out.firstRow = static_cast<std::size_t>(row) * static_cast<std::size_t>(perBin_);
    // The range includes its last row and is cut short for a last bin that is not full.
    out.lastRow = std::min(out.firstRow + static_cast<std::size_t>(perBin_), neurons_) - 1;
    const std::int64_t c = right_ - width_ + 1 + x;
    out.firings = c < 0 ? 0 : cell(c, row).count;
    return true;
}

// ---- lines

void buildTrace(const sim::ActivityLog::Trace& trace, const TimeSpan& span, int height, LinePlot& out) {
    // Only these two types get the third line; for others the plot has just the value and its
    // threshold.
    const bool charged = trace.type == 2 || trace.type == 3;
    out.reset(charged ? 3 : 2);
    out.series[0].name = "Adder";
    out.series[0].color = {235, 235, 235, 255};
    out.series[1].name = "threshold";
    out.series[1].color = {235, 80, 80, 255};
    decimate(trace.samples, span, [](const sim::TraceSample& s) { return s.Adder; }, out.series[0].points);
    decimate(trace.samples, span, [](const sim::TraceSample& s) { return s.threshold; }, out.series[1].points);
    if (charged) {
        out.series[2].name = "Charge";
        out.series[2].color = {80, 190, 255, 255};
        decimate(trace.samples, span, [](const sim::TraceSample& s) { return s.Charge; }, out.series[2].points);
    }
    // Ticks are added after this call because they are already in pixels and must not affect the
    // range.
    fitAndMap(out, height, false);
    // A tick at the foot for each step in which the neuron fired.
    const host::Color32 tick = typeColor(trace.type);
    const auto& ring = trace.samples;
    for (std::uint64_t n = ring.partition([&](const sim::TraceSample& s) { return s.time < span.from(); }); n < ring.next();
         ++n) {
        const sim::TraceSample& s = ring.at(n);
        if (s.time > span.to) break;
        if (s.fired == 0) continue;
        const float x = static_cast<float>(std::clamp(span.column(s.time), 0, span.width - 1));
        // Several steps can share a pixel column, and one tick is enough for it. Comparing floats
        // exactly is fine here, as both are whole column numbers.
        if (!out.marks.empty() && out.marks.back().first.x == x) continue;
        out.marks.push_back({{x, static_cast<float>(height - 6), 2, 6}, tick});
    }
}

void buildAreas(const sim::ActivityLog& log, const TimeSpan& span, int height, bool novelty, LinePlot& out) {
    const auto& areas = log.areas();
    out.reset(areas.size());
    for (std::size_t k = 0; k < areas.size(); ++k) {
        out.series[k].name = areas[k].global ? "global" : areas[k].name;
        out.series[k].color = areaColor(areas[k]);
        if (novelty)
            decimate(areas[k].samples, span, [](const sim::AreaSample& s) { return s.LevelOriginality; },
                     out.series[k].points);
        else
            decimate(areas[k].samples, span, [](const sim::AreaSample& s) { return static_cast<float>(s.active); },
                     out.series[k].points);
    }
    // Novelty keeps a fixed scale of 0 to 100, so its height can be compared from frame to frame;
    // values beyond it are drawn at the edge. Active counts get a range fitted to the data.
    if (novelty) {
        out.yMin = 0;
        out.yMax = 100;
    }
    fitAndMap(out, height, novelty);
}

int rateColumns(const TimeSpan& span) {
    // If a column covers two physics steps, 5 / 2 is rounded up to 3 columns; if it covers ten,
    // one is enough. The tiny subtraction stops a quotient a hair above 5 from becoming 6.
    return std::max(1, static_cast<int>(std::ceil(kRateSeconds / span.columnSeconds() - 1e-9)));
}

namespace {
// The bin of a pixel column: bins lie at whole multiples of their columns from time 0, as
// the columns do, so that a bin keeps its count as time goes on.
std::int64_t binOfColumn(const TimeSpan& span, int perBin, int x) {
    const std::int64_t abs = span.last() - span.width + 1 + x;
    // Integer division rounds towards 0, which would put column -1 into bin 0 as well. The second
    // form rounds down: with 3 columns to a bin, -1 to -3 give bin -1 and -4 gives -2.
    return abs >= 0 ? abs / perBin : (abs - perBin + 1) / perBin;
}
}  // namespace

// Reads the rate under pixel column `x` from the same bins as `buildTotals`, so the number agrees
// with the plotted point.
bool rateAt(const sim::ActivityLog& log, const TimeSpan& span, float x, double& rate) {
    const int perBin = rateColumns(span);
    const std::int64_t bin = binOfColumn(span, perBin, static_cast<int>(x));
    const auto& ring = log.totals();
    double sum = 0;
    int steps = 0;
    auto binOf = [&](const sim::StepTotal& s) {
        return binOfColumn(span, perBin, std::clamp(span.column(s.time), 0, span.width - 1));
    };
    // Starts at the bin's first sample within the span and stops at the first one beyond the bin
    // or the span.
    for (std::uint64_t n = ring.partition([&](const sim::StepTotal& s) { return s.time < span.from() || binOf(s) < bin; });
         n < ring.next() && ring.at(n).time <= span.to && binOf(ring.at(n)) == bin; ++n) {
        sum += ring.at(n).firings;
        ++steps;
    }
    if (steps == 0) return false;
    // Dividing by the steps found, not by the bin's full length, keeps the rate right for a bin
    // that is still filling or is cut by the span's edge.
    rate = sum / (steps * host::World::kFixedStep);
    return true;
}

void buildTotals(const sim::ActivityLog& log, const TimeSpan& span, int height, LinePlot& out) {
    out.reset(1);
    out.series[0].name = "firings/s";
    out.series[0].color = {250, 200, 60, 255};
    const int perBin = rateColumns(span);
    const auto& ring = log.totals();
    std::uint64_t n = ring.partition([&](const sim::StepTotal& s) { return s.time < span.from(); });
    // No column falls into this bin, so the first sample opens one; the `flush` before it finds no
    // steps and adds nothing.
    std::int64_t bin = INT64_MIN;
    double sum = 0;
    int steps = 0;
    float xs = 0;  // the bin's columns in the span, summed
    int columns = 0;
    int lastColumn = -1;
    auto flush = [&] {
        if (steps == 0) return;
        const double rate = sum / (steps * host::World::kFixedStep);
        // The point sits in the middle of the columns that had samples: 6, 7 and 8 average to 7,
        // giving x = 7.5.
        out.series[0].points.push_back({xs / static_cast<float>(columns) + 0.5f, static_cast<float>(rate)});
    };
    for (; n < ring.next(); ++n) {
        const sim::StepTotal& s = ring.at(n);
        if (s.time > span.to) break;
        const int c = std::clamp(span.column(s.time), 0, span.width - 1);
        const std::int64_t b = binOfColumn(span, perBin, c);
        if (b != bin) {
            flush();
            bin = b;
            sum = 0;
            steps = 0;
            xs = 0;
            columns = 0;
            lastColumn = -1;
        }
        // A column counts once however many steps fall into it, or the average would lean towards
        // the fuller columns.
        if (c != lastColumn) {
            xs += static_cast<float>(c);
            ++columns;
            lastColumn = c;
        }
        sum += s.firings;
        ++steps;
    }
    // Writes the newest bin, which no later sample has closed.
    flush();
    fitAndMap(out, height, false);
}

}  // namespace app
