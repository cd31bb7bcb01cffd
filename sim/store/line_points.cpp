#include "sim/store/line_points.h"

#include <bit>
#include <cstring>

namespace sim {

std::size_t LinePoints::hash(host::Vec3 v) {
    // Points mostly lie on round coordinates, whose low bits are all zero: every bit is mixed
    // into the low ones the table uses.
    std::uint64_t h = std::bit_cast<std::uint32_t>(v.x) | std::uint64_t{std::bit_cast<std::uint32_t>(v.y)} << 32;
    h ^= std::uint64_t{std::bit_cast<std::uint32_t>(v.z)} * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(h ^ (h >> 33));
}

// By their bits: -0 and +0 are two points, and a NaN is the same point as itself.
bool LinePoints::same(host::Vec3 a, host::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::size_t LinePoints::slotOf(host::Vec3 p) const {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash(p) & mask, place = table_.size();
    for (;; i = (i + 1) & mask) {
        const std::uint32_t k = table_[i];
        if (k == kEmpty) return place < table_.size() ? place : i;
        if (k == kGone) {
            if (place == table_.size()) place = i;
        } else if (same(points_[k], p)) {
            return i;
        }
    }
}

void LinePoints::rehash(std::size_t slots) {
    std::vector<std::uint32_t> old(slots, kEmpty);
    old.swap(table_);
    gone_ = 0;
    for (const std::uint32_t k : old)
        if (k != kEmpty && k != kGone) table_[slotOf(points_[k])] = k;
}

std::uint32_t LinePoints::add(host::Vec3 p) {
    if (table_.empty()) rehash(1024);
    std::size_t i = slotOf(p);
    if (table_[i] != kEmpty && table_[i] != kGone) {
        ++uses_[table_[i]];
        return table_[i];
    }
    std::uint32_t k;
    if (free_.empty()) {
        k = static_cast<std::uint32_t>(points_.size());
        points_.push_back(p);
        uses_.push_back(1);
    } else {
        k = free_.back();
        free_.pop_back();
        points_[k] = p;
        uses_[k] = 1;
    }
    if (table_[i] == kGone) --gone_;
    table_[i] = k;
    ++held_;
    // Kept at most half full, counting the places given back.
    if ((held_ + gone_) * 2 > table_.size()) rehash(held_ * 4 > table_.size() ? table_.size() * 2 : table_.size());
    return k;
}

void LinePoints::release(std::uint32_t point) {
    if (point == kNone || --uses_[point] > 0) return;
    table_[slotOf(points_[point])] = kGone;
    ++gone_;
    --held_;
    free_.push_back(point);
}

}  // namespace sim
