#pragma once
// The points synapse lines end at, each kept once however many line ends lie there (a neuron's
// synapses start at one point, and each target ends about ten lines), with the number of ends
// at it. A point never changes while an end lies there: moving an end takes another point.
#include <cstdint>
#include <vector>

#include "host/core/math.h"

namespace sim {

class LinePoints {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;  // no point: reads as (0, 0, 0)

    // A point at p for one more end: the one there already, or a new one.
    std::uint32_t add(host::Vec3 p);
    // One end fewer at the point (kNone: nothing).
    void release(std::uint32_t point);
    // One more end at a point already held (kNone: nothing).
    void share(std::uint32_t point) {
        if (point != kNone) ++uses_[point];
    }
    host::Vec3 at(std::uint32_t point) const { return point == kNone ? host::Vec3{} : points_[point]; }
    // Points held now.
    std::size_t size() const { return held_; }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX, kGone = UINT32_MAX - 1;
    static std::size_t hash(host::Vec3 v);
    static bool same(host::Vec3 a, host::Vec3 b);
    // The slot of p's point in the table, or of the first place it could go.
    std::size_t slotOf(host::Vec3 p) const;
    void rehash(std::size_t slots);

    std::vector<host::Vec3> points_;
    std::vector<std::uint32_t> uses_;
    std::vector<std::uint32_t> free_;
    // Open addressing over point numbers (kEmpty never used, kGone given back).
    std::vector<std::uint32_t> table_;
    std::size_t held_ = 0, gone_ = 0;
};

}  // namespace sim
