// The neuron's per-step threshold test and damping, its messages and its firing routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

using namespace host;
using sim::AreaScript;
using sim::NeironScript;
namespace colors = sim::colors;

namespace {

// A world with one synapse and one neuron template, plus helpers to make and step neurons. The
// members are initialised in the order they are declared, so the world must come first and the
// synapse template before the neuron template that refers to it.
struct Net {
    World w;
    Object& synT = sim::makeSynapseTemplate(w);
    Object& neuronT = sim::makeNeuronTemplate(w, &synT);

    // A neuron of the type, started (its first physics step has run).
    NeironScript& make(int type, Vec3 pos = {}) {
        Object& o = w.instantiate(neuronT, pos, Quat::identity());
        auto& n = *o.getComponent<NeironScript>();
        n.TypeIndexNeiron(type);
        // Growth and adaptation are off, so that firings add no neurons and leave the threshold
        // alone unless a test turns adaptation on.
        n.NewNeironDinamic = false;
        n.AdaptationTime = 0;
        // This advances the whole world, so neurons made earlier take a damping step as well. Make
        // all the neurons first and set their sums afterwards.
        w.advance(0.02);
        return n;
    }
    AreaScript& makeArea() { return w.createObject("Area").addComponent<AreaScript>(); }
    // Sets the area and its member count together, since assigning Area by hand does not touch the
    // count.
    static void join(NeironScript& n, AreaScript& a) {
        n.Area = a.object();
        ++a.amount;
    }
    // A frame is 0.02 s here, so the tests turn a duration into frames by dividing by 0.02 and
    // rounding up: 0.05 s takes 3.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) w.advance(0.02);
    }
    // Frames until the neuron accepts input again (at most `limit`).
    int untilResting(NeironScript& n, int limit = 1000) {
        int k = 0;
        while (n.IgnoreInput() && k < limit) {
            step();
            ++k;
        }
        return k;
    }
};

Color32 colour(const NeironScript& n) { return toColor32(n.sprite()->color); }
// True while the main routine of any of the four types runs. The negative reactions have routines
// of their own and are not counted.
bool firing(NeironScript& n) {
    return n.runningRoutines("StartSummator") + n.runningRoutines("StartModule") +
               n.runningRoutines("StartAssociative") + n.runningRoutines("StartWhite") >
           0;
}

}  // namespace

// ---- threshold test

TEST(NeuronThreshold, FiresOnlyAboveTheThreshold) {
    struct Case {
        int type;
        float bonus;
        float adder;
        bool fires;
    };
    // The threshold is 1 and the comparison is strict. For types 1 to 3 the bonus is added to it:
    // with 0.5 a sum of 1.5 does not fire and 1.501 does, and with -0.5 the limit drops to 0.5.
    const Case cases[] = {
        {0, 0, 1.0f, false},   {0, 0, 1.001f, true},  {0, 0.5f, 1.001f, true},  // summators ignore the bonus
        {1, 0, 1.0f, false},   {1, 0, 1.001f, true},  {1, 0.5f, 1.5f, false},   {1, 0.5f, 1.501f, true},
        {2, 0.5f, 1.5f, false}, {2, 0.5f, 1.501f, true}, {3, 0.5f, 1.5f, false}, {3, 0.5f, 1.501f, true},
        {1, -0.5f, 0.501f, true}, {3, -0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(c.type);
        // Without damping the bonus stays at the value the case gives.
        n.setDempferBonusThreshold(0);
        n.setBonusThreshold(c.bonus);
        n.setAdder(c.adder);
        net.step();
        EXPECT_EQ(firing(n), c.fires) << "type " << c.type << " bonus " << c.bonus << " sum " << c.adder;
        EXPECT_EQ(n.IgnoreInput(), c.fires);
    }
}

TEST(NeuronThreshold, LowerThresholdStartsTheNegativeReaction) {
    struct Case {
        int type;
        bool withArea;
        float adder;
        const char* routine;  // expected, or nullptr for none
    };
    // The lower threshold is -5, also compared strictly. A type 1 neuron reacts only when it has
    // an area, a type 2 neuron does so without one, and a type 0 neuron has no negative reaction
    // even at -30.
    const Case cases[] = {
        {1, true, -5.0f, nullptr},           {1, true, -5.001f, "repolarizationTime"},
        {1, false, -6.0f, nullptr},          {2, false, -5.0f, nullptr},
        {2, false, -5.001f, "NegativeRepolarization"}, {3, true, -5.001f, "NegativeRepolarization"},
        {0, true, -30.0f, nullptr},
    };
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(c.type);
        if (c.withArea) Net::join(n, net.makeArea());
        n.setAdder(c.adder);
        net.step();
        // Both routine names are summed, so a case that expects nothing also catches a reaction of
        // the wrong kind.
        int negative = n.runningRoutines("repolarizationTime") + n.runningRoutines("NegativeRepolarization");
        if (c.routine) {
            EXPECT_EQ(n.runningRoutines(c.routine), 1) << "type " << c.type << " sum " << c.adder;
            EXPECT_TRUE(n.IgnoreInput());
        } else {
            EXPECT_EQ(negative, 0) << "type " << c.type << " sum " << c.adder;
            EXPECT_FALSE(n.IgnoreInput());
        }
    }
}

