// The growable array the routine waits are kept in: entries survive growth, including one
// appended from the array itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/core/trivial_vector.h"

using host::TrivialVector;

namespace {
struct Entry {
    std::uint64_t a, b;
};
std::vector<std::uint64_t> firsts(const TrivialVector<Entry>& v) {
    std::vector<std::uint64_t> out;
    for (const Entry& e : v) out.push_back(e.a);
    return out;
}
}  // namespace

TEST(TrivialVector, KeepsItsEntriesThroughGrowthAppendsAndTruncation) {
    TrivialVector<Entry> v;
    for (std::uint64_t i = 0; i < 40; ++i) v.append() = {i, i * 3};
    // The first entry pushed again when the array is full: read before it grows.
    while (v.size() < v.capacity()) v.push_back({100, 0});
    v.push_back(v.front());
    EXPECT_EQ(v.back().a, 0u);
    EXPECT_EQ(v[39].b, 117u);

    TrivialVector<Entry> w;
    w.append(v.begin(), v.begin() + 3);
    w.append(v.begin() + 39, v.begin() + 40);
    EXPECT_EQ(firsts(w), (std::vector<std::uint64_t>{0, 1, 2, 39}));
    w.truncate(2);
    EXPECT_EQ(firsts(w), (std::vector<std::uint64_t>{0, 1}));

    TrivialVector<Entry> moved = std::move(w);
    EXPECT_TRUE(w.empty());
    moved.swap(w);
    EXPECT_EQ(firsts(w), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_TRUE(moved.empty());
    w.clear();
    EXPECT_TRUE(w.empty());
    EXPECT_GE(w.capacity(), 2u);
}
