#include <gtest/gtest.h>

#include "tests/sim/compass_fixture.h"

using namespace host;
using sim::NeironScript;
using sim::SinapsScript;

namespace {
// A learner at the origin whose direction is +x, held by the pull of an active neighbour
// (charge 2) far out along +x. Growth, plasticity and focus dynamics are off unless a test
// turns them on.
struct Learner {
    Net net;
    NeironScript& a = net.neuron({0, 0, 0});
    Learner() {
        a.NewNeironDinamic = false;
        a.PlasticityDinamic = false;
        a.FocusDinamic = false;
        a.setMaxAdder(1000);
        net.activeNeighbour({40, 0, 0}, 2);
    }
    SinapsScript& toAngle(float degrees, float force, int type = 0) {
        NeironScript& target = net.neuron(atAngle(degrees));
        target.setMaxAdder(1000);
        return net.synapse(a, target, force, type);
    }
};
}  // namespace

TEST(CompassLearning, TypeZeroSynapsesLearnByTheFocusCone) {
    struct Case {
        float maxForce, plasticity, focus;
        float degrees, force, expected;
    };
    const Case cases[] = {
        {100, 1, 30, 0, 0, 100},     // inside: to the maximum in one firing
        {100, 1, 30, 20, 50, 100},   // inside
        {100, 1, 30, 29.9f, 0, 100}, // at the rim
        {100, 1, 30, 90, 50, 0},     // outside: to 0
        {100, 1, 30, 180, 100, 0},   // behind
        {10, 0.5f, 30, 10, 3, 8},    // a step of MaxForceSinaps × Plasticity
        {10, 0.5f, 30, 10, 8, 10},   // clamped at the maximum
        {10, 0.5f, 30, 60, 3, 0},    // clamped at 0
        {10, 0, 30, 60, 3, 3},       // no plasticity, no learning
    };
    for (const Case& c : cases) {
        Learner l;
        l.a.MaxForceSinaps = c.maxForce;
        l.a.Plasticity = c.plasticity;
        l.a.FocusNeiron = c.focus;
        SinapsScript& inFront = l.toAngle(0, 0);  // keeps the focus floor at 0
        SinapsScript& s = l.toAngle(c.degrees, c.force);
        l.a.Compass();
        EXPECT_FLOAT_EQ(s.Force(), c.expected) << c.degrees << " degrees, force " << c.force;
        EXPECT_FLOAT_EQ(inFront.Force(), std::min(c.maxForce, c.maxForce * c.plasticity));
        EXPECT_FLOAT_EQ(l.a.FocusNeiron, c.focus);
        // The transfer that ends the finding carries the learned force.
        EXPECT_FLOAT_EQ(s.NeironTarget()->getComponent<NeironScript>()->Adder(), c.expected);
    }
}

TEST(CompassLearning, FocusFloorTakesInTheBestAlignedTarget) {
    Learner l;
    l.a.MaxForceSinaps = 100;
    l.a.Plasticity = 1;
    l.a.FocusNeiron = 30;
    SinapsScript& s = l.toAngle(120, 0);
    l.a.Compass();
    EXPECT_NEAR(l.a.angleMin, 120, 1e-3f);
    EXPECT_NEAR(l.a.FocusNeiron, 120, 1e-3f);
    EXPECT_FLOAT_EQ(s.Force(), 100);
}

TEST(CompassLearning, OtherTypesKeepTheirForcesButBoundTheFloor) {
    for (int type : {1, 2, 3, 7}) {
        Learner l;
        l.a.MaxForceSinaps = 100;
        l.a.Plasticity = 1;
        l.a.FocusNeiron = 30;
        SinapsScript& learning = l.toAngle(150, 50);
        SinapsScript& other = l.toAngle(100, 7, type);
        l.a.Compass();
        EXPECT_NEAR(l.a.angleMin, 100, 1e-3f) << type;
        EXPECT_NEAR(l.a.FocusNeiron, 100, 1e-3f) << type;
        EXPECT_FLOAT_EQ(other.Force(), 7) << type;
        EXPECT_FLOAT_EQ(learning.Force(), 0) << type;  // at 150 it lies outside the floor of 100
    }
}

TEST(CompassLearning, SynapseWhoseTargetIsGoneTakesNoPart) {
    Learner l;
    l.a.MaxForceSinaps = 100;
    l.a.Plasticity = 1;
    l.a.FocusNeiron = 30;
    SinapsScript& orphan = l.toAngle(0, 40);
    SinapsScript& s = l.toAngle(120, 0);
    l.net.w.destroy(orphan.NeironTarget().get());
    l.a.Compass();
    EXPECT_FLOAT_EQ(orphan.Force(), 40);
    EXPECT_NEAR(l.a.FocusNeiron, 120, 1e-3f);
    EXPECT_FLOAT_EQ(s.Force(), 100);
}

TEST(CompassDynamics, PlasticityAndFocusFollowTheChange) {
    struct Case {
        const char* what;
        Vec3 novelty;  // the learner's direction is +x
        bool plasticDyn, focusDyn;
        float plasticity, focus;
        float expectedPlasticity, expectedFocus;
    };
    const Case cases[] = {
        {"little change narrows", {1, 0, 0}, true, true, 0.5f, 30, 0.49f, 29},
        {"just under 10 degrees", {0.985f, 0.1736f, 0}, true, true, 0.5f, 30, 0.49f, 29},
        {"much change opens", {0, 1, 0}, true, true, 0.5f, 30, 0.51f, 45},
        {"floors at 0", {1, 0, 0}, true, true, 0.005f, 0.5f, 0, 0},
        {"caps plasticity at 1", {0, 1, 0}, true, true, 0.995f, 60, 1, 45},
        {"dynamics off", {0, 1, 0}, false, false, 0.5f, 30, 0.5f, 30},
    };
    for (const Case& c : cases) {
        Learner l;
        l.a.noveltyVector = c.novelty;
        l.a.PlasticityDinamic = c.plasticDyn;
        l.a.FocusDinamic = c.focusDyn;
        l.a.StepPlasticity = 0.01f;
        l.a.StepFocus = 1;
        l.a.MaxFocus = 45;
        l.a.Plasticity = c.plasticity;
        l.a.FocusNeiron = c.focus;
        l.toAngle(0, 0);  // a target straight ahead keeps the floor at 0
        l.a.Compass();
        EXPECT_NEAR(l.a.Plasticity, c.expectedPlasticity, 1e-6f) << c.what;
        EXPECT_NEAR(l.a.FocusNeiron, c.expectedFocus, 1e-5f) << c.what;
    }
}