TEST(NeuronThreshold, BothTestsRunInOneStepWhenTheLowerLiesAbove) {
    for (int type : {1, 2, 3}) {
        Net net;
        auto& n = net.make(type);
        Net::join(n, net.makeArea());
        // With the lower threshold at 5 and the upper at 1, a sum of 3 is above the one and below
        // the other. The first reaction makes the neuron ignore input, yet that must not keep the
        // second test of the same step from running.
        n.setThresholdDown(5);
        n.setAdder(3);
        net.step();
        EXPECT_TRUE(firing(n)) << type;
        const char* negative = type == 1 ? "repolarizationTime" : "NegativeRepolarization";
        EXPECT_EQ(n.runningRoutines(negative), 1) << type;
    }
}

TEST(NeuronThreshold, IgnoringInputSkipsTheTestButNotTheDamping) {
    Net net;
    auto& n = net.make(0);
    n.setIgnoreInput(true);
    // A sum of 5 would fire at once if the test were made. It still loses the default damper of 1
    // and ends at 4.
    n.setAdder(5);
    n.setBonusThreshold(2);
    n.setDempferBonusThreshold(1);
    net.step();
    EXPECT_FALSE(firing(n));
    EXPECT_EQ(n.Adder(), 4.0f);
    EXPECT_EQ(n.bonusThreshold(), 1.0f);
}

// ---- damping

