#pragma once
// The physics grid's cells: a map from a cell's key to the colliders in it, kept in one flat
// open-addressed table (linear probing, backward-shift deletion), so finding a cell costs one
// probe into contiguous memory rather than a walk through buckets and nodes.
#include <cstdint>
#include <utility>
#include <vector>

namespace host {

class CellMap {
public:
    using Items = std::vector<std::uint32_t>;

    // The cell's items, or nullptr when the cell holds nothing.
    Items* find(std::uint64_t key) {
        if (size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key) return &s.items;
            if (s.key == kEmpty) return nullptr;
        }
    }
    // The cell's items, making the cell when it is missing.
    Items& operator[](std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(key);
        for (; slots_[i].key != kEmpty; i = (i + 1) & mask_)
            if (slots_[i].key == key) return slots_[i].items;
        slots_[i].key = key;
        ++size_;
        return slots_[i].items;
    }
    void erase(std::uint64_t key) {
        if (size_ == 0) return;
        std::size_t i = home(key);
        for (; slots_[i].key != key; i = (i + 1) & mask_)
            if (slots_[i].key == kEmpty) return;
        --size_;
        // Pull later members of the probe run back into the hole, so no tombstones build up.
        for (std::size_t j = (i + 1) & mask_; slots_[j].key != kEmpty; j = (j + 1) & mask_) {
            std::size_t h = home(slots_[j].key);
            bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
            if (stays) continue;
            std::swap(slots_[i].items, slots_[j].items);
            slots_[i].key = slots_[j].key;
            i = j;
        }
        slots_[i].key = kEmpty;
        slots_[i].items.clear();
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    // f(key, items) for every cell.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.key != kEmpty) f(s.key, s.items);
    }

private:
    // Cell keys use 63 bits, so this value never names a cell.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t key = kEmpty;
        Items items;
    };
    // Keys pack x, y and z in 21 bits each (x lowest). The 2 × 2 × 2 cells of one brick share
    // a run of eight slots, so the cells a small query visits sit on a few cache lines.
    static constexpr std::uint64_t kBrickBits = 1ull | (1ull << 21) | (1ull << 42);
    std::size_t home(std::uint64_t key) const {
        std::uint64_t brick = key & ~kBrickBits;
        auto sub = static_cast<std::size_t>((key & 1) | ((key >> 20) & 2) | ((key >> 40) & 4));
        auto h = static_cast<std::size_t>((brick * 0x9E3779B97F4A7C15ull) >> shift_);
        return (h & ~std::size_t{7}) | sub;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        std::size_t cap = old.empty() ? 64 : old.size() * 2;
        slots_ = std::vector<Slot>(cap);
        mask_ = cap - 1;
        shift_ = 64;
        for (std::size_t c = cap; c > 1; c >>= 1) --shift_;
        size_ = 0;
        for (Slot& s : old) {
            if (s.key == kEmpty) continue;
            std::size_t i = home(s.key);
            while (slots_[i].key != kEmpty) i = (i + 1) & mask_;
            slots_[i].key = s.key;
            slots_[i].items = std::move(s.items);
            ++size_;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace host
