// The physics sweep over many neurons at once: each gets what its own step gives, whatever
// its place among the others.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"
#include "sim/damping.h"
#include "sim/neiron_script.h"
#include "sim/simulation.h"
#include "sim/templates.h"

using namespace host;
using sim::NeironScript;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Sums, thresholds and dampers at and around the places where a test or a damping turns.
const float kValues[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0000001f, 0.9999999f, 3.0f, -3.0f,
                         1e-40f, -1e-40f, kInf, -kInf, kNaN, 2.5f, -5.0f, 0.05f};

}  // namespace

#if defined(__SSE2__)
TEST(NeuronSweep, FourLaneDampingIsTheOneLaneDampingBitForBit) {
    for (float d : kValues)
        for (std::size_t first = 0; first < std::size(kValues); first += 4) {
            float v[4], out[4];
            for (int j = 0; j < 4; ++j) v[j] = kValues[(first + j) % std::size(kValues)];
            _mm_storeu_ps(out, sim::damped4(_mm_loadu_ps(v), _mm_set1_ps(d)));
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(out[j]), std::bit_cast<std::uint32_t>(sim::damped(v[j], d)))
                    << v[j] << " by " << d;
        }
}
#endif

TEST(NeuronSweep, EachNeuronGetsWhatItsOwnStepGives) {
    // More than a chunk of neurons, not a multiple of four, of every type, some ignoring input,
    // disabled or inactive, with sums and thresholds taken from the table in turn.
    World w;
    Object& neuronT = sim::makeNeuronTemplate(w);
    struct Before {
        NeironScript* n;
        int type;
        float adder, top, down, bonus, dampfer, bonusDampfer;
        bool ignoring, swept;
    };
    std::vector<Before> all;
    const std::size_t nv = std::size(kValues);
    for (int i = 0; i < 1031; ++i) {
        auto& n = *w.instantiate(neuronT).getComponent<NeironScript>();
        n.TypeIndexNeiron(i % 4);
        n.NewNeironDinamic = false;
        n.AdaptationTime = 0;
        all.push_back(Before{});
        all.back().n = &n;
    }
    w.advance(0.02);  // the start steps
    for (std::size_t i = 0; i < all.size(); ++i) {
        Before& b = all[i];
        NeironScript& n = *b.n;
        b.type = static_cast<int>(i % 4);
        b.adder = kValues[i % nv];
        b.top = kValues[(i / 3) % nv];
        b.down = (i % 5 == 0) ? kValues[(i / 7) % nv] : -5.0f;
        b.bonus = (i % 2) ? kValues[(i / 11) % nv] : 0.0f;
        b.dampfer = kValues[(i / 13) % nv];
        b.bonusDampfer = kValues[(i / 17) % nv];
        b.ignoring = i % 9 == 4;
        b.swept = !(i % 23 == 5 || i % 29 == 6);
        n.setAdder(b.adder);
        n.setThresholdTop(b.top);
        n.setThresholdDown(b.down);
        n.setBonusThreshold(b.bonus);
        n.setDampferAdder(b.dampfer);
        n.setDempferBonusThreshold(b.bonusDampfer);
        n.setIgnoreInput(b.ignoring);
        if (i % 23 == 5) n.setEnabled(false);
        if (i % 29 == 6) n.object().setActive(false);
    }
    std::vector<std::pair<const Component*, std::string>> started;
    w.setRoutineObserver([&](Component& c, std::string_view name) { started.emplace_back(&c, std::string(name)); });
    w.advance(0.02);

    std::vector<std::pair<const Component*, std::string>> expected;
    const char* up[] = {"StartSummator", "StartModule", "StartAssociative", "StartWhite"};
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Before& b = all[i];
        const NeironScript& n = *b.n;
        if (!b.swept) {
            EXPECT_TRUE(same(n.Adder(), b.adder) && same(n.bonusThreshold(), b.bonus)) << "unswept neuron " << i;
            continue;
        }
        if (!b.ignoring) {
            const float threshold = b.top + (b.type == 0 ? 0.0f : b.bonus);
            if (b.adder > threshold) {
                expected.emplace_back(b.n, up[b.type]);
                // The associative and white firings start their curve at once.
                if (b.type >= 2) expected.emplace_back(b.n, "PositiveRepolarization");
            }
            // Without an area a module's lower threshold starts nothing.
            if (b.type >= 2 && b.adder < b.down) expected.emplace_back(b.n, "NegativeRepolarization");
        }
        EXPECT_TRUE(same(n.Adder(), sim::damped(b.adder, b.dampfer))) << "sum of neuron " << i << ": " << n.Adder();
        EXPECT_TRUE(same(n.bonusThreshold(), sim::damped(b.bonus, b.bonusDampfer)))
            << "bonus of neuron " << i << ": " << n.bonusThreshold();
    }
    EXPECT_EQ(started, expected);
    EXPECT_GT(expected.size(), 100u);  // the table makes many of them cross
}

