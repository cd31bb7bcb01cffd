// The activity window's plots as draw data: the raster's rows, columns and bins, the trace
// and the totals, built from the log of a chain whose firings are known exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "app/activity/activity_views.h"
#include "sim/area_script.h"
#include "tests/sim/chain_net.h"

namespace {

using host::Color32;

constexpr Color32 kYellow{255, 255, 0, 255};

// The columns of one pixel row where the picture shows a mark of this colour.
std::vector<int> marksInRow(const app::RasterView& v, int y, Color32 c) {
    std::vector<int> xs;
    for (int x = 0; x < v.width(); ++x)
        if (v.pixels()[static_cast<std::size_t>(y * v.width() + x)] == c) xs.push_back(x);
    return xs;
}

TEST(RasterView, TheChainsWaveFallsOnItsOwnRowsInTurn) {
    ChainNet net;
    sim::ActivityLog log(net.w, 62);
    app::RasterRows rows;
    app::RasterView incremental;
    // 2 s over 97 columns, so that no firing falls at a column's edge.
    app::TimeSpan span{0, 2, 97};
    net.neuron(1).ActiveNeiron();
    while (net.w.time() < 1.6 - 1e-9) {
        net.w.advance(0.02);
        span.to = net.w.time();
        rows.update(net.w, {});
        incremental.build(log, rows, span, 60);
    }
    ASSERT_EQ(rows.count(), 6u);
    EXPECT_EQ(incremental.binned(), 0);
    EXPECT_EQ(incremental.rowPixels(), 10);
    // Neuron k fired at 0.28 (k - 1) s; the last column holds 1.6 s, and a mark is two pixels
    // wide. The row's last pixel is the line between rows.
    auto column = [](double t) { return static_cast<int>(std::floor(t * 97 / 2) - std::floor(1.6 * 97 / 2)) + 96; };
    for (int k = 1; k <= 6; ++k) {
        const int col = column(0.28 * (k - 1));
        for (int y = (k - 1) * 10; y < k * 10 - 1; ++y)
            EXPECT_EQ(marksInRow(incremental, y, kYellow), (std::vector<int>{col, col + 1})) << "neuron " << k << " y " << y;
        EXPECT_TRUE(marksInRow(incremental, k * 10 - 1, kYellow).empty());
    }
    app::RasterView::Cell c;
    ASSERT_TRUE(incremental.cellAt(column(0.28), 15, c));
    EXPECT_EQ(c.firstRow, 1u);
    EXPECT_EQ(rows.indexOfRow(c.firstRow), 2);
    EXPECT_EQ(c.firings, 1u);

    // Built at once, the picture is the same as the one kept up frame by frame.
    app::RasterView fresh;
    fresh.build(log, rows, span, 60);
    EXPECT_EQ(fresh.pixels(), incremental.pixels());
    EXPECT_EQ(incremental.rebuilds(), 1u) << "only the first frame built it all";

    // A neuron renumbered (as one made in another's place) gets its row once it fires.
    sim::setNeuronNumber(*net.neurons[2], 30);
    net.neuron(3).ActiveNeiron();
    net.w.advance(0.02);
    span.to = net.w.time();
    EXPECT_FALSE(rows.update(net.w, {}));
    incremental.build(log, rows, span, 60);
    EXPECT_TRUE(rows.update(net.w, {}));
    EXPECT_EQ(rows.indexOfRow(5), 30);
    incremental.build(log, rows, span, 60);
    EXPECT_EQ(marksInRow(incremental, 55, kYellow).size(), 2u) << "its mark, in the last row now";
}

TEST(RasterView, MoreNeuronsThanRowsAreBinnedAndTheColourShowsHowManyFired) {
    ChainNet net(1000);
    host::Object& layer = net.w.createObject("Layer");
    layer.addComponent<sim::AreaScript>();
    for (int i = 500; i < 510; ++i) net.neuron(i + 1).changeArea(layer);
    sim::ActivityLog log(net.w, 62);
    net.w.advance(0.02);
    // At one frame: all ten of the first bin, one of the second, and the area's ten.
    for (int i = 1; i <= 10; ++i) net.neuron(i).ActiveNeiron();
    net.neuron(15).ActiveNeiron();
    for (int i = 501; i <= 510; ++i) net.neuron(i).ActiveNeiron();
    net.w.advance(0.02);
    app::TimeSpan span{net.w.time(), 2, 97};
    // The frame's firings are in the column before the last.
    auto markAt = [](const app::RasterView& v, int y) { return v.pixels()[static_cast<std::size_t>(y * v.width() + 95)]; };

    app::RasterRows rows;
    rows.update(net.w, {});
    app::RasterView v;
    v.build(log, rows, span, 100);
    EXPECT_EQ(v.binned(), 10);
    EXPECT_EQ(markAt(v, 0), kYellow) << "every neuron of the bin fired";
    const Color32 one = markAt(v, 1);
    EXPECT_GT(one.r, 100);
    EXPECT_LT(one.r, 160) << "one of ten fired: a weaker yellow";
    EXPECT_EQ(one.r, one.g);
    EXPECT_EQ(markAt(v, 2), (Color32{16, 17, 21, 255})) << "none fired";
    EXPECT_EQ(markAt(v, 50), kYellow) << "the area's neurons, in their place by number";
    app::RasterView::Cell c;
    ASSERT_TRUE(v.cellAt(95, 1, c));
    EXPECT_EQ(rows.indexOfRow(c.firstRow), 11);
    EXPECT_EQ(rows.indexOfRow(c.lastRow), 20);
    EXPECT_EQ(c.firings, 1u);

    // With the area chosen its neurons come first.
    ASSERT_TRUE(rows.update(net.w, layer.id()));
    v.build(log, rows, span, 100);
    EXPECT_EQ(markAt(v, 0), kYellow);
    EXPECT_EQ(markAt(v, 1), kYellow) << "the first ten by number, now in the second bin";
    EXPECT_NE(markAt(v, 2), kYellow);
    ASSERT_TRUE(v.cellAt(95, 0, c));
    EXPECT_EQ(rows.indexOfRow(c.firstRow), 501);
}

TEST(ActivityPlots, TheTraceAndTheTotalsFollowTheChain) {
    ChainNet net;
    sim::ActivityLog log(net.w, 62);
    log.watch({net.neurons[1]->id()});
    // Stimulated after a quiet second: neuron 2 fires 14 steps later.
    net.runTo(1);
    net.neuron(1).ActiveNeiron();
    net.runTo(2.6);
    const app::TimeSpan span{net.w.time(), 2, 97};
    const int fired = span.column(1.28);

    app::LinePlot trace;
    app::buildTrace(log.traces()[0], span, 51, trace);
    ASSERT_EQ(trace.series.size(), 2u) << "a summator has no charge line";
    EXPECT_EQ(trace.series[0].name, "Adder");
    EXPECT_EQ(trace.yMin, 0);
    EXPECT_EQ(trace.yMax, 1);
    // Its sum is 1 after that step alone, and 0 before and after; the threshold stays 1.
    std::vector<float> tops;
    for (const host::Vec2& p : trace.series[0].points) {
        if (p.y == 0) tops.push_back(p.x);
        else EXPECT_EQ(p.y, 50);
    }
    EXPECT_EQ(tops, std::vector<float>{static_cast<float>(fired) + 0.5f});
    EXPECT_EQ(trace.series[0].points.front().x, 0.5f) << "the span begins after its first sample";
    for (const host::Vec2& p : trace.series[1].points) EXPECT_EQ(p.y, 0);
    ASSERT_EQ(trace.marks.size(), 1u);
    EXPECT_EQ(trace.marks[0].first.x, static_cast<float>(fired));
    EXPECT_EQ(trace.marks[0].second, kYellow);

    // One firing in a bin of five columns (five or six steps) is 10 or 8.3 firings a second.
    app::LinePlot totals;
    app::buildTotals(log, span, 51, totals);
    EXPECT_EQ(totals.yMax, 10);
    int peaks = 0;
    for (const host::Vec2& p : totals.series[0].points)
        if (p.y < 50) ++peaks;
    EXPECT_EQ(peaks, 6);
    double rate = 0;
    ASSERT_TRUE(app::rateAt(log, span, static_cast<float>(fired), rate));
    EXPECT_GT(rate, 8);
    EXPECT_LE(rate, 10);
    ASSERT_TRUE(app::rateAt(log, span, static_cast<float>(fired + 6), rate));
    EXPECT_EQ(rate, 0);
}

}  // namespace
