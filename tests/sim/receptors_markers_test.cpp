/*
 * Checks that an output marker turns yellow while its neuron is active, fades to white afterwards
 * and then leaves its sprite alone. The fixture binds a marker to a real neuron and runs one
 * frame, in which the start step draws the line between them. The tests set the neuron's active
 * flag by hand and follow the blue part of the colour.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/receptors/line_num.h"

using namespace host;
using sim::LineNum;
using sim::NeironScript;

namespace {

struct MarkerFixture {
    World w;
    Object& neuronObj = w.createObject("Neiron1");
    NeironScript& neuron = neuronObj.addComponent<NeironScript>();
    Object& markerObj = w.createObject("Out1");
    SpriteRenderer& sprite = markerObj.addComponent<SpriteRenderer>();
    LineRenderer& line = markerObj.addComponent<LineRenderer>();
    LineNum& marker = markerObj.addComponent<LineNum>();
    MarkerFixture() {
        neuronObj.setPosition({1, 2, 3});
        markerObj.setPosition({40, 0, 0});
        marker.NeironTarget = neuronObj.ref();
        w.advance(0.02);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
};

}  // namespace

TEST(OutputMarker, StaysYellowWhileActiveThenFadesAndStopsRepainting) {
    MarkerFixture f;
    EXPECT_TRUE(approxEqual(f.line.positions[0], Vec3{40, 0, 0}));
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{1, 2, 3}));
    f.neuron._ActionN = true;
    for (int i = 0; i < 100; ++i) {
        f.w.advance(0.02);
        // An active frame restarts the fade and adds one step to it, so blue stays at 0.02 * 0.8 =
        // 0.016.
        ASSERT_NEAR(f.sprite.color.b, 0.02f * 0.8f, 1e-6f);
    }
    EXPECT_EQ(f.sprite.color.a, 0.5f);
    EXPECT_EQ(f.line.startColor, f.sprite.color);
    EXPECT_EQ(f.line.endColor, f.sprite.color);

    f.neuron._ActionN = false;
    f.frames(60);  // 1.2 s: not white yet
    EXPECT_LT(f.marker.yellowFon, 1.0f);
    // The last active frame left one step and 60 more follow: 61 * 0.016 = 0.976. Three further
    // frames give 1.024, which ends the fade.
    EXPECT_NEAR(f.sprite.color.b, 0.016f * 61, 1e-3f);
    f.frames(3);  // past 1.25 s
    EXPECT_GE(f.marker.yellowFon, 1.0f);
    EXPECT_GE(f.sprite.color.b, 1.0f);
    const float fon = f.marker.yellowFon;
    // Red would be overwritten by a repaint, so it shows that the marker has stopped.
    f.sprite.color = {1, 0, 0, 1};
    f.frames(10);
    EXPECT_EQ(f.marker.yellowFon, fon);
    EXPECT_EQ(f.sprite.color, (Color{1, 0, 0, 1}));

    // Active again: yellow at once.
    f.neuron._ActionN = true;
    f.frames(1);
    EXPECT_NEAR(f.sprite.color.b, 0.016f, 1e-6f);
}

TEST(OutputMarker, UnboundMarkerNeitherFadesNorRepaints) {
    MarkerFixture f;
    f.marker.NeironTarget = {};
    // Repeats the start step without a target, which puts the line's far end on the marker itself.
    f.marker.Start();
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{40, 0, 0}));
    f.sprite.color = {0, 1, 0, 1};
    const float fon = f.marker.yellowFon;
    f.frames(20);
    EXPECT_EQ(f.marker.yellowFon, fon);
    EXPECT_EQ(f.sprite.color, (Color{0, 1, 0, 1}));
}
