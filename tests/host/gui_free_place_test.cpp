/*
 * Runs host::nearestFreePlace over a table of rectangles. A wanted place comes back unchanged
 * while it covers nothing; otherwise it moves the shortest way that clears the taken ones by 5
 * pixels and stays on the screen.
 */
#include <gtest/gtest.h>

#include "host/gui/free_place.h"

using host::Rect;

TEST(FreePlace, AControlMovesOnlyWhereItWouldCoverAnotherAndThenTheLeastWay) {
    const Rect screen{0, 0, 1280, 720};
    // The neuron panel's column: its parameter list, "OK" and "Delete neuron".
    const std::vector<Rect> column{{5, 130, 180, 560}, {150, 695, 30, 20}, {5, 695, 100, 20}};
    // In "past two in a row", left, up and down each clear the first box after 55 pixels (up: 90 -
    // 5 - 40 = 45), so that row also fixes that up wins the tie.
    struct Case {
        const char* what;
        Rect want;
        std::vector<Rect> taken;
        Rect place;
    } cases[] = {
        {"nothing in the way", {5, 685, 300, 35}, {{5, 5, 180, 20}}, {5, 685, 300, 35}},
        {"touching is not covering", {185, 100, 50, 20}, {{5, 100, 180, 20}}, {185, 100, 50, 20}},
        {"the column: to its right, 5 pixels off", {5, 685, 300, 35}, column, {190, 685, 300, 35}},
        {"up is nearer than right", {5, 700, 100, 20}, {{0, 705, 400, 15}}, {5, 680, 100, 20}},
        {"past two in a row", {100, 100, 40, 40}, {{90, 90, 60, 60}, {155, 80, 50, 80}}, {100, 45, 40, 40}},
        {"kept inside the bounds", {1250, 700, 100, 20}, {{1200, 690, 80, 30}}, {1180, 665, 100, 20}},
        {"no free place: where it was", {0, 0, 200, 200}, {{0, 0, 1280, 720}}, {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect got = host::nearestFreePlace(c.want, c.taken, screen);
        EXPECT_EQ(got, c.place) << got.x << ", " << got.y;
    }
}