TEST(NeuronSweep, AChangeInAChunkOfPlainSummatorsIsSeenAtTheNextStep) {
    // A chunk of summators at rest is swept without their bonus cells; each change that makes
    // one neuron need them must show in the very next step, whatever made it.
    struct Case {
        const char* what;
        // Changes neuron n (or makes the one to look at, and returns it).
        std::function<NeironScript*(World&, NeironScript&)> change;
        float bonus, damper;  // what the neuron has then: the next step damps one by the other
        const char* started;  // the routine the next step must start, or nullptr
    };
    World other;  // where the copied neuron comes from
    Object& otherT = sim::makeNeuronTemplate(other);
    const Case cases[] = {
        {"a bonus written", [](World&, NeironScript& n) { return (n.setBonusThreshold(0.5f), &n); }, 0.5f, 0.05f, nullptr},
        {"a bonus added by a message", [](World&, NeironScript& n) { return (n.AddTActual(0.3f), &n); }, 0.3f, 0.05f,
         nullptr},
        {"a bonus of -0", [](World&, NeironScript& n) { return (n.setBonusThreshold(-0.0f), &n); }, -0.0f, 0.05f, nullptr},
        {"a damper below zero", [](World&, NeironScript& n) { return (n.setDempferBonusThreshold(-0.05f), &n); }, 0.0f,
         -0.05f, nullptr},
        {"another type, below its lower threshold",
         [](World&, NeironScript& n) {
             n.TypeIndexNeiron(2);
             n.setThresholdDown(0.5f);
             n.setAdder(0.2f);
             return &n;
         },
         0.0f, 0.05f, "NegativeRepolarization"},
        {"another type, whose bonus keeps it from firing",
         [](World&, NeironScript& n) {
             n.TypeIndexNeiron(3);
             n.setBonusThreshold(1.0f);
             n.setAdder(1.5f);
             return &n;
         },
         1.0f, 0.05f, nullptr},
        {"a copy with a bonus, from another world",
         [&](World& w, NeironScript&) {
             auto& src = *otherT.getComponent<NeironScript>();
             src.setBonusThreshold(0.5f);
             src.setDempferBonusThreshold(0.05f);
             src.NewNeironDinamic = false;
             NeironScript* copy = w.instantiate(otherT).getComponent<NeironScript>();
             w.advance(0);  // its start step
             return copy;
         },
         0.5f, 0.05f, nullptr},
    };
    for (const Case& c : cases) {
        World w;
        Object& neuronT = sim::makeNeuronTemplate(w);
        std::vector<NeironScript*> all;
        for (int i = 0; i < 40; ++i) {
            auto& n = *w.instantiate(neuronT).getComponent<NeironScript>();
            n.NewNeironDinamic = false;
            n.setDempferBonusThreshold(0.05f);
            all.push_back(&n);
        }
        w.advance(0.02);
        w.advance(0.02);
        ASSERT_TRUE(sim::Simulation::of(w).neurons.plainChunk(all[17]->storeId())) << c.what;
        NeironScript* seen = c.change(w, *all[17]);
        std::vector<std::string> started;
        w.setRoutineObserver([&](Component& who, std::string_view name) {
            if (&who == seen) started.emplace_back(name);
        });
        w.advance(0.02);
        const float expected = sim::damped(c.bonus, c.damper);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(seen->bonusThreshold()), std::bit_cast<std::uint32_t>(expected))
            << c.what << ": " << seen->bonusThreshold();
        EXPECT_EQ(started, c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{}) << c.what;
    }
}
