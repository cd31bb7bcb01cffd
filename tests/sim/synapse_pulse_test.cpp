// The synapse's start step and its pulse display.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

using namespace host;
using sim::NeironScript;
using sim::SinapsScript;

namespace {

// Drives synapses inside a real world, 0.02 at a time, and compares their display with values
// worked out from the step count or written as literals. A test builds its own Net, makes synapses
// through it and mostly moves on with Net::step, which also checks that the line shows the fields.
// Tests of a transfer from rest first advance once, so that the synapse's start is over, and then
// overwrite its display with Net::rest. The remaining tests cover drawing the line, handing it to
// the renderer, and which synapses are stepped at all.
struct State {
    int bStart, bEnd, ba;
    float bh;
};

// Declaration order matters, since each reference is initialised from the members above it. The
// two neurons differ in x and y, so a line with its ends swapped would be noticed.
struct Net {
    World w;
    Object& synT = sim::makeSynapseTemplate(w);
    Object& neuronT = sim::makeNeuronTemplate(w, &synT);
    Object& src = w.instantiate(neuronT, {1, 2, 3}, Quat::identity());
    Object& tgt = w.instantiate(neuronT, {4, 6, 3}, Quat::identity());

    // Copies the template's synapse onto the source neuron, so whatever a test changes on synT
    // beforehand is carried along. The target may be null.
    SinapsScript& make(Object* target) {
        return *sim::addSynapse(w, src, synT, target, 1, 0).getComponent<SinapsScript>();
    }
    // Writes the state in which a finished course ends, so a transfer can be tested without first
    // running the 444 steps that lead there.
    static void rest(SinapsScript& s) {
        s.setBStart(222);
        s.setBEnd(222);
        s.setUp(false);
        s.setBA(109);
        s.setBH(0.2f);
        s.setGoAction(false);
    }
    // One physics step, then the synapse's state and a check that its line shows it.
    State step(SinapsScript& s) {
        w.advance(0.02);
        const LineLook l = s.lineLook();
        EXPECT_EQ(toColor32(l.startColor), (Color32{221, 221, s.BStart(), s.BA()}));
        EXPECT_EQ(toColor32(l.endColor), (Color32{221, 221, s.BEnd(), s.BA()}));
        // Compares the unrounded colour too, as the 8-bit comparison above could hide a small
        // difference in the floats.
        EXPECT_EQ(l.startColor, (Color32{221, 221, s.BStart(), s.BA()}.toColor()));
        EXPECT_EQ(l.startWidth, s.BH());
        EXPECT_EQ(l.endWidth, s.BH());
        return {s.BStart(), s.BEnd(), s.BA(), s.BH()};
    }
};

// The course of a transfer on a synapse at rest, at step k (1 = the step that sees GoAction).
State restingCourse(int k) {
    State e{};
    e.bStart = std::min(k, 222);
    if (k < 112) e.bEnd = 222;
    else if (k <= 222) e.bEnd = 222 - k;
    else e.bEnd = std::min(k - 222, 222);
    e.ba = std::max(255 - k, 109);
    e.bh = k <= 146 ? 0.4f : 0.2f;
    return e;
}

// The step k only labels a failure; callers outside a course pass 0.
void expectState(const State& got, const State& want, int k) {
    EXPECT_EQ(got.bStart, want.bStart) << "step " << k;
    EXPECT_EQ(got.bEnd, want.bEnd) << "step " << k;
    EXPECT_EQ(got.ba, want.ba) << "step " << k;
    EXPECT_EQ(got.bh, want.bh) << "step " << k;
}

}  // namespace

TEST(SynapseStart, DrawsTheLineFromSourceToTarget) {
    Net net;
    auto& s = net.make(&net.tgt);
    net.w.advance(0.02);
    EXPECT_EQ(s.linePosition(0), (Vec3{1, 2, 3}));
    EXPECT_EQ(s.linePosition(1), (Vec3{4, 6, 3}));
    // Drawn once: moving the target later leaves the line.
    net.tgt.setPosition({9, 9, 9});
    net.w.advance(0.02);
    EXPECT_EQ(s.linePosition(1), (Vec3{4, 6, 3}));
    // Start reads the target's position when it runs, so sending it again moves the end. This
    // shows the line stayed put above because it was not redrawn, not because the target was lost.
    send(s.object(), "Start");
    EXPECT_EQ(s.linePosition(1), (Vec3{9, 9, 9}));
}

