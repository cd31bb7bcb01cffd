// When a pulse display comes to rest, and the number the synapse lines change under: while it
// holds, the lines handed to the renderer are the lines handed before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/sinaps_pulse.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

using namespace host;
using sim::PulseState;
using sim::SinapsScript;

namespace {

// Checks two things about the synapse display: that stepsToRest gives the exact number of steps
// after which stepPulse no longer changes a pulse state, and that the number from linesVersion
// changes when the lines handed out by feedLines do. The first test needs no world and works on
// PulseState values alone, with this function deciding what counts as rest. The second builds a
// Net of two neurons and three synapses, lets it settle, applies one edit, then compares number
// and lines with those of the step before.
bool atRest(const PulseState& p) { return sim::stepPulse(p) == p; }

TEST(PulseRest, StepsToRestIsTheFirstStepFromWhichTheStateStaysPut) {
    // Takes the values near 0, 110, 222 and 255 plus the multiples of 7, 67 in all, which keeps
    // the nested loops to about 377,000 states instead of millions.
    std::vector<int> values;
    for (int v = 0; v < 256; ++v)
        if (v < 4 || (v > 105 && v < 118) || (v > 214 && v < 230) || v > 251 || v % 7 == 0) values.push_back(v);
    for (int start : values)
        for (int end : values)
            for (bool up : {false, true})
                for (bool go : {false, true})
                    for (int alpha : {0, 108, 109, 110, 111, 200, 255})
                        for (float width : {0.6f, 0.4f, 0.2f}) {
                            const PulseState p{go, static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end),
                                               up, static_cast<std::uint8_t>(alpha), width};
                            const std::uint32_t n = sim::stepsToRest(p);
                            ASSERT_TRUE(atRest(sim::advancePulse(p, n)))
                                << "start " << start << " end " << end << " up " << up << " go " << go << " alpha "
                                << alpha << " width " << width << ": not at rest after " << n;
                            // One step earlier is enough to prove n is the first: a state at rest
                            // stays put, so rest at any earlier step would still show at n - 1.
                            // With n at 0 the unsigned subtraction would wrap to a huge step
                            // count.
                            if (n > 0) {
                                ASSERT_FALSE(atRest(sim::advancePulse(p, n - 1)))
                                    << "start " << start << " end " << end << " up " << up << " go " << go
                                    << " alpha " << alpha << " width " << width << ": at rest before " << n;
                            }
                            // A pending transfer takes the same number of steps to rest whatever
                            // the other fields held.
                            if (go) {
                                ASSERT_EQ(n, sim::kTransferStepsToRest);
                            }
                        }
}

// A line as the renderer would take it: its owner, whether the owner's object is active, its
// ends and look.
struct Fed {
    const Component* owner;
    bool active;
    Vec3 ends[2];
    LineLook look;
    // Compares ends and look byte by byte, so even a change from 0.0 to -0.0 counts as a changed
    // line.
    bool operator==(const Fed& o) const {
        return owner == o.owner && active == o.active && std::memcmp(ends, o.ends, sizeof ends) == 0 &&
               std::memcmp(&look, &o.look, sizeof look) == 0;
    }
};

// The references are initialised in the order they are declared, so the world must stay first and
// each template must stand before what is made from it.
struct Net {
    World w;
    Object& synT = sim::makeSynapseTemplate(w);
    Object& neuronT = sim::makeNeuronTemplate(w, &synT);
    Object& a = w.instantiate(neuronT, {0, 0, 0}, Quat::identity());
    Object& b = w.instantiate(neuronT, {3, 0, 0}, Quat::identity());
    std::vector<SinapsScript*> synapses;

    Net() {
        for (int i = 0; i < 3; ++i) add();
    }
    SinapsScript& add() {
        synapses.push_back(sim::addSynapse(w, a, synT, &b, 1, 0).getComponent<SinapsScript>());
        return *synapses.back();
    }
    LineFeed& feed() { return *w.findService<LineFeeds>()->list().front(); }
    std::vector<Fed> lines() {
        struct Sink final : LineSink {
            std::vector<Fed> got;
            void line(const Component& owner, const Vec3 (&ends)[2], const LineLook& look) override {
                // The active flag is read at the moment of handing over, so switching an object
                // off shows as a change even if its ends and look stay the same.
                got.push_back({&owner, owner.object().activeInHierarchy(), {ends[0], ends[1]}, look});
            }
        } sink;
        feed().feedLines(sink);
        return sink.got;
    }
};

TEST(SynapseLineVersion, WhileItHoldsTheLinesStayAsTheyWereAndAtRestItHolds) {
    // Each edit made to a net whose lines have come to rest; the steps after it until they
    // rest again. A missed edit shows as lines that changed under an unchanged number.
    struct Edit {
        const char* what;
        std::function<void(Net&)> apply;
    };
    // The edits index synapses 0 to 2, which the Net constructor always adds. After the destroying
    // edit the pointer at index 0 is stale, and nothing reads it again.
    const std::vector<Edit> edits{
        {"a transfer", [](Net& n) { n.synapses[0]->setGoAction(true); }},
        {"a display written", [](Net& n) { n.synapses[1]->setBStart(5); }},
        {"a look written by hand",
         [](Net& n) {
             LineLook l = n.synapses[2]->lineLook();
             l.startColor = {1, 0, 0, 1};
             n.synapses[2]->setLineLook(l);
         }},
        {"an end moved", [](Net& n) { n.synapses[0]->setLinePosition(1, {9, 9, 9}); }},
        {"a line hidden", [](Net& n) { n.synapses[1]->setLineVisible(false); }},
        {"its object made inactive", [](Net& n) { n.synapses[2]->object().setActive(false); }},
        {"a synapse added", [](Net& n) { n.add(); }},
        {"a synapse destroyed", [](Net& n) { n.w.destroy(n.synapses[0]->object()); }},
    };
    for (const Edit& e : edits) {
        Net net;
        // To rest: every display's course is over within 600 steps.
        for (int i = 0; i < 600; ++i) net.w.advance(0.02);
        std::uint64_t version = net.feed().linesVersion();
        std::vector<Fed> lines = net.lines();
        net.w.advance(0.02);
        EXPECT_EQ(net.feed().linesVersion(), version) << e.what << ": a net at rest keeps its number";

        e.apply(net);
        int changes = 0, stepsSinceChange = 0;
        for (int i = 0; i < 600; ++i) {
            // Round 0 looks before any step, so an edit that alters the lines at once must already
            // have changed the number.
            if (i > 0) net.w.advance(0.02);
            const std::uint64_t v = net.feed().linesVersion();
            const std::vector<Fed> now = net.lines();
            // Only one direction is required: equal numbers mean equal lines. A new number over
            // unchanged lines is allowed here.
            if (v == version) {
                ASSERT_TRUE(now == lines) << e.what << ": the lines changed under one number, step " << i;
                ++stepsSinceChange;
            } else {
                ++changes;
                stepsSinceChange = 0;
            }
            version = v;
            lines = now;
        }
        // Without this, an edit that never reached the feed would pass unnoticed.
        EXPECT_GT(changes, 0) << e.what;
        // A transfer's last visible change comes at step 444, which leaves about 155 quiet rounds
        // of the 600.
        EXPECT_GT(stepsSinceChange, 100) << e.what << ": the number settles once the lines rest";
    }
}

}  // namespace
