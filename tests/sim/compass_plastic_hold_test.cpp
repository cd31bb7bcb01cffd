#include <gtest/gtest.h>

#include "tests/sim/compass_fixture.h"

using namespace host;
using sim::NeironScript;

TEST(PlasticHold, HoldsThenRestoresAndIgnoresASecondRequest) {
    Net net;
    NeironScript& a = net.neuron({0, 0, 0});
    a.Plasticity = 0.6f;
    a.thresholdAdapt = 1.5f;
    a.setThresholdTop(4);
    EXPECT_TRUE(send(a.object(), "plasticSetTime", Vec2{0.2f, 0.1f}));
    EXPECT_TRUE(a.CorunPlasticRun);
    EXPECT_FLOAT_EQ(a.Plasticity, 0.2f);
    EXPECT_FLOAT_EQ(a.thresholdTop(), 1.5f);

    net.frames(2);
    a.setThresholdTop(4);
    a.Plasticity = 0.9f;  // as plasticity dynamics might during the hold
    a.plasticSetTime({0.7f, 10});
    EXPECT_FLOAT_EQ(a.Plasticity, 0.9f);  // the second request holds nothing
    EXPECT_FLOAT_EQ(a.thresholdTop(), 1.5f);  // but still resets the threshold
    EXPECT_EQ(a.runningRoutines("PlasticTimeCoruntine"), 1);

    net.frames(4);  // 0.12 s since the hold began
    EXPECT_FALSE(a.CorunPlasticRun);
    EXPECT_FLOAT_EQ(a.Plasticity, 0.6f);
    EXPECT_EQ(a.runningRoutines("PlasticTimeCoruntine"), 0);
    net.frames(10);
    EXPECT_FLOAT_EQ(a.Plasticity, 0.6f);

    // Free again: a new request starts a new hold.
    a.plasticSetTime({0.1f, 0.1f});
    EXPECT_TRUE(a.CorunPlasticRun);
    EXPECT_FLOAT_EQ(a.Plasticity, 0.1f);
}

TEST(PlasticHold, OnlyAssociativeNeuronsHaveTheirThresholdReset) {
    for (int type : {0, 1, 2, 3}) {
        Net net;
        NeironScript& n = net.neuron({0, 0, 0}, type);
        n.setThresholdTop(4);
        n.thresholdAdapt = 1;
        n.plasticSetTime({0.3f, 1});
        EXPECT_FLOAT_EQ(n.thresholdTop(), type == 2 ? 1.0f : 4.0f) << type;
        EXPECT_FLOAT_EQ(n.Plasticity, 0.3f) << type;
    }
}