TEST(SynapseStart, TheRendererIsHandedEveryVisibleLineAsItReadsNow) {
    Net net;
    auto& s = net.make(&net.tgt);
    auto& hidden = net.make(&net.src);
    hidden.setLineVisible(false);
    net.w.advance(0.02);
    struct Drawn {
        const Component* owner;
        Vec3 a, b;
        LineLook look;
    };
    struct Sink final : LineSink {
        std::vector<Drawn> got;
        void line(const Component& owner, const Vec3 (&ends)[2], const LineLook& look) override {
            got.push_back({&owner, ends[0], ends[1], look});
        }
    } sink;
    auto* feeds = net.w.findService<LineFeeds>();
    ASSERT_NE(feeds, nullptr);
    for (LineFeed* feed : feeds->list()) feed->feedLines(sink);
    // The template's synapse is handed too: the renderer leaves out what it cannot draw.
    const auto mine = std::find_if(sink.got.begin(), sink.got.end(), [&](const Drawn& d) { return d.owner == &s; });
    ASSERT_NE(mine, sink.got.end());
    EXPECT_EQ(mine->a, (Vec3{1, 2, 3}));
    EXPECT_EQ(mine->b, (Vec3{4, 6, 3}));
    // After one step blue has gone from 0 to 1 and alpha from 255 to 254, while the width is still
    // the new synapse's 0.6.
    EXPECT_EQ(toColor32(mine->look.startColor), (Color32{221, 221, 1, 254}));
    EXPECT_EQ(mine->look.endWidth, 0.6f);
    EXPECT_TRUE(std::none_of(sink.got.begin(), sink.got.end(), [&](const Drawn& d) { return d.owner == &hidden; }));
}

TEST(SynapseStart, WithoutATargetKeepsTheSecondPointAndStillPulses) {
    Net net;
    // Must come before make, because the new synapse gets its second point by being copied from
    // the template.
    net.synT.getComponent<SinapsScript>()->setLinePosition(1, {7, 7, 7});
    auto& s = net.make(nullptr);
    State st = net.step(s);
    EXPECT_EQ(s.linePosition(0), (Vec3{1, 2, 3}));
    EXPECT_EQ(s.linePosition(1), (Vec3{7, 7, 7}));
    EXPECT_EQ(st.bStart, 1);
}

