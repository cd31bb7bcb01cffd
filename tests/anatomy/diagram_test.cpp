/*
 * Checks that each diagram's data fits its figure and that labels laid out from it are readable.
 * The first test works in the figure's own units, on the raw marker places. The second feeds the
 * same places to layoutDiagram and checks the columns it returns, then uses small made-up inputs
 * where the right answer is plain. Entries, places, markers and labels are matched by index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anatomy/body_systems.h"
#include "anatomy/diagram_layout.h"
#include "anatomy/figures.h"
#include "anatomy/organ_texts.h"

using namespace anatomy;
using host::Rect;
using host::Vec2;

namespace {

// The smallest rectangle around every shape of the figure.
Rect drawnBounds(const Figure& f) {
    // The extremes start inverted, so the first shape replaces all four. A figure with no shapes
    // would come out with a width of -2e9, which is why the caller asserts that there are shapes
    // first.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& s : f.shapes) {
        Rect b = s.bounds();
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(Diagrams, EveryEntryHasAMarkerOnItsFigureClearOfTheOthers) {
    for (int i = 0; i < kAnatomySystemCount; ++i) {
        const char* screen = anatomySystems()[i].screen;
        SCOPED_TRACE(screen);
        const Figure& fig = systemFigure(screen);
        const auto& entries = organEntries(screen);
        const auto& places = organPlaces(screen);
        ASSERT_FALSE(fig.shapes.empty());
        // places[k] belongs to entries[k], so unequal sizes must end the test before the loop
        // indexes both.
        ASSERT_EQ(places.size(), entries.size());
        const Rect box{0, 0, fig.size.x, fig.size.y};
        const Rect drawn = drawnBounds(fig);
        for (std::size_t k = 0; k < places.size(); ++k) {
            Vec2 p = places[k];
            SCOPED_TRACE(organTitle(entries[k]));
            EXPECT_TRUE(box.contains(p) && drawn.contains(p)) << p.x << ", " << p.y;
            // Stricter than the bounds above, which also take in the gaps between shapes.
            EXPECT_TRUE(std::any_of(fig.shapes.begin(), fig.shapes.end(), [&](const auto& s) { return s.contains(p); }))
                << "the marker at " << p.x << ", " << p.y << " lies on no shape of the figure";
            // Markers are 14 units across at scale 1: none may hide another.
            for (std::size_t m = k + 1; m < places.size(); ++m)
                EXPECT_GE(std::hypot(p.x - places[m].x, p.y - places[m].y), 14.0f) << "too close to " << organTitle(entries[m]);
        }
    }
}

TEST(Diagrams, LabelsStayInTheirColumnsWithoutOverlappingAndNearTheirMarkers) {
    // With columns of 150 and a gap of 10, the figure may use x from 160 to 540 - 160 = 380, and
    // the right column starts at 540 - 150 = 390.
    const Rect area{0, 0, 540, 576};
    for (int i = 0; i < kAnatomySystemCount; ++i) {
        const char* screen = anatomySystems()[i].screen;
        SCOPED_TRACE(screen);
        const Figure& fig = systemFigure(screen);
        DiagramLayout l = layoutDiagram(fig.size, organPlaces(screen), area, 150, 10);
        EXPECT_GE(l.figure.x, 160.0f);
        EXPECT_LE(l.figure.x + l.figure.width, 380.0f);
        for (std::size_t k = 0; k < l.labels.size(); ++k) {
            const DiagramLabel& a = l.labels[k];
            EXPECT_GE(a.rect.y, area.y);
            EXPECT_LE(a.rect.y + a.rect.height, area.y + area.height + 0.01f);
            EXPECT_EQ(a.rect.x, a.left ? 0.0f : 390.0f);
            // The anchor is on the label's inner edge, facing the figure: the right end of a left
            // label (0 + 150), the left end of a right one.
            EXPECT_EQ(a.anchor.x, a.left ? 150.0f : 390.0f);
            for (std::size_t m = k + 1; m < l.labels.size(); ++m) {
                const DiagramLabel& b = l.labels[m];
                if (a.left != b.left) continue;
                EXPECT_TRUE(a.rect.y + a.rect.height <= b.rect.y + 0.01f || b.rect.y + b.rect.height <= a.rect.y + 0.01f)
                    << k << " and " << m << " overlap";
                // Higher markers have higher labels, so leader lines of a column keep their order.
                if (l.markers[k].y < l.markers[m].y) {
                    EXPECT_LT(a.rect.y, b.rect.y);
                }
            }
        }
    }
    // Alone, a label sits level with its marker; a crowd is spread evenly around theirs.
    DiagramLayout one = layoutDiagram({100, 100}, {{10, 50}}, {0, 0, 400, 200}, 100, 10);
    EXPECT_FLOAT_EQ(one.labels[0].anchor.y, one.markers[0].y);
    EXPECT_TRUE(one.labels[0].left);
    // Three markers on one spot cannot all have a level label: the middle one does, and the others
    // sit at equal steps above and below.
    DiagramLayout crowd = layoutDiagram({100, 100}, {{10, 50}, {10, 50}, {10, 50}}, {0, 0, 400, 200}, 100, 10);
    EXPECT_FLOAT_EQ(crowd.labels[1].anchor.y, crowd.markers[1].y);
    EXPECT_FLOAT_EQ(crowd.labels[2].rect.y - crowd.labels[1].rect.y, crowd.labels[1].rect.y - crowd.labels[0].rect.y);
    // Parts on the middle line even the columns out.
    DiagramLayout middle = layoutDiagram({100, 100}, {{50, 10}, {50, 40}, {50, 70}, {50, 90}}, {0, 0, 400, 200}, 100, 10);
    // All four places have x = 50 in a figure 100 wide, so neither side is nearer and two labels
    // must go to each.
    EXPECT_EQ(std::count_if(middle.labels.begin(), middle.labels.end(), [](const DiagramLabel& d) { return d.left; }), 2);
}