TEST(NeuronDamping, MovesSumAndBonusTowardZero) {
    struct Case {
        float d;
        float before;
        float after;
    };
    // A value no larger than the damper becomes exactly 0 and does not change sign: with damper 1,
    // 0.5 gives 0, 3 gives 2 and -3 gives -2.
    const Case cases[] = {
        {1, 0.5f, 0},   {1, 3, 2},     {1, -3, -2},    {1, 1, 0},      {1, -1, 0},
        {1, 0, 0},      {0.5f, 1.2f, 0.7f}, {0.5f, -0.5f, 0}, {0, 0.25f, 0.25f}, {2, -20, -18},
        // A negative damper pushes away from zero, each test on what the one before left.
        {-1, 0.5f, 1.5f}, {-1, -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(0);
        // The thresholds are moved well beyond the values in the table so that no case sets off a
        // reaction while damping is measured.
        n.setThresholdTop(100);
        n.setThresholdDown(-100);
        n.setDampferAdder(c.d);
        n.setDempferBonusThreshold(c.d);
        n.setAdder(c.before);
        n.setBonusThreshold(c.before);
        net.step();
        EXPECT_FLOAT_EQ(n.Adder(), c.after) << "d " << c.d << " from " << c.before;
        EXPECT_FLOAT_EQ(n.bonusThreshold(), c.after) << "d " << c.d << " from " << c.before;
    }
}

TEST(NeuronDamping, EveryNeuronTakesOneStepAndThoseThatCrossStartInSlotOrder) {
    // More neurons than the sweep takes at a time, every third above its threshold.
    Net net;
    std::vector<NeironScript*> all;
    for (int i = 0; i < 150; ++i) all.push_back(&net.make(0, {static_cast<float>(i), 0, 0}));
    std::vector<const Component*> started;
    // Installed only after all neurons have been made and started, so the list holds just the
    // routines begun by the step under test.
    net.w.setRoutineObserver([&](Component& c, std::string_view) { started.push_back(&c); });
    // Set in a separate loop because making a neuron steps the world and would damp the sums of
    // those made before it.
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->setAdder(i % 3 == 0 ? 1.5f : 0.75f);
    net.step();
    // Slots follow the order of creation, so neurons 0, 3, 6 and so on must start in that order,
    // 50 in all. Comparing whole lists also catches a neuron that starts twice or out of turn.
    std::vector<const Component*> expected;
    for (std::size_t i = 0; i < all.size(); i += 3) expected.push_back(all[i]);
    EXPECT_EQ(started, expected);
    // With damper 1, a sum of 1.5 leaves 0.5 and 0.75 falls to 0, whether or not the neuron fired.
    // A neuron swept twice would show 0 instead of 0.5.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_FLOAT_EQ(all[i]->Adder(), i % 3 == 0 ? 0.5f : 0) << i;
}

// The order inside a step matters: damping first would leave 0.5, below the threshold of 1, and
// the neuron would stay silent.
TEST(NeuronDamping, TheTestSeesTheSumBeforeItIsDamped) {
    Net net;
    auto& n = net.make(0);
    n.setAdder(1.5f);  // above 1 now, 0.5 after damping
    net.step();
    EXPECT_TRUE(firing(n));
    EXPECT_FLOAT_EQ(n.Adder(), 0.5f);
}

// ---- messages

TEST(NeuronMessages, AddSummatorClampsToMaxAdder) {
    Net net;
    auto& n = net.make(0);
    // The limit is 30 either way and is applied after the addition: 50 becomes 30, 30 - 100 = -70
    // becomes -30, -30 + 12.5 is -17.5, and -17.5 + 100 = 82.5 becomes 30 again.
    n.AddSummator(50);
    EXPECT_EQ(n.Adder(), 30.0f);
    n.AddSummator(-100);
    EXPECT_EQ(n.Adder(), -30.0f);
    n.AddSummator(12.5f);
    EXPECT_EQ(n.Adder(), -17.5f);
    n.setIgnoreInput(true);  // accepted while ignoring input too
    send(n.object(), "AddSummator", 100.0f);
    EXPECT_EQ(n.Adder(), 30.0f);
}

TEST(NeuronMessages, AddTActualKeepsTheEffectiveThresholdPositive) {
    struct Case {
        int type;
        float top, bonus, t, after;
    };
    // The message adds T to the bonus. When threshold plus bonus would fall below 0, the bonus is
    // set so that they sum to 0.0001: for a threshold of 1 and T of -10 it becomes -0.9999. A sum
    // of exactly 0 is left as it is, so T of -1 gives -1.
    const Case cases[] = {
        {1, 1, 0, -10, -0.9999f}, {1, 1, 0, 0.5f, 0.5f}, {2, 1, 0, -1, -1},
        {0, 2, 0.3f, -3, 0.0001f - 2}, {3, -1, 0, 0.5f, 1.0001f},
    };
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(c.type);
        n.setThresholdTop(c.top);
        n.setBonusThreshold(c.bonus);
        send(n.object(), "AddTActual", c.t);
        EXPECT_FLOAT_EQ(n.bonusThreshold(), c.after) << "top " << c.top << " T " << c.t;
    }
}

TEST(NeuronMessages, ActiveNeironStartsTheTypeRoutineUnlessIgnoring) {
    // Indexed by neuron type, so the order of the names must match the type numbers.
    const char* routines[] = {"StartSummator", "StartModule", "StartAssociative", "StartWhite"};
    for (int type = 0; type < 4; ++type) {
        Net net;
        auto& n = net.make(type);
        n.setAdder(-30);  // the sum is not consulted
        n.setIgnoreInput(true);
        send(n.object(), "ActiveNeiron");
        EXPECT_FALSE(firing(n)) << type;
        n.setIgnoreInput(false);
        send(n.object(), "ActiveNeiron");
        // The routine is already running when the message returns, without a frame in between, and
        // the neuron is active and ignoring input from that moment.
        EXPECT_EQ(n.runningRoutines(routines[type]), 1) << type;
        EXPECT_TRUE(n.IgnoreInput());
        EXPECT_TRUE(n.ActionN());
        send(n.object(), "ActiveNeiron");  // now ignoring: no second instance
        EXPECT_EQ(n.runningRoutines(routines[type]), 1) << type;
    }
}

TEST(NeuronMessages, StopNeironStopsEveryRoutineAndKeepsTheState) {
    Net net;
    auto& n = net.make(2);
    n.AdaptationTime = 2;
    n.setThresholdTop(3);
    send(n.object(), "ActiveNeiron");
    n.startRoutine("AdaptationVoid");
    n.setAdder(4);
    // An empty name counts all the neuron's routines. Three are expected here: the firing routine,
    // its charge curve and the adaptation started by hand.
    ASSERT_GT(n.runningRoutines(""), 2);
    Color32 before = colour(n);
    send(n.object(), "StopNeiron");
    EXPECT_EQ(n.runningRoutines(""), 0);
    // The flags stay set although the routines that would have cleared them are gone. A stopped
    // neuron therefore takes no input until someone resets it.
    EXPECT_TRUE(n.IgnoreInput());
    EXPECT_TRUE(n.ActionN());
    EXPECT_EQ(n.Adder(), 4.0f);
    EXPECT_EQ(colour(n), before);
    // 200 frames are 4 s, twice the adaptation period. A routine that had survived would have
    // lowered the threshold of 3 or let the neuron rest.
    net.step(200);
    EXPECT_TRUE(n.IgnoreInput());
    EXPECT_EQ(n.thresholdTop(), 3.0f);
}

