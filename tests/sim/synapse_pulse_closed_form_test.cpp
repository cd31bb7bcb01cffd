// The pulse display worked out for many steps at once against the steps one by one, and the
// line's look between a painter's steps and other writers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/sinaps_pulse.h"
#include "sim/sinaps_script.h"
#include "sim/store/synapse_store.h"
#include "sim/templates.h"

using sim::PulseState;

TEST(PulseClosedForm, MatchesTheStepsOneByOneFromAnyState) {
    // Every start value, target end, direction and pending transfer, with alphas around the
    // fade's floor and out of the usual ranges, over runs past the longest course.
    const std::vector<int> alphas{0, 108, 109, 110, 111, 200, 254, 255};
    const std::vector<float> widths{0.6f, 0.4f, 0.2f};
    std::uint64_t checked = 0;
    // Around every value where a rule changes, and a spread between.
    std::vector<int> values;
    for (int v = 0; v < 256; ++v)
        if (v < 4 || (v > 105 && v < 118) || (v > 214 && v < 230) || v > 251 || v % 9 == 0) values.push_back(v);
    for (int start : values)
        for (int end : {0, 1, 2, 3, 50, 109, 110, 111, 112, 150, 220, 221, 222, 223, 254, 255})
            for (bool up : {false, true})
                for (bool go : {false, true})
                    for (std::size_t ai = 0; ai < alphas.size(); ++ai) {
                        PulseState p{go, static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end), up,
                                     static_cast<std::uint8_t>(alphas[ai]), widths[ai % widths.size()]};
                        PulseState q = p;
                        for (std::uint32_t n = 0; n <= 700; ++n) {
                            if (!(sim::advancePulse(p, n) == q))
                                FAIL() << "start " << start << " end " << end << " up " << up << " go " << go
                                       << " alpha " << alphas[ai] << " after " << n;
                            q = sim::stepPulse(q);
                            ++checked;
                        }
                        // A synapse left alone for years reads its fixed point.
                        if (!(sim::advancePulse(p, 4'000'000'000u) == sim::advancePulse(p, 700)))
                            FAIL() << "start " << start << " end " << end << " after a very long rest";
                    }
    EXPECT_GT(checked, 5'000'000u);
}

TEST(PulseClosedForm, AStoreRowCatchesUpAsItsStateWould) {
    // The row's packed catch-up against the state's: the three widths and one kept apart, the
    // synapse's type kept, the step count wrapping, and a row whose steps do not count (only
    // its count moves).
    const float kept = 0.7f;
    for (int start : {0, 50, 110, 111, 112, 221, 222, 255})
        for (int end : {0, 1, 109, 110, 221, 222, 255})
            for (bool up : {false, true})
                for (bool go : {false, true})
                    for (float width : {0.6f, 0.4f, 0.2f, kept})
                        for (int alpha : {109, 110, 255})
                            for (std::uint32_t n : {0u, 1u, 2u, 37u, 146u, 700u})
                                for (bool live : {true, false}) {
                                    const PulseState p{go, static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end),
                                                       up, static_cast<std::uint8_t>(alpha), width};
                                    sim::SynapseRow c;
                                    c.target = 7;
                                    c.Force = 0.25f;
                                    c.setDisplay(p);
                                    c.setType(1);
                                    c.setLive(live);
                                    c.at = UINT32_MAX - 20;
                                    const std::uint32_t now = c.at + n;
                                    sim::SynapseRow d = c;
                                    d.setWord(c.caughtUpWord(now));
                                    const PulseState want = live ? sim::advancePulse(p, n) : p;
                                    ASSERT_TRUE(d.display(kept) == want)
                                        << "start " << start << " end " << end << " up " << up << " go " << go
                                        << " width " << width << " alpha " << alpha << " after " << n << " live " << live;
                                    ASSERT_EQ(d.at, now);
                                    ASSERT_EQ(d.type(), 1);
                                    ASSERT_EQ(d.live(), live);
                                    ASSERT_EQ(d.target, 7u);
                                }
}

namespace {
struct Net {
    host::World w;
    host::Object& synT = sim::makeSynapseTemplate(w);
    host::Object& neuronT = sim::makeNeuronTemplate(w, &synT);
    host::Object& src = w.instantiate(neuronT, {0, 0, 0}, host::Quat::identity());
    host::Object& tgt = w.instantiate(neuronT, {5, 0, 0}, host::Quat::identity());
    sim::SinapsScript& s = *sim::addSynapse(w, src, synT, &tgt, 1, 0).getComponent<sim::SinapsScript>();
};
}  // namespace

TEST(PulseLine, AColourWrittenBetweenStepsHoldsUntilTheSynapsesNextStep) {
    Net net;
    net.w.advance(0.02);
    sim::SinapsScript& s = net.s;
    const host::Color red{1, 0, 0, 1};
    host::LineLook l = s.lineLook();
    l.startColor = red;
    l.startWidth = 0.3f;
    s.setLineLook(l);
    // The other values keep what the last step gave.
    EXPECT_EQ(toColor32(s.lineLook().endColor), (host::Color32{221, 221, 1, 254}));
    EXPECT_EQ(s.lineLook().endWidth, 0.6f);
    EXPECT_EQ(s.lineLook().startColor, red);
    EXPECT_EQ(s.lineLook().startWidth, 0.3f);
    net.w.advance(0.02);
    EXPECT_EQ(toColor32(s.lineLook().startColor), (host::Color32{221, 221, 2, 253}));
    EXPECT_EQ(s.lineLook().startWidth, 0.6f);
    // A synapse whose steps do not count leaves the written colour alone.
    s.setEnabled(false);
    l = s.lineLook();
    l.endColor = red;
    s.setLineLook(l);
    net.w.advance(0.02);
    EXPECT_EQ(s.lineLook().endColor, red);
    s.setEnabled(true);
    net.w.advance(0.02);
    EXPECT_EQ(toColor32(s.lineLook().endColor), (host::Color32{221, 221, 3, 252}));
}

TEST(PulseLine, ACopiedLineShowsTheOriginalsLookUntilItsOwnSynapseSteps) {
    Net net;
    for (int k = 0; k < 5; ++k) net.w.advance(0.02);
    host::Object& copy = net.w.instantiate(net.s.object());
    auto& cs = *copy.getComponent<sim::SinapsScript>();
    EXPECT_EQ(cs.BStart(), 5);
    EXPECT_EQ(toColor32(cs.lineLook().startColor), (host::Color32{221, 221, 5, 250}));
    net.w.advance(0.02);
    EXPECT_EQ(cs.BStart(), 6);
    EXPECT_EQ(toColor32(cs.lineLook().startColor), (host::Color32{221, 221, 6, 249}));
    EXPECT_EQ(net.s.BStart(), 6);
    // A look written on the original is copied with it, and holds until the copy's step.
    const host::Color red{1, 0, 0, 1};
    host::LineLook l = net.s.lineLook();
    l.startColor = red;
    net.s.setLineLook(l);
    auto& second = *net.w.instantiate(net.s.object()).getComponent<sim::SinapsScript>();
    EXPECT_EQ(second.lineLook().startColor, red);
    EXPECT_EQ(toColor32(second.lineLook().endColor), (host::Color32{221, 221, 6, 249}));
    net.w.advance(0.02);
    EXPECT_EQ(toColor32(second.lineLook().startColor), (host::Color32{221, 221, 7, 248}));
}
