#pragma once
// The activity window's plots as draw data, built from the activity log each frame: the
// raster as a picture, the traces, areas and totals as lines through at most two points per
// pixel column. The cost of a frame is bounded by the plots' pixels and the firings new
// since the last frame, whatever the net's size.
//
// Coordinates are pixels from a plot's top-left corner; time runs left to right over the
// span's columns, values bottom to top between the plot's yMin and yMax.
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/core/world.h"
#include "sim/activity/activity_log.h"

namespace app {

// The time a plot shows: `width` columns of `seconds / width` each, the last one holding
// `to`. Columns lie at whole multiples of their length from time 0, so that a column keeps
// what it shows as time goes on and every plot's columns meet.
struct TimeSpan {
    double to = 0;
    double seconds = 10;
    int width = 1;
    double columnSeconds() const { return seconds / width; }
    // The absolute number of the column of time t, and of the span's last column.
    std::int64_t absolute(double t) const;
    std::int64_t last() const { return absolute(to); }
    // When the span's first column begins.
    double from() const { return static_cast<double>(last() - width + 1) * columnSeconds(); }
    // The pixel column of time t (may lie outside 0 .. width-1).
    int column(double t) const { return static_cast<int>(absolute(t) - (last() - width + 1)); }
    // The time at the middle of pixel column x.
    double timeAt(float x) const { return from() + (static_cast<double>(x) + 0.5) * columnSeconds(); }
};

// Colours of the four neuron types, as the scene shows them at rest.
host::Color32 typeColor(int type);

// The raster's rows: every neuron of the net, those of one area first, then by IndexNeiron.
class RasterRows {
public:
    // Rebuilds the rows when the net or the area changed (more or fewer neurons, a scene
    // change, the area's count, a firing of a neuron the rows do not know); true when they
    // changed.
    bool update(host::World& w, host::ObjectId firstArea);
    std::size_t count() const { return indexOfRow_.size(); }
    // The row of the neuron in this pool slot with this number, or -1.
    int rowOf(std::uint32_t slot, std::int32_t index) const;
    // A neuron fired at time t that has no row: after the rows were built, it is one made
    // in the place of another, or renumbered (before, one that is gone).
    void missed(double t) const {
        if (t > builtAt_) missed_ = true;
    }
    std::int32_t indexOfRow(std::size_t row) const { return indexOfRow_[row]; }
    std::uint64_t version() const { return version_; }

private:
    struct SlotRow {
        std::int32_t index = 0;
        std::int32_t row = -1;
    };
    std::vector<SlotRow> bySlot_;
    std::vector<std::int32_t> indexOfRow_;
    std::uint64_t version_ = 0;
    mutable bool missed_ = false;
    double builtAt_ = 0;
    struct Key {
        std::size_t live = 0;
        std::uint64_t scenes = 0;
        host::ObjectId area;
        std::int32_t amount = 0;
        bool operator==(const Key&) const = default;
    } key_;
    bool built_ = false;
};

// The raster as a picture of the plot's size: one mark per firing start in the column of its
// time and the row of its neuron, coloured by type. With more neurons than pixel rows each
// pixel row holds a bin of neurons, and the colour's strength shows how many of them fired.
class RasterView {
public:
    // Brings the picture up to date with the log for this span and height.
    void build(const sim::ActivityLog& log, const RasterRows& rows, const TimeSpan& span, int height);
    const std::vector<host::Color32>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Neurons per pixel row when binned, else 0 (each neuron has rowPixels() rows).
    int binned() const { return binned_ ? perBin_ : 0; }
    int rowPixels() const { return rowPx_; }
    // What pixel (x, y) shows: the rows of the neurons there (first, last), and how many
    // firings fell in its cell. False off the rows.
    struct Cell {
        std::size_t firstRow = 0, lastRow = 0;
        std::uint32_t firings = 0;
    };
    bool cellAt(int x, int y, Cell& out) const;
    // Full rebuilds so far (a changed layout, rows or log), for tests and the benchmark.
    std::uint64_t rebuilds() const { return rebuilds_; }

private:
    struct Mark {
        std::uint16_t count = 0;
        std::uint8_t type = 0;
    };
    void rebuild(const sim::ActivityLog& log, const RasterRows& rows);
    void add(const sim::FiringEvent& e, const RasterRows& rows);
    int logicalRow(int y) const;
    void paint();
    Mark& cell(std::int64_t column, int row) {
        return grid_[static_cast<std::size_t>(column % columns_) * static_cast<std::size_t>(rowsLogical_) +
                     static_cast<std::size_t>(row)];
    }
    const Mark& cell(std::int64_t column, int row) const {
        return grid_[static_cast<std::size_t>(column % columns_) * static_cast<std::size_t>(rowsLogical_) +
                     static_cast<std::size_t>(row)];
    }

    std::vector<Mark> grid_;  // columns_ x rowsLogical_, by absolute column modulo columns_
    std::vector<host::Color32> pixels_;
    int width_ = 0, height_ = 0, columns_ = 1, rowsLogical_ = 0, rowPx_ = 1, perBin_ = 1;
    bool binned_ = false;
    double columnSeconds_ = 0;
    std::size_t neurons_ = 0;
    std::int64_t right_ = 0;  // the absolute column at the span's right edge
    std::uint64_t next_ = 0;  // the next firing to add
    std::uint64_t rowsVersion_ = UINT64_MAX;
    std::uint64_t rebuilds_ = 0;
};

// A line plot: series of points and short marks, over the value range yMin .. yMax.
struct LinePlot {
    struct Series {
        host::Color32 color;
        std::string name;
        std::vector<host::Vec2> points;
    };
    float yMin = 0, yMax = 1;
    std::vector<Series> series;
    std::vector<std::pair<host::Rect, host::Color32>> marks;
    // Empties the series (keeping their storage) and makes `count` of them.
    void reset(std::size_t count);
};

// A watched neuron over the span: its sum, effective threshold and (types 2 and 3) charge,
// and a tick at the foot for each step in which it fired.
void buildTrace(const sim::ActivityLog::Trace& trace, const TimeSpan& span, int height, LinePlot& out);
// Each area's active count (`novelty` false) or LevelOriginality (true), a line each in the
// area's colour.
void buildAreas(const sim::ActivityLog& log, const TimeSpan& span, int height, bool novelty, LinePlot& out);
// Firings per second of the whole net, counted over bins of whole columns and at least five
// steps (so that a rate shows rather than each step's count).
void buildTotals(const sim::ActivityLog& log, const TimeSpan& span, int height, LinePlot& out);
// The columns in one of those bins, and the rate of the bin that holds column x (false when
// no step of the span lies in it).
int rateColumns(const TimeSpan& span);
bool rateAt(const sim::ActivityLog& log, const TimeSpan& span, float x, double& rate);

// The colour of an area's lines and legend.
host::Color32 areaColor(const sim::ActivityLog::AreaTrack& a);
// The newest sample of a ring at or before time t, or nullptr.
template <class Sample>
const Sample* sampleAt(const sim::Ring<Sample>& ring, double t) {
    const std::uint64_t n = ring.partition([&](const Sample& s) { return s.time <= t; });
    return n == ring.first() ? nullptr : &ring.at(n - 1);
}

}  // namespace app