// ---- repeat bookkeeping and habituation

namespace {
// Fires the module by its sum and lets the cycle end; returns thresholdTop right after the
// firing step.
float fireBySum(Net& net, NeironScript& n) {
    n.setAdder(10);
    net.step();
    EXPECT_TRUE(n.IgnoreInput());
    // Read before the cycle goes on, because adaptation may start at its end and lower the
    // threshold again.
    float top = n.thresholdTop();
    // What is left of the 10 could still be above the threshold when the neuron comes to rest, and
    // would fire it a second time.
    n.setAdder(0);
    net.untilResting(n);
    return top;
}
}  // namespace

TEST(NeuronHabituation, ThresholdRisesBeyondTheRepeatLimit) {
    struct Case {
        float bonus;
        std::vector<float> tops;  // after firings 1..8
    };
    // The first firing finds no open window and counts 0, the second counts 1, and the seventh
    // counts 6, the first above the limit of 5. So the threshold goes from 1 to 2 on the seventh
    // and to 3 on the eighth.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1, 2, 3}},
        {0.5f, {1, 1, 1, 1, 1, 1, 1, 1}},  // habituation needs a bonus of exactly 0
    };
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(1);
        n.LimitRecurrence = 5;
        n.thresholdTopUp = 1;
        n.TimeEvaluation = 2;
        n.AnswerTime = 0.02f;
        // With damping on, a bonus of 0.5 would soon reach 0 and the second case would habituate
        // like the first.
        n.setDempferBonusThreshold(0);
        n.setBonusThreshold(c.bonus);
        for (int i = 0; i < 8; ++i) {
            EXPECT_FLOAT_EQ(fireBySum(net, n), c.tops[static_cast<std::size_t>(i)]) << "firing " << i + 1;
            // The count is zero-based, so it equals the loop index. This holds only while the 2 s
            // window has not run out between two firings.
            EXPECT_EQ(n.LimitEvaluationInt, i);
            EXPECT_TRUE(n.TimeEvaluationBool);  // the window opened at the end of the cycle
            // One instance only: a firing ends the old window routine before the cycle opens a new
            // one.
            EXPECT_EQ(n.runningRoutines("EvaluationTime"), 1);
        }
    }
}

TEST(NeuronHabituation, AFiringAfterTheWindowResetsTheCount) {
    Net net;
    auto& n = net.make(2);
    n.TimeEvaluation = 0.5f;
    n.AnswerTime = 0.02f;
    fireBySum(net, n);
    fireBySum(net, n);
    fireBySum(net, n);
    EXPECT_EQ(n.LimitEvaluationInt, 2);
    // 30 frames are 0.6 s, just past the window.
    net.step(30);  // the 0.5 s window closes
    EXPECT_FALSE(n.TimeEvaluationBool);
    fireBySum(net, n);
    // The count starts over at 0 instead of going on to 3, because this firing found the window
    // closed.
    EXPECT_EQ(n.LimitEvaluationInt, 0);
}

TEST(NeuronHabituation, FiringThroughActiveNeironIsNotCounted) {
    Net net;
    auto& n = net.make(1);
    n.AnswerTime = 0.02f;
    fireBySum(net, n);
    fireBySum(net, n);
    ASSERT_EQ(n.LimitEvaluationInt, 1);
    ASSERT_TRUE(n.TimeEvaluationBool);
    send(n.object(), "ActiveNeiron");
    net.untilResting(n);
    // A firing by its sum inside the open window would have made this 2.
    EXPECT_EQ(n.LimitEvaluationInt, 1);
    EXPECT_TRUE(n.TimeEvaluationBool);
}

