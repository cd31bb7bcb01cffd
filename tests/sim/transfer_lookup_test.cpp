// Transfers keep reaching the right neuron record, and the sprite the right colour, when
// targets, records and sprites change between transfers; a synapse woken from rest by a
// transfer reads the same before and after its step as the pulse rules give.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;
using sim::SinapsScript;

using Net = QuietNet;

TEST(TransferLookup, FollowsRetargetingDestructionAndSlotReuse) {
    Net net;
    auto& src = net.make(0);
    auto& a = net.make(0, {1, 0, 0});
    auto& b = net.make(0, {2, 0, 0});
    auto& s = net.connect(src, &a.object(), 1);
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 1);

    // A new target in the same field.
    s.setNeironTarget(&b.object());
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 1);
    EXPECT_EQ(b.Adder(), 1);

    // The target dies; its object slot and record slot are reused by a new neuron, which the
    // old reference must not reach.
    net.w.destroy(b.object());
    net.w.advance(0.02);  // reclaims the slots
    auto& c = net.make(0, {3, 0, 0});
    src.ExcitationTransfer();
    EXPECT_EQ(c.Adder(), 0);
    EXPECT_EQ(s.targetNeuron(), nullptr);

    // The target's record is replaced by another on the same object.
    s.setNeironTarget(&c.object());
    EXPECT_EQ(s.targetNeuron(), &c);
    Object& co = c.object();
    co.destroyComponent(c);
    net.w.advance(0.02);
    auto& c2 = co.addComponent<NeironScript>();
    c2.setThresholdTop(1000);
    src.ExcitationTransfer();
    EXPECT_EQ(c2.Adder(), 1);
    EXPECT_EQ(s.targetNeuron(), &c2);
}

TEST(TransferLookup, FollowsTheListAndTheSynapseRecordsAsTheyChange) {
    Net net;
    auto& src = net.make(0);
    auto& a = net.make(0, {1, 0, 0});
    auto& b = net.make(0, {2, 0, 0});
    auto& c = net.make(0, {3, 0, 0});
    net.connect(src, &a.object(), 1);
    auto& sb = net.connect(src, &b.object(), 1);
    src.ExcitationTransfer();
    ASSERT_EQ(a.Adder(), 1);
    ASSERT_EQ(b.Adder(), 1);

    // An entry replaced in place, the list's length unchanged.
    Object& other = sim::addSynapse(net.w, c.object(), net.synT, &c.object(), 2, 0);
    src.hitSinaps[0] = other;
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 1);
    EXPECT_EQ(c.Adder(), 2);
    EXPECT_EQ(b.Adder(), 2);

    // A synapse record replaced on the same object, and an entry appended.
    Object& so = sb.object();
    so.destroyComponent(sb);
    net.w.advance(0.02);
    auto& sb2 = so.addComponent<SinapsScript>();
    sb2.setNeironTarget(&a.object());
    sb2.setForce(5);
    net.connect(src, &b.object(), 1);
    src.ExcitationTransfer();
    // The step damped each sum by 1 first.
    EXPECT_EQ(c.Adder(), 1 + 2);
    EXPECT_EQ(a.Adder(), 0 + 5);
    EXPECT_EQ(b.Adder(), 1 + 1);
    EXPECT_TRUE(sb2.GoAction());
}

TEST(TransferLookup, ForceAndTypeWrittenBetweenTransfersAreWhatTheNextOneSends) {
    Net net;
    auto& src = net.make(0);
    auto& a = net.make(0, {1, 0, 0});
    auto& s = net.connect(src, &a.object(), 1);
    src.ExcitationTransfer();
    ASSERT_EQ(a.Adder(), 1);

    s.setForce(2.5f);
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 3.5f);
    EXPECT_EQ(s.Force(), 2.5f);

    // Type 1 sends "AddTActual" (no sum), type 5 sends nothing, type 3 sums again.
    s.setTypeSinaps(1);
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 3.5f);
    s.setTypeSinaps(5);
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 3.5f);
    s.setTypeSinaps(3);
    s.setForce(-0.5f);
    src.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), 3.0f);
    EXPECT_EQ(s.TypeSinaps(), 3);
}

