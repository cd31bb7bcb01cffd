// The physics step on several threads gives what one thread gives when a neuron whose links
// were found ahead by a step's parts is destroyed in the middle of a pass of transfers, before
// its own transfer.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "host/core/worker_pool.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;

namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Destroys the neuron it is given when a transfer reaches it.
struct Killer final : Behaviour<Killer> {
    Object* victim = nullptr;
    void AddSummator(float) {
        world().destroy(victim);
        victim = nullptr;
    }
    static constexpr auto messages = host::messages(on("AddSummator", &Killer::AddSummator));
};

// 1500 summators with synapses to each other, twenty more of them pushed over their threshold
// each frame (few enough for the sweep to run in parts, so their links are found ahead); the
// 100th also reaches the killer, which destroys the 105th, pushed with it, before its
// transfer. What every surviving neuron holds after each frame, on `threads` threads.
std::vector<std::uint32_t> waves(unsigned threads) {
    QuietNet net;
    net.w.service<WorkerPool>().setThreads(threads);
    Object& killer = net.w.createObject("Killer");
    Killer& k = killer.addComponent<Killer>();
    std::vector<NeironScript*> ns;
    for (int i = 0; i < 1500; ++i) {
        NeironScript& n = net.make(0);
        n.setThresholdTop(0.5f);
        n.setMaxAdder(1);
        n.AnswerTime = 0.04f;
        n.TimeRepose = 0.04f;
        ns.push_back(&n);
    }
    for (int i = 0; i < 1500; ++i)
        for (int j = 1; j <= 6; ++j)
            net.connect(*ns[static_cast<std::size_t>(i)], &ns[static_cast<std::size_t>((i * 7 + j * 331) % 1500)]->object(),
                        j % 2 ? 0.45f : -0.3f, j == 6 ? 3 : 0);
    net.connect(*ns[100], &killer, 1);
    k.victim = &ns[105]->object();
    std::vector<std::uint32_t> seen;
    for (int frame = 0; frame < 16; ++frame) {
        for (int i = frame * 20; i < frame * 20 + 20; ++i) ns[static_cast<std::size_t>(i)]->setAdder(0.9f);
        net.w.advance(0.02);
        for (int i = 0; i < 1500; ++i) {
            if (i == 105) continue;
            const NeironScript& n = *ns[static_cast<std::size_t>(i)];
            seen.push_back(bits(n.Adder()));
            seen.push_back(n.IgnoreInput());
        }
    }
    return seen;
}

TEST(ParallelStep, ANeuronDestroyedInThePassRunsAsOnOneThread) {
    const std::vector<std::uint32_t> one = waves(1);
    for (unsigned threads : {2u, 4u}) EXPECT_TRUE(waves(threads) == one) << threads << " threads";
}

}  // namespace