TEST(NeuronHabituation, ACountedFiringClosesTheWindowAndStopsAdaptation) {
    Net net;
    auto& n = net.make(3);
    n.AnswerTime = 0.02f;
    n.AdaptationTime = 2;
    // The threshold must lie above the basic one, or the first cycle would end without starting
    // the adaptation that this test wants to see stopped.
    n.setThresholdTop(3);
    fireBySum(net, n);
    ASSERT_EQ(n.runningRoutines("AdaptationVoid"), 1);
    ASSERT_TRUE(n.TimeEvaluationBool);
    n.setAdder(10);
    net.step();
    // Checked straight after the firing step. At the end of the cycle both routines may start
    // again, so waiting for rest would hide that they were stopped.
    EXPECT_EQ(n.runningRoutines("AdaptationVoid"), 0);
    EXPECT_EQ(n.runningRoutines("EvaluationTime"), 0);
    EXPECT_FALSE(n.TimeEvaluationBool);
}

// ---- adaptation

TEST(NeuronAdaptation, LowersByOneEveryPeriodUntilAtOrBelowTheBasicThreshold) {
    Net net;
    auto& n = net.make(1);
    n.setThresholdTop(3.5f);
    n.thresholdAdapt = 1;
    n.AdaptationTime = 2;
    const double t0 = net.w.time();
    n.startRoutine("AdaptationVoid");
    std::vector<std::pair<double, float>> changes;
    float last = n.thresholdTop();
    // 500 frames are 10 s, while the last change is due at 6 s. The rest of the run shows that no
    // fourth step follows.
    for (int i = 0; i < 500; ++i) {
        net.step();
        if (n.thresholdTop() != last) {
            last = n.thresholdTop();
            changes.emplace_back(net.w.time() - t0, last);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    // The threshold is tested before each lowering: 1.5 is still above the basic 1, so it drops a
    // full 1 to 0.5 and is not held at the basic value.
    const float expected[] = {2.5f, 1.5f, 0.5f};
    for (std::size_t i = 0; i < 3; ++i) {
        // A routine resumes on a frame boundary, so the time may be off by one frame of 0.02 s.
        EXPECT_NEAR(changes[i].first, 2.0 * static_cast<double>(i + 1), 0.021) << i;
        EXPECT_FLOAT_EQ(changes[i].second, expected[i]);
    }
    EXPECT_EQ(n.runningRoutines("AdaptationVoid"), 0);
}

TEST(NeuronAdaptation, StartsAfterAFiringOnlyWhenEnabledAndAboveBasic) {
    struct Case {
        float adaptationTime, top;
        bool starts;
    };
    // Both conditions are strict: a period of 0 or less turns adaptation off, and a threshold of
    // 1, equal to the basic one, has nothing to lower.
    const Case cases[] = {{2, 2, true}, {0, 2, false}, {-1, 2, false}, {2, 1, false}};
    for (const Case& c : cases) {
        Net net;
        auto& n = net.make(1);
        n.AnswerTime = 0.02f;
        n.AdaptationTime = c.adaptationTime;
        n.setThresholdTop(c.top);
        send(n.object(), "ActiveNeiron");
        net.untilResting(n);
        EXPECT_EQ(n.runningRoutines("AdaptationVoid"), c.starts ? 1 : 0)
            << c.adaptationTime << " " << c.top;
    }
}

// ---- the cycles, frame by frame

TEST(NeuronCycle, SummatorStaysRedThroughResponseAndRest) {
    Net net;
    auto& n = net.make(0);
    n.AnswerTime = 0.05f;
    n.TimeRepose = 0.08f;
    n.setAdder(2);
    // The firing starts inside this step, so the first pass of the loop below already sees the
    // active state and counts it as frame one.
    net.step();
    ASSERT_TRUE(n.IgnoreInput());
    int activeFrames = 0, restFrames = 0;
    while (n.IgnoreInput()) {
        EXPECT_EQ(colour(n), colors::Red);
        (n.ActionN() ? activeFrames : restFrames) += 1;
        net.step();
        ASSERT_LT(activeFrames + restFrames, 100);
    }
    EXPECT_EQ(colour(n), colors::Summator);
    EXPECT_FALSE(n.ActionN());
    EXPECT_EQ(activeFrames, 3);  // 0.05 s: resumed on the third frame after the trigger
    // 0.08 s of rest is exactly 4 frames, counted from the frame in which the response ended.
    EXPECT_EQ(restFrames, 4);
    EXPECT_EQ(n.runningRoutines("EvaluationTime"), 0);  // summators open no window
}

TEST(NeuronCycle, AFiringCutShortLeavesNothingForTheNextOne) {
    // Enough summators for the routine pass to look ahead among their waits. The first
    // firings wait long and are cut short (stopped, or destroyed with new neurons made in
    // their places); the next firings must run their ordinary course and end.
    constexpr int kCount = 40;
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        Net net;
        auto makeAll = [&] {
            std::vector<NeironScript*> ns;
            for (int i = 0; i < kCount; ++i) {
                // Instantiated directly and not through make, which would step the world after
                // each one; here all 40 take their start step together.
                Object& o = net.w.instantiate(net.neuronT, {static_cast<float>(i), 0, 0}, Quat::identity());
                auto& n = *o.getComponent<NeironScript>();
                n.TypeIndexNeiron(0);
                n.NewNeironDinamic = false;
                n.AdaptationTime = 0;
                ns.push_back(&n);
            }
            net.step();  // the start steps
            return ns;
        };
        std::vector<NeironScript*> ns = makeAll();
        for (NeironScript* n : ns) {
            n->AnswerTime = 0.3f;
            n->setAdder(2);
        }
        // The first step fires them and the second leaves them well inside their wait of 0.3 s
        // when they are cut short.
        net.step(2);
        const std::vector<NeironScript*> first = ns;
        if (destroy) {
            for (NeironScript* n : ns) net.w.destroy(n->object());
            // Destroyed objects give up their slots only at the end of a frame, so the new neurons
            // must wait for it to land in the same places.
            net.step();  // their places are free again
            ns = makeAll();
            std::vector<NeironScript*> now = ns, before = first;
            // The slots may be handed out again in another order, so the two sets of addresses are
            // compared sorted.
            std::sort(now.begin(), now.end());
            std::sort(before.begin(), before.end());
            EXPECT_EQ(now, before) << "the new records take the same places";
        } else {
            for (NeironScript* n : ns) {
                send(n->object(), "StopNeiron");
                // StopNeiron leaves both flags set, and they must be cleared by hand or the next
                // sum would not be tested.
                n->setIgnoreInput(false);
                n->ActionN(false);
            }
            net.step();
        }
        // A wait left over from the first firing would show here, before it could wake a neuron in
        // its second one.
        EXPECT_EQ(net.w.routineCount(), 0u);
        for (NeironScript* n : ns) {
            n->AnswerTime = 0.05f;
            n->TimeRepose = 0.08f;
            n->setAdder(2);
        }
        net.step();
        // 3 frames active and 4 resting, as a lone summator's; then it rests, also when the
        // first firings' waits come due (0.3 s after them).
        for (int frame = 0; frame < 25; ++frame) {
            for (NeironScript* n : ns) {
                ASSERT_EQ(n->ActionN(), frame < 3) << "frame " << frame;
                ASSERT_EQ(static_cast<bool>(n->IgnoreInput()), frame < 7) << "frame " << frame;
            }
            net.step();
        }
        EXPECT_EQ(net.w.routineCount(), 0u);
        for (NeironScript* n : ns) EXPECT_EQ(colour(*n), colors::Summator);
    }
}

TEST(NeuronCycle, ModuleFiresRedThenGreenAndGoesBlueWhenInhibited) {
    Net net;
    auto& n = net.make(1);
    // A module has a negative reaction only inside an area, so without this the second half of the
    // test would not go blue.
    Net::join(n, net.makeArea());
    n.AnswerTime = 0.04f;
    n.timeIgnore = 0.08f;
    send(n.object(), "ActiveNeiron");
    EXPECT_EQ(colour(n), colors::Red);
    EXPECT_TRUE(n.ActionN());
    EXPECT_EQ(net.untilResting(n), 3);
    EXPECT_EQ(colour(n), colors::Module);
    EXPECT_FALSE(n.ActionN());
    EXPECT_TRUE(n.TimeEvaluationBool);

    // -6 is below the lower threshold of -5.
    n.setAdder(-6);
    net.step();
    EXPECT_EQ(colour(n), colors::Blue);
    EXPECT_TRUE(n.IgnoreInput());
    EXPECT_FALSE(n.ActionN());  // the refractory period does not touch the active flag
    // Refused, since the refractory period ignores input. It must not restart the cycle or
    // lengthen the period, which still ends after 0.08 s, or 4 frames.
    send(n.object(), "ActiveNeiron");
    EXPECT_EQ(n.runningRoutines("StartModule"), 0);
    EXPECT_EQ(net.untilResting(n), 4);
    EXPECT_EQ(colour(n), colors::Module);
}

TEST(NeuronCycle, PositiveCurveFollowsTheAreaSpikeTable) {
    for (int type : {2, 3}) {
        Net net;
        auto& area = net.makeArea();
        // The samples repeat 0, 2, -1, so the table has zero, positive and negative values and
        // neighbouring samples differ; a skipped or repeated sample would be noticed.
        for (int i = 0; i < 16; ++i) area.Spike1[static_cast<std::size_t>(i)] = (i % 3 == 0) ? 0.0f : (i % 3 == 1 ? 2.0f : -1.0f);
        auto& n = net.make(type);
        Net::join(n, area);
        n.AnswerTime = 1;  // the transfer comes long after the curve
        n.TimeRepose = 0.05f;
        send(n.object(), "ActiveNeiron");
        for (int i = 0; i < 16; ++i) {
            float want = area.Spike1[static_cast<std::size_t>(i)];
            // Sample 0 is applied when the message is handled and one more follows per frame, so
            // the check comes before the step.
            EXPECT_EQ(n.Charge, want) << "type " << type << " sample " << i;
            // Only a charge above 0 is red; a sample of exactly 0 is shown blue.
            EXPECT_EQ(colour(n), want > 0 ? colors::Red : colors::Blue) << "sample " << i;
            EXPECT_TRUE(n.ActionN());
            // The neuron enters the area's list once for the whole curve, not once per sample, and
            // leaves it when the curve ends.
            EXPECT_EQ(area.NeironActionList.size(), 1u);
            net.step();
        }
        // Inactive in the type colour, still resting for TimeRepose.
        EXPECT_EQ(n.Charge, 0.0f);
        EXPECT_EQ(colour(n), colors::ofType(type));
        EXPECT_FALSE(n.ActionN());
        EXPECT_TRUE(area.NeironActionList.empty());
        EXPECT_TRUE(n.IgnoreInput());
        EXPECT_EQ(net.untilResting(n), 3);
        // The window opens when the rest is over, 19 frames or 0.38 s after the start, although
        // the transfer due at 1 s is still to come.
        EXPECT_TRUE(n.TimeEvaluationBool);
    }
}

TEST(NeuronCycle, NegativeCurveEndsRestingAtOnce) {
    for (int type : {2, 3}) {
        Net net;
        auto& area = net.makeArea();
        for (int i = 0; i < 16; ++i) area.Spike2[static_cast<std::size_t>(i)] = i < 8 ? -3.0f : 1.0f;
        auto& n = net.make(type);
        Net::join(n, area);
        // Adaptation, a raised threshold and a rest of 1 s are set up so that their absence at the
        // end means something: after a positive firing they would all take effect.
        n.AdaptationTime = 2;
        n.setThresholdTop(3);
        n.TimeRepose = 1;
        // The sum of -6 is damped to 0 within six frames, so it cannot start a second reaction
        // when this curve ends.
        n.setAdder(-6);
        net.step();
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(n.IgnoreInput());
            EXPECT_TRUE(n.ActionN());
            EXPECT_EQ(n.Charge, area.Spike2[static_cast<std::size_t>(i)]) << "sample " << i;
            EXPECT_EQ(colour(n), i < 8 ? colors::Blue : colors::Red);
            net.step();
        }
        EXPECT_FALSE(n.IgnoreInput());  // no rest
        EXPECT_FALSE(n.ActionN());
        EXPECT_EQ(n.Charge, 0.0f);
        EXPECT_EQ(colour(n), colors::ofType(type));
        EXPECT_FALSE(n.TimeEvaluationBool);
        EXPECT_EQ(n.runningRoutines("AdaptationVoid"), 0);
        EXPECT_TRUE(area.NeironActionList.empty());
    }
}

