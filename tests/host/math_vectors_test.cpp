/*
 * Checks the vector helpers against values worked out by hand, mostly within a small tolerance
 * because the results are rounded floats. Exact comparison is kept for zero vectors and simple
 * axis results. The slerp tests use magnitude and angle to judge a result whose plane of rotation
 * is not fixed.
 */
#include <gtest/gtest.h>

#include "host/core/math.h"

using namespace host;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathVectors, NormalizedIsZeroAtOrBelowTheFloor) {
    expectNear(normalized({3, 0, 4}), {0.6f, 0, 0.8f});
    // The floor itself still counts as zero: length 1e-5 gives the zero vector, while 2e-5 below
    // gives a unit vector.
    EXPECT_EQ(normalized({1e-5f, 0, 0}), Vec3::zero());
    EXPECT_EQ(normalized({0, 0, 0}), Vec3::zero());
    expectNear(normalized({2e-5f, 0, 0}), {1, 0, 0});
    Vec3 v{0, -7, 0};
    normalize(v);
    EXPECT_EQ(v, (Vec3{0, -1, 0}));
}

TEST(MathVectors, AngleIsUnsignedDegreesAndZeroForDegenerateVectors) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // For the 120 degree case the second vector has length 2, so the cosine is -1 / 2. The last
    // two pairs are too short to have a direction and give 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 2, 0}, 90},      {{1, 0, 0}, {-3, 0, 0}, 180}, {{1, 1, 0}, {5, 5, 0}, 0},
        {{1, 0, 0}, {-1, 1.7320508f, 0}, 120}, {{0, 0, 0}, {1, 0, 0}, 0},   {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(angle(c.a, c.b), c.degrees, 1e-3f) << c.degrees;
}

TEST(MathVectors, ApproxEqualComparesTheSquaredDifference) {
    EXPECT_TRUE(approxEqual({1, 2, 3}, {1, 2, 3}));
    // The squared differences are 2.5e-11 here and 4e-10 on the next line, so the limit lies
    // between them.
    EXPECT_TRUE(approxEqual({0, 0, 0}, {5e-6f, 0, 0}));
    EXPECT_FALSE(approxEqual({0, 0, 0}, {2e-5f, 0, 0}));
}

TEST(MathVectors, SlerpTurnsByTheFractionAndInterpolatesTheLength) {
    expectNear(slerp({1, 0, 0}, {0, 1, 0}, 0.5f), {0.70710678f, 0.70710678f, 0});
    // Direction and length are blended apart: 45 degrees, and halfway from 2 to 4 is 3.
    expectNear(slerp({2, 0, 0}, {0, 4, 0}, 0.5f), Vec3{0.70710678f, 0.70710678f, 0} * 3.0f);
    // A tenth of 90 degrees is 9: x is its cosine, z its sine.
    expectNear(slerp({1, 0, 0}, {0, 0, 1}, 0.1f), {0.98768834f, 0, 0.15643447f});
    expectNear(slerp({1, 0, 0}, {0, 1, 0}, 0), {1, 0, 0});
    expectNear(slerp({1, 0, 0}, {0, 1, 0}, 1), {0, 1, 0});
}

TEST(MathVectors, SlerpBetweenOppositeVectorsStaysInAPlaneThroughBoth) {
    for (Vec3 a : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0.6f, 0, -0.8f}}) {
        Vec3 r = slerp(-a, a, 0.1f);
        EXPECT_NEAR(magnitude(r), 1, 1e-5f);
        // A tenth of the 180 degree turn is 18, leaving 162 to go.
        EXPECT_NEAR(angle(r, -a), 18, 1e-3f);
        EXPECT_NEAR(angle(r, a), 162, 1e-3f);
    }
    // Nearly opposite: the axis is short, yet the turn is made, the short way round.
    Vec3 r = slerp({1, 0, 0}, {-1, 5e-6f, 0}, 0.5f);
    EXPECT_NEAR(angle(r, {1, 0, 0}), 90, 1e-2f);
    EXPECT_GT(r.y, 0.99f);
}
