// Synapses made together and transferring together mostly show the same, and a transfer works
// their displays out once for all that do: each must still show, at every step, what its own
// steps give, through everything that sets one apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/core/world.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_pulse.h"
#include "sim/sinaps_script.h"
#include "sim/store/synapse_store.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;
using sim::PulseState;
using sim::SinapsScript;

namespace {

// The synapses as the pulse rules give them: one step each physics step while they count.
struct Model {
    PulseState p;
    bool counts = true, alive = true;
};

struct Shared : QuietNet {
    NeironScript& a = make(0);
    NeironScript& b = make(0, {0, 1, 0});
    NeironScript& tgt = make(0, {1, 0, 0});
    std::vector<SinapsScript*> s;
    std::vector<Model> m;

    // `across`: a's synapses take the last three rows of one store chunk and the first three
    // of the next (a neuron made after others, whose synapses filled most of the first).
    explicit Shared(bool across = false) {
        if (across) {
            NeironScript& other = make(0, {0, 0, 1});
            constexpr std::uint32_t kRows = sim::SynapseStore::kChunk;
            while ((connect(other, &tgt.object(), 0.01f).storeId() + 1) % kRows != kRows - 3) {
            }
        }
        for (int i = 0; i < 6; ++i) s.push_back(&connect(a, &tgt.object(), 0.01f));
        // b lists the last four of a's synapses too.
        for (int i = 2; i < 6; ++i) b.hitSinaps.push_back(s[static_cast<std::size_t>(i)]->object());
        w.advance(0.02);  // the start steps
        for (SinapsScript* x : s) m.push_back({x->pulse()});
    }
    void transfer(NeironScript& n) {
        n.ExcitationTransfer();
        for (const auto& r : std::as_const(n.hitSinaps))
            for (std::size_t i = 0; i < s.size(); ++i)
                if (m[i].alive && r.get() == &s[i]->object()) m[i].p.go = true;
    }
    void step() {
        w.advance(0.02);
        for (Model& x : m)
            if (x.alive && x.counts) x.p = sim::stepPulse(x.p);
    }
};

using Op = std::function<void(Shared&)>;
using Script = std::vector<std::pair<std::string, Op>>;

// Runs the script on a fresh net, checking every synapse against the model between the steps
// and after each.
void run(Shared& net, const Script& script) {
    for (const auto& [what, op] : script) {
        op(net);
        for (int read = 0; read < 2; ++read) {
            for (std::size_t i = 0; i < net.s.size(); ++i) {
                if (!net.m[i].alive) continue;
                EXPECT_EQ(net.s[i]->pulse(), net.m[i].p) << what << (read ? ", after the step" : "") << ": synapse " << i;
            }
            if (read == 0) net.step();
        }
    }
}

const Op kA = [](Shared& n) { n.transfer(n.a); };
const Op kB = [](Shared& n) { n.transfer(n.b); };

// Transfers, and the writes, counting changes, other lists and deaths that set a synapse apart.
const Script kSettingApart = {
    {"a transfers", kA},
    {"nothing", [](Shared&) {}},
    {"a transfers again", kA},
    {"a follower's source end written",
     [](Shared& n) {
         n.s[3]->setBStart(50);
         n.m[3].p.start = 50;
     }},
    {"a transfers", kA},
    {"the first one's alpha written",
     [](Shared& n) {
         n.s[0]->setBA(200);
         n.m[0].p.alpha = 200;
     }},
    {"a transfers", kA},
    {"a transfers", kA},
    {"a follower disabled",
     [](Shared& n) {
         n.s[1]->setEnabled(false);
         n.m[1].counts = false;
     }},
    {"a transfers", kA},
    {"it is enabled again",
     [](Shared& n) {
         n.s[1]->setEnabled(true);
         n.m[1].counts = true;
     }},
    {"a transfers", kA},
    {"b transfers the last four", kB},
    {"a and b transfer",
     [](Shared& n) {
         kA(n);
         kB(n);
     }},
    {"the first one dies",
     [](Shared& n) {
         n.w.destroy(n.s[0]->object());
         n.m[0].alive = false;
     }},
    {"a transfers", kA},
    {"a transfers", kA},
};

}  // namespace

TEST(SynapseSharedDisplay, EverySynapseShowsItsOwnStepsThroughWhatSetsItApart) {
    Shared net;
    run(net, kSettingApart);
}

// The rows of a's synapses lie in two store chunks.
TEST(SynapseSharedDisplay, SynapsesWhoseRowsCrossIntoTheNextChunkShowTheirOwnSteps) {
    Shared net{true};
    ASSERT_EQ(net.s[3]->storeId() % sim::SynapseStore::kChunk, 0u);
    run(net, kSettingApart);
}

TEST(SynapseSharedDisplay, ARunThatSharesADisplayChangesAsTheListsDo) {
    Shared net;
    const Script script = {
        {"a transfers", kA},
        {"a transfers", kA},
        {"a gets a synapse made after the others, then transfers",
         [](Shared& n) {
             n.s.push_back(&n.connect(n.a, &n.tgt.object(), 0.01f));
             n.w.advance(0);  // its start step
             n.m.push_back({n.s.back()->pulse()});
             kA(n);
         }},
        {"a transfers", kA},
        {"b transfers the last four of a's group", kB},
        {"a transfers", kA},
        {"a transfers", kA},
        {"a drops its last synapse, then transfers",
         [](Shared& n) {
             n.a.hitSinaps.pop_back();
             kA(n);
         }},
        {"a transfers", kA},
        {"the first one dies, and a transfers",
         [](Shared& n) {
             n.w.destroy(n.s[0]->object());
             n.m[0].alive = false;
             kA(n);
         }},
        {"a transfers", kA},
    };
    run(net, script);
}

// Another list that runs past a's takes a seventh synapse along with a's six; a's next
// transfers must leave that one as it was.
TEST(SynapseSharedDisplay, ASynapseTransferredPastTheRunByAnotherListKeepsItsOwnSteps) {
    Shared net;
    // A seventh synapse in the row right after a's six (b's, so a does not list it), and c
    // listing all seven.
    net.s.push_back(&net.connect(net.b, &net.tgt.object(), 0.01f));
    net.w.advance(0);  // its start step
    net.m.push_back({net.s.back()->pulse()});
    NeironScript& c = net.make(0, {0, 2, 0});
    for (SinapsScript* x : net.s) c.hitSinaps.push_back(x->object());
    const Script script = {
        {"a transfers", kA},
        {"a transfers", kA},
        {"the displays come to rest",
         [](Shared& n) {
             for (int k = 0; k < 700; ++k) n.step();
         }},
        {"c transfers all seven", [&c](Shared& n) { n.transfer(c); }},
        {"a transfers", kA},
        {"a transfers", kA},
    };
    run(net, script);
}

TEST(SynapseSharedDisplay, ACopyShowsWhatTheSynapseItCopiesShows) {
    Shared net;
    net.transfer(net.a);
    net.step();
    net.transfer(net.a);
    auto& copy = *net.w.instantiate(net.s[4]->object()).getComponent<SinapsScript>();
    EXPECT_EQ(copy.pulse(), net.s[4]->pulse());
}