TEST(NeuronCycle, WithoutAnAreaTheCurvesAreZerosAndStillEnd) {
    for (int type : {2, 3}) {
        for (bool positive : {true, false}) {
            Net net;
            auto& n = net.make(type);
            n.AnswerTime = 0.02f;
            // With no rest and a short response, the curve alone decides how long the cycle lasts.
            n.TimeRepose = 0;
            if (positive) {
                send(n.object(), "ActiveNeiron");
            } else {
                n.setAdder(-6);
                net.step();
            }
            int frames = 0;
            while (n.ActionN() && frames < 100) {
                // With no area there is no spike table and each sample counts as 0, which shows as
                // blue. The curve still runs its 16 frames, so activity lasts as long as it would
                // with an area.
                EXPECT_EQ(n.Charge, 0.0f);
                EXPECT_EQ(colour(n), colors::Blue);
                net.step();
                ++frames;
            }
            EXPECT_EQ(frames, 16) << "type " << type << (positive ? " positive" : " negative");
            EXPECT_EQ(colour(n), colors::ofType(type));
            // One more frame lets a rest of length 0 finish before the flag is checked.
            net.step();
            EXPECT_FALSE(n.IgnoreInput());
            // Only the positive firing opens the repeat window; the negative reaction ends without
            // one.
            EXPECT_EQ(n.TimeEvaluationBool, positive);
        }
    }
}

