/*
 * Runs the same random inserts and erases on a CellMap and on a std::map, and compares the two at
 * intervals. The comparison goes both ways: each reference entry is looked up in the CellMap, then
 * forEach must visit the same entries once. The fixed seed makes a failing run repeatable.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "host/physics/cell_map.h"

using host::CellMap;

TEST(PhysicsCellMap, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    CellMap cells;
    std::map<std::uint64_t, std::vector<std::uint32_t>> ref;
    std::mt19937_64 rng(3);
    // A small key space makes long probe runs and many erases inside them.
    std::uniform_int_distribution<std::uint64_t> key(0, 3000);
    for (int step = 0; step < 200000; ++step) {
        // The factor copies k into both 32-bit halves: k = 2 becomes 0x0000000200000002.
        std::uint64_t k = key(rng) * 0x100000001ull;  // spread, like packed cell coordinates
        // About one step in three erases, often a key that is not there, which both maps must
        // ignore.
        if (rng() % 3 == 0) {
            cells.erase(k);
            ref.erase(k);
        } else {
            auto v = static_cast<std::uint32_t>(step);
            cells[k].push_back(v);
            ref[k].push_back(v);
        }
        if (step % 997 == 0) {
            ASSERT_EQ(cells.size(), ref.size());
            for (auto& [rk, rv] : ref) {
                CellMap::Items* items = cells.find(rk);
                ASSERT_NE(items, nullptr) << rk;
                ASSERT_EQ(*items, rv) << rk;
            }
            std::size_t seen = 0;
            cells.forEach([&](std::uint64_t fk, const CellMap::Items& items) {
                ++seen;
                auto it = ref.find(fk);
                // Inside a lambda this returns from the lambda only; it keeps the next line from
                // using an end iterator.
                ASSERT_NE(it, ref.end());
                EXPECT_EQ(items, it->second);
            });
            // An entry visited twice would pass the checks above but make this count too high.
            EXPECT_EQ(seen, ref.size());
        }
    }
    // Erased or never used keys must not be found either.
    for (std::uint64_t k = 0; k <= 3000; ++k) {
        if (!ref.count(k * 0x100000001ull)) {
            EXPECT_EQ(cells.find(k * 0x100000001ull), nullptr);
        }
    }
}

TEST(PhysicsCellMap, EmptyMapFindsNothingAndErasesQuietly) {
    CellMap cells;
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(cells.find(5), nullptr);
    cells.erase(5);
    cells[5].push_back(1);
    cells.erase(5);
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(cells.find(5), nullptr);
    // A cell made again starts empty.
    EXPECT_TRUE(cells[5].empty());
}
