/*
 * Runs Compass() on neurons in small nets and checks what it leaves behind: a direction, a novelty
 * reported to the area's message list, and changed plasticity and focus. The direction follows the
 * charges of active neighbours, stays as it was if they are too weak, and is drawn at random if
 * there was none. Compass() builds on the state of earlier calls, VectorTrend and noveltyVector,
 * so the tests set these first or call it again and compare the results. Where NewNeironDinamic is
 * switched off, growth can't disturb the outcome.
 */
#include <gtest/gtest.h>

#include "tests/sim/compass_fixture.h"

using namespace host;
using sim::NeironScript;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(CompassDirection, PullOfActiveNeighbours) {
    struct Case {
        const char* what;
        float charge;
        Vec3 previous;
        Vec3 expected;
    };
    // The result has length 1 whatever the charge, so 2 and -5 differ only in sign. The previous
    // directions lie off the x axis, so a kept direction can't be mistaken for a computed one.
    const Case cases[] = {
        {"attraction", 2, {0, 0, 1}, {1, 0, 0}},
        {"repulsion", -5, {0, 0, 1}, {-1, 0, 0}},
        {"too weak keeps the previous direction", 1, {0, 1, 0}, {0, 1, 0}},
        {"zero charge keeps the previous direction", 0, {0, 0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Net net;
        NeironScript& a = net.neuron({0, 0, 0});
        a.NewNeironDinamic = false;
        a.VectorTrend = c.previous;
        // The neuron is made active too; otherwise its own charge would be passed over for being
        // inactive, and leaving itself out would go untested.
        a.ActionN(true);
        a.Charge = 50;  // its own charge never pulls it
        net.activeNeighbour({4, 0, 0}, c.charge);
        a.Compass();
        expectNear(a.VectorTrend, c.expected);
        expectNear(a.VectorPattern, c.expected);
        EXPECT_EQ(a.directionLine()->positions[0], (Vec3{0, 0, 0})) << c.what;
        expectNear(a.directionLine()->positions[1], c.expected * 6.0f);
    }
}

TEST(CompassDirection, PullsAddUpWeightedByCharge) {
    // The pulls sum to (4, 3, 0), of length 5, which gives (0.8, 0.6, 0). The neighbours stand 10
    // and 4 away, so the result also shows that distance carries no weight.
    Net net;
    NeironScript& a = net.neuron({1, 1, 1});
    a.NewNeironDinamic = false;
    net.activeNeighbour({1, 11, 1}, 3);   // +y, 3
    net.activeNeighbour({-3, 1, 1}, -4);  // away from -x: +x, 4
    net.neuron({1, 1, 9}).Charge = 100;   // not active: no pull
    a.Compass();
    expectNear(a.VectorTrend, {0.8f, 0.6f, 0});
}

TEST(CompassDirection, FirstDirectionIsDrawnFromTheSeededSource) {
    auto firstDirection = [](std::uint64_t seed) {
        Net net(seed);
        NeironScript& a = net.neuron({0, 0, 0});
        a.NewNeironDinamic = false;
        a.Compass();
        return a.VectorTrend;
    };
    Vec3 d7 = firstDirection(7);
    EXPECT_EQ(d7, firstDirection(7));
    EXPECT_NE(d7, firstDirection(8));
    // A bare source with the same seed repeats the draw. This matches only while x, y and z are
    // the first three numbers the world draws, so any earlier draw in the setup breaks the test.
    Random r(7);
    float x = r.range(-1, 1);
    float y = r.range(-1, 1);
    float z = r.range(-1, 1);
    expectNear(d7, normalized({x, y, z}));
    EXPECT_NEAR(magnitude(d7), 1, 1e-5f);
}

TEST(CompassNovelty, FirstFindingIsFullyNovelThenTheMemoryFollows) {
    Net net;
    NeironScript& a = net.neuron({0, 0, 0});
    a.NewNeironDinamic = false;
    a.VectorTrend = {1, 0, 0};
    auto& area = net.areaOf(net.global);
    a.Compass();
    // The novelty vector is still zero, and a first finding counts as the full half turn: 180 /
    // 180 gives a novelty of 1.
    EXPECT_FLOAT_EQ(a.changeAngle, 180);
    ASSERT_EQ(area.MessageList.size(), 1u);
    EXPECT_FLOAT_EQ(area.MessageList[0].Originality, 1.0f);
    // The novelty vector turned a tenth of the way from -x toward +x.
    EXPECT_NEAR(angle(a.noveltyVector, {-1, 0, 0}), 18, 1e-3f);
    EXPECT_NEAR(magnitude(a.noveltyVector), 1, 1e-5f);

    a.Compass();
    // The memory has moved 18 of the 180 degrees, so 162 remain, and 162 / 180 = 0.9.
    EXPECT_NEAR(a.changeAngle, 162, 1e-3f);
    ASSERT_EQ(area.MessageList.size(), 2u);
    EXPECT_NEAR(area.MessageList[1].Originality, 0.9f, 1e-5f);

    // A direction the memory already holds is no news.
    a.noveltyVector = {1, 0, 0};
    a.Compass();
    EXPECT_NEAR(a.changeAngle, 0, 1e-3f);
    EXPECT_NEAR(area.MessageList[2].Originality, 0, 1e-5f);
}

TEST(CompassNovelty, NoAreaMeansNoDirectionFindingButStillATransfer) {
    Net net;
    NeironScript& a = net.neuron({0, 0, 0});
    NeironScript& b = net.neuron({0, 5, 0});
    a.Area = nullptr;
    net.synapse(a, b, 2);
    a.Compass();
    EXPECT_EQ(a.VectorTrend, Vec3::zero());
    EXPECT_EQ(a.noveltyVector, Vec3::zero());
    EXPECT_FLOAT_EQ(b.Adder(), 2);
    // Growth was left switched on, yet no neuron was added: without an area only the transfer
    // takes place.
    EXPECT_EQ(net.neuronCount(), 2u);
}

TEST(CompassNovelty, AloneInItsAreaOnItsFirstFiring) {
    Net net;
    NeironScript& a = net.neuron({0, 0, 0});
    a.PlasticityDinamic = true;
    a.Plasticity = 0.5f;
    a.FocusNeiron = 10;
    a.MaxFocus = 45;
    auto& area = net.areaOf(net.global);
    EXPECT_TRUE(send(a.object(), "ActiveNeiron"));
    // Five frames make 0.1 s, enough for the response of 0.05 s to end.
    net.frames(5);  // AnswerTime 0.05
    ASSERT_EQ(area.MessageList.size(), 1u);
    EXPECT_FLOAT_EQ(area.MessageList[0].Originality, 1.0f);
    EXPECT_NEAR(magnitude(a.VectorTrend), 1, 1e-5f);
    // One finding raises the plasticity by 0.01; from 1, as below, the same step would give 1.01
    // if it were not capped.
    EXPECT_FLOAT_EQ(a.Plasticity, 0.51f);
    // Its first growth lies straight ahead, so the focus floor leaves the focus at MaxFocus.
    EXPECT_EQ(a.hitSinaps.size(), 1u);
    EXPECT_FLOAT_EQ(a.FocusNeiron, 45);

    // Plasticity rises no further than 1.
    Net net2;
    NeironScript& b = net2.neuron({0, 0, 0});
    b.PlasticityDinamic = true;
    b.Plasticity = 1;
    b.NewNeironDinamic = false;
    b.Compass();
    EXPECT_EQ(b.Plasticity, 1);
    // With no synapse at all, nothing bounds the floor: the focus opens to 180.
    EXPECT_EQ(b.angleMin, 180);
    EXPECT_EQ(b.FocusNeiron, 180);
}