TEST(NeuronCycle, AssociativeTransfersWhileItsCurveRuns) {
    Net net;
    auto& area = net.makeArea();
    // The samples run from 1 to 16, all different and none 0, so the recorded charges show order
    // and completeness, and a 0 can only mean that the curve is over.
    for (int i = 0; i < 16; ++i) area.Spike1[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    auto& n = net.make(2);
    Net::join(n, area);
    auto& target = net.make(0, {100, 0, 0});
    // Keeps the target from firing when the transfer reaches it.
    target.setThresholdTop(1000);
    sim::addSynapse(net.w, n.object(), net.synT, &target.object(), 1, 3);
    // The transfer is due after 0.1 s, 5 frames, while the curve takes 16, so the two must
    // overlap.
    n.AnswerTime = 0.1f;
    // Shorter than a frame, yet the curve still advances by only one sample per frame, as the 16
    // recorded charges show.
    n.TimeCharge = 0.01f;
    n.TimeRepose = 0;
    net.step();

    const double t0 = net.w.time();
    send(n.object(), "ActiveNeiron");
    // The first sample is applied while the message is handled, so it is recorded before the loop
    // steps.
    std::vector<float> charges{n.Charge};
    double transferAt = -1;
    bool curveRanAtTransfer = false;
    int frames = 0;
    while (n.IgnoreInput() && frames < 100) {
        send(n.object(), "ActiveNeiron");  // refused until the neuron rests again
        EXPECT_LE(n.runningRoutines("PositiveRepolarization"), 1);
        net.step();
        ++frames;
        if (n.Charge != 0) charges.push_back(n.Charge);
        // Only the first arrival is recorded. The target's sum is damped again in later steps, so
        // it has to be looked at after each frame.
        if (transferAt < 0 && target.Adder() > 0) {
            transferAt = net.w.time() - t0;
            curveRanAtTransfer = n.runningRoutines("PositiveRepolarization") == 1;
        }
    }
    EXPECT_NEAR(transferAt, 0.1, 0.021);
    EXPECT_TRUE(curveRanAtTransfer);
    ASSERT_EQ(charges.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(charges[static_cast<std::size_t>(i)], static_cast<float>(i + 1));
    EXPECT_GE(frames, 16);
    EXPECT_EQ(n.runningRoutines("StartAssociative"), 0);
}

TEST(NeuronCycle, AcceptsInputBeforeALateTransfer) {
    Net net;
    auto& n = net.make(3);
    auto& target = net.make(0, {50, 0, 0});
    target.setThresholdTop(1000);
    sim::addSynapse(net.w, n.object(), net.synT, &target.object(), 1, 0);
    // 0.64 s is 32 frames. The curve and the rest take 16 + 4 = 20, so the neuron accepts input 12
    // frames before it transfers.
    n.AnswerTime = 0.64f;  // longer than 16 samples plus the rest
    n.TimeRepose = 0.08f;
    send(n.object(), "ActiveNeiron");
    int frames = net.untilResting(n);
    EXPECT_EQ(frames, 16 + 4);
    EXPECT_EQ(target.Adder(), 0.0f);
    // The firing routine is still waiting to transfer although the neuron already rests, so
    // accepting input does not mean that the cycle is finished.
    EXPECT_EQ(n.runningRoutines("StartWhite"), 1);
    int more = 0;
    while (target.Adder() == 0 && more < 100) {
        net.step();
        ++more;
    }
    // The frames before and after the rest add up to the full 32, so coming to rest neither
    // hurried nor delayed the transfer.
    EXPECT_EQ(frames + more, 32);
}

TEST(NeuronCycle, EachWaitReadsItsDurationWhenItBegins) {
    Net net;
    auto& n = net.make(0);
    n.AnswerTime = 0.08f;
    n.TimeRepose = 0;
    send(n.object(), "ActiveNeiron");
    n.AnswerTime = 10;     // this wait has begun: no effect
    n.TimeRepose = 0.16f;  // this one has not
    int active = 0;
    while (n.ActionN() && active < 1000) {
        net.step();
        ++active;
    }
    // 0.08 s is 4 frames. Had the wait read the new AnswerTime of 10 s, it would have lasted 500.
    EXPECT_EQ(active, 4);
    // The rest uses the value set during the response: 0.16 s is 8 frames, where the earlier 0
    // would have given hardly any.
    EXPECT_EQ(net.untilResting(n), 8);
}
