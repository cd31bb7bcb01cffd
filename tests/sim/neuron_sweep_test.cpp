// The physics sweep over many neurons at once: each gets what its own step gives, whatever
// its place among the others.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"
#include "sim/damping.h"
#include "sim/neiron_script.h"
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
        n.Adder = b.adder;
        n.thresholdTop = b.top;
        n.thresholdDown = b.down;
        n.bonusThreshold = b.bonus;
        n.DampferAdder = b.dampfer;
        n.DempferBonusThreshold = b.bonusDampfer;
        n.IgnoreInput = b.ignoring;
        if (i % 23 == 5) n.enabled = false;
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
            EXPECT_TRUE(same(n.Adder, b.adder) && same(n.bonusThreshold, b.bonus)) << "unswept neuron " << i;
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
        EXPECT_TRUE(same(n.Adder, sim::damped(b.adder, b.dampfer))) << "sum of neuron " << i << ": " << n.Adder;
        EXPECT_TRUE(same(n.bonusThreshold, sim::damped(b.bonus, b.bonusDampfer)))
            << "bonus of neuron " << i << ": " << n.bonusThreshold;
    }
    EXPECT_EQ(started, expected);
    EXPECT_GT(expected.size(), 100u);  // the table makes many of them cross
}
