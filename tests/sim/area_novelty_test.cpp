/*
 * Tests how an area turns incoming samples into LevelOriginality. A sample is queued by
 * MessageOriginality with a time of 0.5, each physics step takes 0.01 off that time, and the level
 * is 100 times the mean of the samples still alive, or 0 when there are none. The fixture steps
 * the world once before a test begins, so that later steps can be counted from the first sample.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/core/world.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"

using namespace host;
using sim::AreaScript;

namespace {
// The members depend on one another in the order they are declared: the world, the global area
// made in it, then its script.
struct AreaFixture {
    World w;
    Object& global = sim::makeGlobalArea(w);
    AreaScript& area = *global.getComponent<AreaScript>();
    AreaFixture() { w.advance(0.02); }  // start step, first (empty) physics step
    float step() {
        w.advance(0.02);
        return area.LevelOriginality;
    }
};
}  // namespace

TEST(AreaNovelty, NoSamplesMeansLevelZero) {
    AreaFixture f;
    EXPECT_EQ(f.area.LevelOriginality, 0.0f);
    EXPECT_EQ(f.step(), 0.0f);
}

TEST(AreaNovelty, EachSampleCountsInExactly51Steps) {
    // The 32-bit subtraction of 0.01 from 0.5 first goes below 0 at the 51st step.
    float t = 0.5f;
    int steps = 0;
    while (t >= 0) {
        t = t + (-0.01f);
        ++steps;
    }
    EXPECT_EQ(steps, 51);

    struct Case {
        float sample;
        float level;
    };
    for (Case c : {Case{0.5f, 50.0f}, Case{1.0f, 100.0f}, Case{0.0f, 0.0f}}) {
        AreaFixture f;
        f.area.MessageOriginality(c.sample);
        ASSERT_EQ(f.area.MessageList.size(), 1u);
        EXPECT_EQ(f.area.MessageList[0].TimeOrigin, 0.5f);
        // With one sample the mean is the sample itself, so 0.5 gives a level of 50 on each of the
        // 51 steps, without fading.
        for (int i = 1; i <= 51; ++i) ASSERT_FLOAT_EQ(f.step(), c.level) << "sample " << c.sample << " step " << i;
        EXPECT_TRUE(f.area.MessageList.empty());
        EXPECT_EQ(f.area.DeleteInt.size(), 1u);  // the scratch list of the last step
        EXPECT_EQ(f.step(), 0.0f);
        // The list is emptied again by the next step, so its entries are valid for one step only.
        EXPECT_TRUE(f.area.DeleteInt.empty());
    }
}

// The first two samples live for steps 1 to 51, the third for steps 21 to 71. The means are (1 +
// 0) / 2, then (1 + 0 + 0.25) / 3, then 0.25 alone.
TEST(AreaNovelty, OverlappingWindowsAverageTheLiveSamples) {
    AreaFixture f;
    f.area.MessageOriginality(1.0f);
    f.area.MessageOriginality(0.0f);
    std::vector<float> levels;
    for (int i = 1; i <= 20; ++i) levels.push_back(f.step());
    f.area.MessageOriginality(0.25f);
    for (int i = 21; i <= 80; ++i) levels.push_back(f.step());
    // levels[k] is the level after physics step k + 1 since the first two samples arrived.
    for (int k = 0; k < 20; ++k) EXPECT_FLOAT_EQ(levels[k], 50.0f) << k;
    for (int k = 20; k < 51; ++k) EXPECT_NEAR(levels[k], 125.0f / 3.0f, 1e-4) << k;
    for (int k = 51; k < 71; ++k) EXPECT_FLOAT_EQ(levels[k], 25.0f) << k;
    for (int k = 71; k < 80; ++k) EXPECT_EQ(levels[k], 0.0f) << k;
}

TEST(AreaNovelty, MessageReachesTheAreaByName) {
    AreaFixture f;
    EXPECT_TRUE(send(f.global, "MessageOriginality", 0.75f));
    EXPECT_FLOAT_EQ(f.step(), 75.0f);
}