TEST(TransferLookup, ACopiedNeuronsSynapsesKeepTheirValuesAndPulse) {
    Net net;
    auto& src = net.make(0);
    auto& a = net.make(0, {1, 0, 0});
    auto& s = net.connect(src, &a.object(), 0.75f, 3);
    auto& odd = net.connect(src, &a.object(), 0.5f, -7);  // another type, a width of its own
    net.w.advance(0.02);
    src.ExcitationTransfer();
    net.w.advance(0.02);
    net.w.advance(0.02);
    odd.setBH(0.35f);
    const sim::PulseState shown = s.pulse();
    const sim::PulseState oddShown = odd.pulse();

    Object& copy = net.w.instantiate(src.object(), {5, 0, 0}, Quat::identity());
    auto& cn = *copy.getComponent<NeironScript>();
    ASSERT_EQ(cn.hitSinaps.size(), 2u);
    auto& cs = *cn.hitSinaps[0]->getComponent<SinapsScript>();
    auto& codd = *cn.hitSinaps[1]->getComponent<SinapsScript>();
    ASSERT_NE(&cs, &s);
    EXPECT_EQ(cs.Force(), 0.75f);
    EXPECT_EQ(cs.TypeSinaps(), 3);
    EXPECT_EQ(cs.pulse(), shown);
    EXPECT_EQ(codd.TypeSinaps(), -7);
    EXPECT_EQ(codd.BH(), 0.35f);
    EXPECT_EQ(codd.pulse(), oddShown);
    // The copy and the original are apart from now on.
    cs.setForce(4);
    EXPECT_EQ(s.Force(), 0.75f);
    const float before = a.Adder();
    cn.ExcitationTransfer();
    EXPECT_EQ(a.Adder(), before + 4);
}

TEST(TransferLookup, AColourGoesToTheSpriteTheObjectHasNow) {
    Net net;
    auto& n = net.make(0);
    Object& o = n.object();
    n.TypeIndexNeiron(1);
    EXPECT_EQ(toColor32(o.getComponent<SpriteRenderer>()->color), sim::colors::Module);
    o.destroyComponent(*o.getComponent<SpriteRenderer>());
    n.TypeIndexNeiron(2);  // no sprite: nothing to colour
    net.w.advance(0.02);
    auto& fresh = o.addComponent<SpriteRenderer>();
    n.TypeIndexNeiron(3);
    EXPECT_EQ(toColor32(fresh.color), sim::colors::White);
    // A copy colours its own sprite, not the original's.
    Object& copy = net.w.instantiate(o);
    copy.getComponent<NeironScript>()->TypeIndexNeiron(0);
    EXPECT_EQ(toColor32(copy.getComponent<SpriteRenderer>()->color), sim::colors::Summator);
    EXPECT_EQ(toColor32(fresh.color), sim::colors::White);
}

TEST(TransferLookup, ASynapseWokenFromRestReadsTheRuleValuesBetweenSteps) {
    Net net;
    auto& src = net.make(0);
    auto& tgt = net.make(0, {1, 0, 0});
    auto& s = net.connect(src, &tgt.object(), 1);
    for (int k = 0; k < 460; ++k) net.w.advance(0.02);  // the new synapse's course ends at rest
    ASSERT_EQ(s.BStart(), 222);
    ASSERT_EQ(s.BEnd(), 222);
    ASSERT_EQ(s.BA(), 109);
    for (int k = 0; k < 3; ++k) net.w.advance(0.02);  // resting steps change nothing

    src.ExcitationTransfer();
    // Between the transfer and the next step: pending, the display not yet started.
    EXPECT_TRUE(s.GoAction());
    EXPECT_EQ(s.BStart(), 222);
    EXPECT_EQ(s.BA(), 109);
    net.w.advance(0.02);
    EXPECT_FALSE(s.GoAction());
    EXPECT_EQ(s.BStart(), 1);
    EXPECT_EQ(s.BA(), 254);
    EXPECT_EQ(s.BH(), 0.4f);
    EXPECT_EQ(toColor32(s.lineLook().startColor), (Color32{221, 221, 1, 254}));
    // A transfer in every step after it holds the source end lit.
    for (int k = 0; k < 20; ++k) {
        src.ExcitationTransfer();
        net.w.advance(0.02);
        EXPECT_EQ(s.BStart(), 1);
        EXPECT_EQ(s.BA(), 254);
    }
    EXPECT_EQ(s.BEnd(), 222);
}