TEST(SynapsePulse, TransferOnASynapseAtRest) {
    Net net;
    auto& s = net.make(&net.tgt);
    net.w.advance(0.02);
    Net::rest(s);
    s.setGoAction(true);
    // The course ends at step 444, so the last 16 steps check that the synapse then stays at rest.
    for (int k = 1; k <= 460; ++k) {
        State st = net.step(s);
        expectState(st, restingCourse(k), k);
        // The step that sees GoAction also clears it, so one request starts one course.
        if (k == 1) {
            EXPECT_FALSE(s.GoAction());
        }
        // Stops at the first wrong step, which would otherwise be followed by hundreds of failures
        // with the same cause.
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_FALSE(s.Up());
}

TEST(SynapsePulse, ANewSynapseRunsTheCourseFromItsStart) {
    Net net;
    auto& s = net.make(&net.tgt);
    // No step is taken beforehand, since the first one is already k = 1. Unlike a transfer from
    // rest, the far end climbs with the start end to 111 before dropping to 110 at step 112, and
    // the width begins at 0.6 instead of 0.4.
    for (int k = 1; k <= 460; ++k) {
        State st = net.step(s);
        State e{};
        e.bStart = std::min(k, 222);
        if (k <= 111) e.bEnd = k;
        else if (k <= 222) e.bEnd = 222 - k;
        else e.bEnd = std::min(k - 222, 222);
        e.ba = std::max(255 - k, 109);
        e.bh = k <= 146 ? 0.6f : 0.2f;
        expectState(st, e, k);
        if (testing::Test::HasFailure()) break;
    }
}

TEST(SynapsePulse, ATransferEveryStepHoldsTheSourceEndLit) {
    Net net;
    auto& s = net.make(&net.tgt);
    net.w.advance(0.02);
    Net::rest(s);
    for (int k = 1; k <= 300; ++k) {
        s.setGoAction(true);
        State st = net.step(s);
        // These are the values of step 1 of a course from rest: a request before each step keeps
        // the display from getting any further.
        expectState(st, {1, 222, 254, 0.4f}, k);
        if (testing::Test::HasFailure()) break;
    }
}

TEST(SynapsePulse, ASecondTransferRestartsTheCourse) {
    Net net;
    auto& s = net.make(&net.tgt);
    net.w.advance(0.02);
    Net::rest(s);
    s.setGoAction(true);
    // After 49 steps the start end is at 49 and alpha at 206; the second request must take both
    // back to the values of step 1.
    for (int k = 1; k < 50; ++k) net.step(s);
    s.setGoAction(true);
    for (int k = 1; k <= 450; ++k) {
        State st = net.step(s);
        State e = restingCourse(k);
        expectState(st, e, k);
        if (testing::Test::HasFailure()) break;
    }
}

TEST(SynapsePulse, BlueChannelsStayInRange) {
    // Transfers at uneven intervals from the start values and from rest.
    for (bool fromRest : {false, true}) {
        Net net;
        auto& s = net.make(&net.tgt);
        net.w.advance(0.02);
        if (fromRest) Net::rest(s);
        std::uint32_t x = 12345;
        int lowest = 255, highest = 0;
        for (int k = 0; k < 3000; ++k) {
            // Unsigned arithmetic wraps, so the sequence is the same on every run. The high half
            // is used because the low bits of such a generator repeat after short periods.
            x = x * 1103515245u + 12345u;
            if ((x >> 16) % 97 == 0 || (k > 1000 && (x >> 16) % 173 == 0)) s.setGoAction(true);
            State st = net.step(s);
            EXPECT_LE(st.bStart, 222);
            EXPECT_LE(st.bEnd, 222);
            lowest = std::min(lowest, st.bEnd);
            highest = std::max(highest, st.bEnd);
            if (testing::Test::HasFailure()) break;
        }
        // Reaching 0 takes 222 steps of a course without interruption, so this also proves that
        // some gaps between transfers were long enough for the range check to mean something.
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(highest, 222);
    }
}

TEST(SynapsePulse, ASynapseAtRestReactsToAnyChange) {
    Net net;
    auto& s = net.make(&net.tgt);
    for (int k = 0; k < 450; ++k) net.w.advance(0.02);
    State st = net.step(s);
    expectState(st, {222, 222, 109, 0.2f}, 0);
    // Fields written by others wake it up at once.
    s.setBA(200);
    st = net.step(s);
    EXPECT_EQ(st.ba, 199);
    // Alpha needs 91 steps to go from 200 to 109, so 100 more are enough to be at rest again.
    for (int k = 0; k < 100; ++k) net.w.advance(0.02);
    expectState(net.step(s), {222, 222, 109, 0.2f}, 0);
    // Puts the start end just below the point where the far end turns: the next step takes it to
    // 112, sets the far end to 110 and turns Up on.
    s.setBStart(111);
    st = net.step(s);
    EXPECT_EQ(st.bStart, 112);
    EXPECT_EQ(st.bEnd, 110);
    EXPECT_TRUE(s.Up());
}

TEST(SynapsePulse, OnlyActiveSynapsesAreSwept) {
    Net net;
    auto& s = net.make(&net.tgt);
    net.w.advance(0.02);
    ASSERT_EQ(s.BStart(), 1);
    // BStart counts the steps a new synapse has taken, so a skipped step shows as an unchanged
    // value. Switching back on resumes from there and does not restart the course.
    s.object().setActive(false);
    net.w.advance(0.02);
    EXPECT_EQ(s.BStart(), 1);
    s.object().setActive(true);
    s.setEnabled(false);
    net.w.advance(0.02);
    EXPECT_EQ(s.BStart(), 1);
    s.setEnabled(true);
    net.w.advance(0.02);
    EXPECT_EQ(s.BStart(), 2);
    // Through the source neuron.
    net.src.setActive(false);
    net.w.advance(0.02);
    EXPECT_EQ(s.BStart(), 2);
    net.src.setActive(true);
    net.w.advance(0.02);
    EXPECT_EQ(s.BStart(), 3);
}

TEST(SynapsePulse, EveryWayOfMakingASynapseIsSwept) {
    Net net;
    // On a plain object, under an inactive parent, on a template, and copied with a neuron.
    Object& plain = net.w.createObject("Plain");
    auto& a = plain.addComponent<SinapsScript>();
    Object& hidden = net.w.createObject("Hidden");
    hidden.setActive(false);
    Object& child = net.w.createObject("Child", &hidden);
    auto& b = child.addComponent<SinapsScript>();
    // Added after Net made its two neurons, so neither of them carries a copy of it.
    auto& inTemplate = *sim::addSynapse(net.w, net.neuronT, net.synT, nullptr, 0).getComponent<SinapsScript>();
    auto& original = net.make(&net.tgt);
    net.w.advance(0.02);
    net.w.advance(0.02);
    Object& copy = net.w.instantiate(net.src, {0, 0, 9}, Quat::identity());
    auto& copied = *copy.getComponent<NeironScript>()->hitSinaps.back()->getComponent<SinapsScript>();
    // The copied neuron must list its own synapse and not still point at the original's.
    ASSERT_NE(&copied, &original);
    // The copy takes over the display as it stood, two steps in, and goes on from there.
    EXPECT_EQ(copied.BStart(), 2);
    net.w.advance(0.02);
    EXPECT_EQ(a.BStart(), 3);
    EXPECT_EQ(b.BStart(), 0);
    EXPECT_EQ(inTemplate.BStart(), 0);
    EXPECT_EQ(original.BStart(), 3);
    EXPECT_EQ(copied.BStart(), 3);
    EXPECT_EQ(toColor32(copied.lineLook().startColor), (Color32{221, 221, 3, 252}));
    // The copy's line is its own.
    LineLook own = copied.lineLook();
    own.startWidth = 0.9f;
    copied.setLineLook(own);
    EXPECT_NE(original.lineLook().startWidth, 0.9f);
    // While its parent was inactive this synapse took no steps, so its first one now gives 1.
    hidden.setActive(true);
    net.w.advance(0.02);
    EXPECT_EQ(b.BStart(), 1);
    EXPECT_EQ(toColor32(b.lineLook().startColor), (Color32{221, 221, 1, 254}));
    // A neuron made from the template brings a copy of the template's synapse.
    Object& fromTemplate = net.w.instantiate(net.neuronT, {0, 9, 0}, Quat::identity());
    auto& grown = *fromTemplate.getComponent<NeironScript>()->hitSinaps.back()->getComponent<SinapsScript>();
    net.w.advance(0.02);
    EXPECT_EQ(grown.BStart(), 1);
    EXPECT_EQ(inTemplate.BStart(), 0);
}

TEST(SynapsePulse, ANeuronTransferStartsThePulseAtTheNextStep) {
    Net net;
    auto& s = net.make(&net.tgt);
    auto& n = *net.src.getComponent<NeironScript>();
    net.w.advance(0.02);
    Net::rest(s);
    net.w.advance(0.02);
    n.ExcitationTransfer();
    // The neuron's call only raises the flag; the display changes at the next step, just as when a
    // test sets GoAction itself.
    EXPECT_TRUE(s.GoAction());
    expectState(net.step(s), restingCourse(1), 1);
}
