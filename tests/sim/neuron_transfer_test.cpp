// The transfer along a neuron's synapses.
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;
using sim::SinapsScript;

using Net = QuietNet;

// One neuron gets five synapses of types 0, 1, 2, 3 and 7, each to a target of its own, so a
// single call to ExcitationTransfer() shows what each type does.
TEST(NeuronTransfer, DeliversByTypeAndShowsOnEverySynapse) {
    Net net;
    auto& src = net.make(0);
    NeironScript* t[5];
    for (int i = 0; i < 5; ++i) t[i] = &net.make(1, {static_cast<float>(10 * (i + 1)), 0, 0});
    const int types[] = {0, 1, 2, 3, 7};
    SinapsScript* s[5];
    for (int i = 0; i < 5; ++i) s[i] = &net.connect(src, &t[i]->object(), 2.5f, types[i]);
    net.w.advance(0.02);

    src.ExcitationTransfer();
    // Type 0 adds the force to the target's sum and type 1 adds it to the bonus threshold; neither
    // touches the other value.
    EXPECT_EQ(t[0]->Adder(), 2.5f);
    EXPECT_EQ(t[0]->bonusThreshold(), 0.0f);
    EXPECT_EQ(t[1]->bonusThreshold(), 2.5f);
    EXPECT_EQ(t[1]->Adder(), 0.0f);
    // "ActiveNeiron" runs the target's first step inside the loop.
    EXPECT_TRUE(t[2]->IgnoreInput());
    EXPECT_EQ(t[2]->runningRoutines("StartModule"), 1);
    EXPECT_EQ(t[2]->Adder(), 0.0f);
    // Type 3 ends in the target's sum, like type 0.
    EXPECT_EQ(t[3]->Adder(), 2.5f);
    // Type 7 delivers nothing.
    EXPECT_EQ(t[4]->Adder(), 0.0f);
    EXPECT_EQ(t[4]->bonusThreshold(), 0.0f);
    EXPECT_FALSE(t[4]->IgnoreInput());
    // A synapse shows the transfer whatever it delivers, so the one of type 7 counts here too.
    for (auto* x : s) EXPECT_TRUE(x->GoAction());
    EXPECT_FALSE(log::capturedContains("has no receiver"));

    // The clamp and the bound of the receiving operations apply.
    s[0]->setForce(100);
    s[1]->setForce(-5000);
    src.ExcitationTransfer();
    // The sum already holds 2.5, so a force of 100 runs into MaxAdder(). The bonus would fall to
    // 2.5 - 5000, but it stops where threshold plus bonus is 0.0001, here at 0.0001 - 1000.
    EXPECT_EQ(t[0]->Adder(), t[0]->MaxAdder());
    EXPECT_EQ(t[1]->bonusThreshold(), 0.0001f - t[1]->thresholdTop());
}

TEST(NeuronTransfer, SkipsADestroyedTargetAndStillDeliversTheRest) {
    Net net;
    auto& src = net.make(3);
    auto& gone = net.make(0, {5, 0, 0});
    auto& kept = net.make(0, {-5, 0, 0});
    auto& s1 = net.connect(src, &gone.object(), 1, 0);
    auto& s2 = net.connect(src, &kept.object(), 1.5f, 3);
    auto& s3 = net.connect(src, nullptr, 1, 2);
    Object& doomed = sim::addSynapse(net.w, src.object(), net.synT, &kept.object(), 4, 0);
    net.w.destroy(gone.object());
    net.w.destroy(doomed);  // a stale entry in hitSinaps
    // Destroying a synapse's object leaves its entry in the list, so the transfer has to step over
    // it.
    ASSERT_EQ(src.hitSinaps.size(), 4u);

    src.ExcitationTransfer();
    // The 1.5 comes from s2 alone; the doomed synapse would have added 4 to the same neuron.
    EXPECT_EQ(kept.Adder(), 1.5f);
    // A destroyed or null target stops the delivery but not the synapse's own display.
    EXPECT_TRUE(s1.GoAction());
    EXPECT_TRUE(s2.GoAction());
    EXPECT_TRUE(s3.GoAction());
    net.w.advance(0.02);
    EXPECT_EQ(s1.BStart(), 1);
}

TEST(NeuronTransfer, ATargetWithoutANeuronGetsTheNamedMessage) {
    Net net;
    auto& src = net.make(0);
    Object& plain = net.w.createObject("Plain");
    net.connect(src, &plain, 1, 0);
    log::clearCapture();
    src.ExcitationTransfer();
    EXPECT_TRUE(log::capturedContains("\"AddSummator\" to \"Plain\" has no receiver"));
}

TEST(NeuronTransfer, AFiringSummatorTransfersAfterItsResponseTime) {
    Net net;
    auto& src = net.make(0);
    src.setThresholdTop(1);
    // Frames last 0.02 s, so this wait is still running at 0.04 s and ends in the third frame
    // after the firing, at 0.06 s.
    src.AnswerTime = 0.05f;
    auto& tgt = net.make(0, {3, 0, 0});
    tgt.setThresholdTop(1);
    auto& s = net.connect(src, &tgt.object(), 2, 0);
    net.w.advance(0.02);
    src.setAdder(1.5f);
    net.w.advance(0.02);  // fires
    ASSERT_TRUE(src.IgnoreInput());
    net.w.advance(0.02);
    net.w.advance(0.02);
    EXPECT_EQ(tgt.Adder(), 0.0f);
    net.w.advance(0.02);  // 0.06 s after the trigger: transfer
    EXPECT_EQ(tgt.Adder(), 2.0f);
    EXPECT_TRUE(s.GoAction());
    // The target fires at its next physics step; the synapse starts its pulse in the same step.
    net.w.advance(0.02);
    EXPECT_TRUE(tgt.IgnoreInput());
    EXPECT_FALSE(s.GoAction());
    EXPECT_EQ(s.BStart(), 1);
    EXPECT_EQ(s.BA(), 254);
}
