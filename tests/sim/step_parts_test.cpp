// The physics step and the summators' wake-ups on several threads give what one thread gives:
// the per-part buffers of sum deliveries apply each target's sums in one thread's order, and a
// wake-up that must run on its own in the middle of a pass (here one that destroys a neuron
// whose own wake-up comes later in that pass) is run in its place.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "host/core/worker_pool.h"
#include "sim/delivery_buffers.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;

namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(ParallelStep, DeliveryBuffersGiveEachTargetItsSumsInTheOrderOfOneThread) {
    // Three chunks and a bit; sums clamped at 1, so the order of a target's deliveries shows.
    constexpr std::uint32_t kIds = 3 * sim::NeuronStore::kChunk + 100;
    sim::NeuronStore one, many;
    for (std::uint32_t i = 0; i < kIds; ++i) {
        one.add(nullptr);
        many.add(nullptr);
        one.sum(i).MaxAdder = many.sum(i).MaxAdder = 1;
    }
    // Few targets, each hit from every stretch: +0.8 and -0.8 in a mix.
    std::vector<sim::DeliveryBuffers::Delivery> work;
    std::uint64_t s = 99;
    for (int k = 0; k < 5000; ++k) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint32_t target = static_cast<std::uint32_t>(s >> 33) % 7 * 511;
        work.push_back({target, (s >> 20) % 3 == 0 ? -0.8f : 0.8f});
    }
    for (const auto& d : work) sim::NeuronStore::addSummator(one.sum(d.target), d.Summ);
    for (unsigned parts : {2u, 3u, 5u}) {
        for (std::uint32_t i = 0; i < kIds; ++i) many.sum(i).Adder = 0;
        sim::DeliveryBuffers buffers;
        buffers.begin(many, parts);
        for (unsigned p = 0; p < parts; ++p) {
            const WorkerPool::Range r = WorkerPool::slice(static_cast<std::uint32_t>(work.size()), p, parts);
            for (std::uint32_t k = r.begin; k < r.end; ++k) buffers.add(p, work[k].target, work[k].Summ);
        }
        for (unsigned o = 0; o < parts; ++o) buffers.apply(o, many);
        for (std::uint32_t i = 0; i < kIds; ++i)
            ASSERT_EQ(bits(many.sum(i).Adder), bits(one.sum(i).Adder)) << parts << " parts, neuron " << i;
    }
}

// Destroys the neuron it is given when a transfer reaches it.
struct Killer final : Behaviour<Killer> {
    Object* victim = nullptr;
    void AddSummator(float) {
        world().destroy(victim);
        victim = nullptr;
    }
    static constexpr auto messages = host::messages(on("AddSummator", &Killer::AddSummator));
};

// 1500 summators that all fire in one frame, with synapses to each other; the 700th also
// reaches the killer, which destroys the 1200th before its transfer. What every surviving
// neuron holds after each frame, on `threads` threads.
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
    net.connect(*ns[700], &killer, 1);
    k.victim = &ns[1200]->object();
    for (NeironScript* n : ns) n->setAdder(0.9f);
    std::vector<std::uint32_t> seen;
    for (int frame = 0; frame < 12; ++frame) {
        net.w.advance(0.02);
        for (int i = 0; i < 1500; ++i) {
            if (i == 1200) continue;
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
