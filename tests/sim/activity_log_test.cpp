// The activity log: what the net's observer keeps of a run, and how much.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/activity/activity_log.h"
#include "sim/area_script.h"
#include "tests/sim/chain_net.h"

namespace {

struct Fired {
    double time;
    std::uint64_t step;
    int index;
};

// Entries are addressed by running numbers, from first() up to but not including next(), and
// first() need not be 0 once old entries are dropped. Each event is also expected to be of type 0,
// so this suits only nets whose firings are of that type.
std::vector<Fired> firings(const sim::ActivityLog& log) {
    std::vector<Fired> out;
    for (std::uint64_t n = log.firings().first(); n < log.firings().next(); ++n) {
        const sim::FiringEvent& e = log.firings().at(n);
        out.push_back({e.time, e.step, e.index});
        EXPECT_EQ(e.type(), 0);
    }
    return out;
}

TEST(ActivityLog, KeepsEveryFiringStartOfTheChainWithItsTimeStepAndCount) {
    ChainNet net;
    sim::ActivityLog log(net.w, 10);
    net.neuron(1).ActiveNeiron();
    // The sixth neuron fires at 0.28 * 5 = 1.4 s, step 70, so 1.6 s takes in the whole chain. At
    // 0.02 s a step that makes 80 steps, the number checked at the end.
    net.runTo(1.6);
    const std::vector<Fired> got = firings(log);
    ASSERT_EQ(got.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(got[static_cast<std::size_t>(k)].time, 0.28 * k, 1e-9) << "neuron " << k + 1;
        EXPECT_EQ(got[static_cast<std::size_t>(k)].step, 14u * static_cast<unsigned>(k));
        EXPECT_EQ(got[static_cast<std::size_t>(k)].index, k + 1);
        EXPECT_EQ(log.fired(*net.neurons[static_cast<std::size_t>(k)]), 1);
    }
    EXPECT_EQ(log.total(), 6u);
    // Each step counts the firings since the one before: the six, once each.
    std::uint32_t counted = 0;
    for (std::uint64_t n = log.totals().first(); n < log.totals().next(); ++n) counted += log.totals().at(n).firings;
    EXPECT_EQ(counted, 6u);
    EXPECT_EQ(log.totals().back().step, 80u);
}

TEST(ActivityLog, SamplesTheWatchedNeuronsAfterEveryStep) {
    ChainNet net;
    sim::ActivityLog log(net.w, 10);
    // A module's effective threshold has its bonus.
    net.neuron(3).TypeIndexNeiron(1);
    // On top of the threshold of 1 this gives the 1.5 expected of the second trace below.
    net.neuron(3).bonusThreshold = 0.5f;
    net.neuron(3).DempferBonusThreshold = 0;
    // Traces come in the order of the ids given. Neuron numbers start at 1 and the vector at 0, so
    // traces()[0] is neuron 2 and traces()[1] is neuron 3.
    log.watch({net.neurons[1]->id(), net.neurons[2]->id()});
    net.neuron(1).ActiveNeiron();
    net.runTo(0.4);
    ASSERT_EQ(log.traces().size(), 2u);
    const auto& second = log.traces()[0].samples;
    ASSERT_EQ(second.size(), 20u);  // steps 1 to 20
    // The first sample is taken after step 1, so step 14 is entry first() + 13. This holds only
    // while no sample has been dropped.
    auto at = [&](std::uint64_t step) { return second.at(second.first() + step - 1); };
    // Its sum of 2 arrives after step 13; step 14 fires it and damps it to 1, step 15 to 0.
    EXPECT_EQ(at(13).Adder, 0);
    EXPECT_EQ(at(14).Adder, 1);
    EXPECT_EQ(at(14).fired, 1u);
    EXPECT_EQ(at(15).Adder, 0);
    EXPECT_EQ(at(15).fired, 0u);
    EXPECT_EQ(at(14).threshold, 1);
    EXPECT_EQ(at(14).step, 14u);
    EXPECT_NEAR(at(14).time, 0.28, 1e-9);
    EXPECT_FLOAT_EQ(log.traces()[1].samples.back().threshold, 1.5f);

    // Watched again with another: it keeps its samples; dropped and taken up, it starts afresh.
    log.watch({net.neurons[1]->id(), net.neurons[0]->id()});
    EXPECT_EQ(log.traces()[0].samples.size(), 20u);
    EXPECT_EQ(log.traces()[1].samples.size(), 0u);
    log.watch({});
    log.watch({net.neurons[1]->id()});
    EXPECT_EQ(log.traces()[0].samples.size(), 0u);
}

TEST(ActivityLog, SamplesEachAreasActiveCountAndNovelty) {
    ChainNet net;
    host::Object& global = net.w.createObject("Global");
    global.addComponent<sim::AreaScript>().Global = true;
    host::Object& layer = net.w.createObject("Layer");
    auto& area = layer.addComponent<sim::AreaScript>();
    area.Name = "Layer";
    net.neuron(1).changeArea(layer);
    sim::ActivityLog log(net.w, 10);
    net.neuron(1).ActiveNeiron();  // active for its response time of 0.25 s
    // The 0.5 given here appears as 50 in the area's first sample.
    area.MessageOriginality(0.5f);
    net.runTo(0.4);
    ASSERT_EQ(log.areas().size(), 2u);
    EXPECT_EQ(log.areas()[0].number, -1);
    EXPECT_EQ(log.areas()[1].number, 0);
    EXPECT_EQ(log.areas()[1].name, "Layer");
    const auto& s = log.areas()[1].samples;
    ASSERT_EQ(s.size(), 20u);
    EXPECT_EQ(s.at(s.first()).active, 1u);
    // The response of 0.25 s is over well before 0.4 s, so the last sample counts nobody.
    EXPECT_EQ(s.back().active, 0u);
    EXPECT_FLOAT_EQ(s.at(s.first()).LevelOriginality, 50);
    EXPECT_EQ(log.areas()[0].samples.back().active, 0u);
}

// Every neuron of the net fires again as soon as it can: every other frame.
void busy(ChainNet& net, double until) {
    // A response of one frame and no rest let each neuron fire about 25 times a second.
    for (host::Object* o : net.neurons) {
        ChainNet::neuron(*o).AnswerTime = 0.02f;
        ChainNet::neuron(*o).TimeRepose = 0;
    }
    // Summed steps of 0.02 can end a hair below the target; the small margin keeps that from
    // costing one more frame.
    while (net.w.time() + 1e-9 < until) {
        for (host::Object* o : net.neurons) ChainNet::neuron(*o).ActiveNeiron();
        net.w.advance(0.02);
    }
}

TEST(ActivityLog, ItsRingsStopGrowingOnceTheyHoldTheKeptTime) {
    ChainNet net(200);
    sim::ActivityLog log(net.w, 2);
    // The lambda hides the function of the same name, hence the leading ::.
    auto busy = [&](double until) { ::busy(net, until); };
    // Twice the kept time of 2 s, so the rings have reached their full size before they are
    // measured.
    busy(4);
    const std::size_t bytes = log.bufferBytes();
    const std::uint64_t total = log.total();
    busy(12);
    // Shows that the load went on; equal buffer sizes would mean nothing if the net had fallen
    // silent.
    EXPECT_GT(log.total(), total * 2);
    EXPECT_EQ(log.bufferBytes(), bytes);
    // What it keeps reaches back the kept time, not much further.
    const double oldest = log.firings().at(log.firings().first()).time;
    // At 12 s the oldest firing must lie after 8 s and no later than 10 s: a ring may keep more
    // than the 2 s asked for, but never less.
    EXPECT_GT(oldest, 12 - 2 * 2.0);
    EXPECT_LE(oldest, 12 - 2.0);
}

TEST(ActivityLog, AReaderThatHoldsTheFiringsKeepsThemAllPastTheKeptTime) {
    ChainNet net(50);
    // With a kept time of 0 nothing but the hold below can keep old firings.
    sim::ActivityLog log(net.w, 0);
    log.holdFirings(0);
    // 50 neurons at about 25 firings a second give some 7500 in 6 s, enough to pass 4096.
    busy(net, 6);
    ASSERT_GT(log.total(), 4096u) << "more than the ring's first size";
    EXPECT_EQ(log.firings().first(), 0u);
    EXPECT_EQ(log.firings().size(), log.total());
    // Let go, it keeps no more than it must.
    log.holdFirings(log.firings().next());
    busy(net, 18);
    EXPECT_GT(log.firings().first(), 0u);
}

TEST(ActivityLog, ANeuronInTheSlotOfAGoneOneCountsAfresh) {
    ChainNet net(2);
    sim::ActivityLog log(net.w, 10);
    net.neuron(2).ActiveNeiron();
    net.runTo(0.1);
    // Read before the neuron is destroyed. A count tied to the slot alone would still show the old
    // neuron's 1 for the new one.
    const std::uint32_t slot = net.neuron(2).slot();
    net.w.destroy(*net.neurons[1]);
    net.w.advance(0.02);
    host::Object& again = net.add(7, {50, 0, 0});
    ASSERT_EQ(ChainNet::neuron(again).slot(), slot) << "the pool gives the slot again";
    EXPECT_EQ(log.fired(again), 0);
    ChainNet::neuron(again).ActiveNeiron();
    EXPECT_EQ(log.fired(again), 1);
}

TEST(ActivityLog, ASceneChangeForgetsTheNetItWatched) {
    ChainNet net;
    net.w.registerScene(1, [](host::World&) {});
    // One neuron outlives the scene, watched.
    net.w.dontDestroyOnLoad(*net.neurons[5]);
    sim::ActivityLog log(net.w, 10);
    log.watch({net.neurons[5]->id()});
    net.neuron(1).ActiveNeiron();
    net.runTo(0.5);
    // Neurons 1 and 2 fired at 0 and 0.28 s; the third would follow only at 0.56 s.
    ASSERT_EQ(log.total(), 2u);
    net.w.loadScene(1);
    net.w.advance(0.02);
    EXPECT_EQ(log.total(), 0u);
    EXPECT_TRUE(log.firings().empty());
    // The single entry comes from the one step since the load. The same holds for the trace: its
    // neuron stays watched, but its old samples are gone.
    EXPECT_EQ(log.totals().size(), 1u);
    ASSERT_EQ(log.traces().size(), 1u);
    EXPECT_EQ(log.traces()[0].samples.size(), 1u);
    net.neuron(6).ActiveNeiron();
    net.w.advance(0.02);
    EXPECT_EQ(log.traces()[0].samples.back().fired, 1u) << "its firings still tick on its trace";
    EXPECT_EQ(log.fired(*net.neurons[5]), 1);
}

// The ring starts with room for 4 and may grow to 8. The function given to push says whether the
// oldest entry is still needed: if so the ring grows, but at the limit the oldest goes all the
// same, so the ninth push drops entry 0.
TEST(Ring, GrowsWhileItsOldestIsNeededUpToItsLimitThenLetsItGo) {
    sim::Ring<int> r(4, 8);
    for (int i = 0; i < 8; ++i) r.push(i, [](int) { return true; });
    EXPECT_EQ(r.capacity(), 8u);
    EXPECT_EQ(r.first(), 0u);
    r.push(8, [](int) { return true; });
    EXPECT_EQ(r.capacity(), 8u);
    EXPECT_EQ(r.first(), 1u);
    EXPECT_EQ(r.at(1), 1);
    EXPECT_EQ(r.back(), 8);
    // Without that function the ring never grows: ten pushes into 4 places leave 6 to 9. Values
    // equal their running numbers here, so partition, which gives the number of the first entry
    // that fails the test, returns 8.
    sim::Ring<int> fixed(4, 8);
    for (int i = 0; i < 10; ++i) fixed.push(i);
    EXPECT_EQ(fixed.capacity(), 4u);
    EXPECT_EQ(fixed.at(fixed.first()), 6);
    EXPECT_EQ(fixed.partition([](int v) { return v < 8; }), 8u);
}

}  // namespace