TEST(TransferLookup, TheSpriteShowsTheLastColourWhoeverSetIt) {
    Net net;
    auto& n = net.make(0);
    Object& o = n.object();
    net.w.advance(0.02);
    SpriteRenderer& s = *o.getComponent<SpriteRenderer>();
    n.TypeIndexNeiron(1);
    EXPECT_EQ(toColor32(s.color), sim::colors::Module);
    // Written by others between the record's colours, it holds until the record's next one.
    s.color = Color{0.5f, 0.5f, 0.5f, 1};
    net.w.advance(0.02);
    EXPECT_EQ(s.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    n.TypeIndexNeiron(2);
    EXPECT_EQ(toColor32(s.color), sim::colors::Associative);
    // A copy shows what the original showed until it sets its own.
    Object& copy = net.w.instantiate(o);
    SpriteRenderer& cs = *copy.getComponent<SpriteRenderer>();
    EXPECT_EQ(toColor32(cs.color), sim::colors::Associative);
    copy.getComponent<NeironScript>()->TypeIndexNeiron(3);
    EXPECT_EQ(toColor32(cs.color), sim::colors::White);
    EXPECT_EQ(toColor32(s.color), sim::colors::Associative);
    // Without its record the sprite keeps the last colour.
    o.destroyComponent(n);
    net.w.advance(0.02);
    EXPECT_EQ(toColor32(s.color), sim::colors::Associative);
}

TEST(TransferLookup, SynapsesMadeApartOrListedOutOfOrderEachDeliverOnce) {
    Net net;
    auto& s1 = net.make(0);
    auto& s2 = net.make(0, {0, 1, 0});
    auto& s3 = net.make(0, {0, 2, 0});
    NeironScript* t[3] = {&net.make(0, {1, 0, 0}), &net.make(0, {2, 0, 0}), &net.make(0, {3, 0, 0})};
    // s1's and s2's synapses made in turn (their records lie apart); s3's made together.
    std::vector<SinapsScript*> all;
    for (int i = 0; i < 3; ++i) {
        all.push_back(&net.connect(s1, &t[i]->object(), 1));
        all.push_back(&net.connect(s2, &t[i]->object(), 10));
    }
    for (int i = 0; i < 3; ++i) all.push_back(&net.connect(s3, &t[i]->object(), 100));
    for (NeironScript* n : t) n->setMaxAdder(1000);
    auto sums = [&] { return std::vector<float>{t[0]->Adder(), t[1]->Adder(), t[2]->Adder()}; };

    s1.ExcitationTransfer();
    EXPECT_EQ(sums(), (std::vector<float>{1, 1, 1}));
    s3.ExcitationTransfer();
    s3.ExcitationTransfer();
    EXPECT_EQ(sums(), (std::vector<float>{201, 201, 201}));
    // s3's list in reverse order, and one entry twice: each entry delivers once.
    host::RefList<Object> reversed;
    for (std::size_t i = s3.hitSinaps.size(); i-- > 0;) reversed.push_back(std::as_const(s3.hitSinaps)[i]);
    reversed.push_back(std::as_const(s3.hitSinaps)[0]);
    s3.hitSinaps = reversed;
    s3.ExcitationTransfer();
    EXPECT_EQ(sums(), (std::vector<float>{401, 301, 301}));
    s2.ExcitationTransfer();
    EXPECT_EQ(sums(), (std::vector<float>{411, 311, 311}));
    for (SinapsScript* s : all) EXPECT_TRUE(s->GoAction());
}

TEST(TransferLookup, SynapsesMadeTogetherWithTheirOwnPulsesEachKeepTheirOwn) {
    Net net;
    auto& src = net.make(0);
    auto& tgt = net.make(0, {1, 0, 0});
    std::vector<SinapsScript*> s;
    for (int i = 0; i < 6; ++i) s.push_back(&net.connect(src, &tgt.object(), 0));
    for (int k = 0; k < 5; ++k) net.w.advance(0.02);
    // The second is set apart, the third is disabled (its steps do not count), the rest alike
    // but for the last two, which have widths written by hand (shown until a step sets one).
    s[1]->setBStart(100);
    s[2]->setEnabled(false);
    s[4]->setBH(0.35f);
    s[5]->setBH(0.7f);
    std::vector<sim::PulseState> before;
    for (SinapsScript* x : s) before.push_back(x->pulse());
    for (int k = 0; k < 7; ++k) net.w.advance(0.02);
    src.ExcitationTransfer();
    for (std::size_t i = 0; i < s.size(); ++i) {
        sim::PulseState want = i == 2 ? before[i] : sim::advancePulse(before[i], 7);
        want.go = true;
        EXPECT_EQ(s[i]->pulse(), want) << i;
    }
    EXPECT_NE(s[1]->BStart(), s[0]->BStart());
    EXPECT_EQ(s[5]->BH(), 0.7f);
    net.w.advance(0.02);  // the transfer's step sets the width
    for (std::size_t i : {0u, 4u, 5u}) EXPECT_EQ(s[i]->BH(), 0.4f) << i;
}

