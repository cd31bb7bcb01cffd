#pragma once
// A ring of entries numbered in the order they came (the first entry is number 0). It keeps
// the newest entries up to its capacity; a full ring grows (doubling, up to a limit) while the
// caller still needs its oldest entry, and otherwise lets that entry go. So a ring whose
// entries are needed for a bounded time stops allocating once it holds that time's worth.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

template <class T>
class Ring {
public:
    // Room for `capacity` entries (rounded up to a power of two), growing up to `limit`.
    explicit Ring(std::size_t capacity = 16, std::size_t limit = 0) { reset(capacity, limit); }

    void reset(std::size_t capacity, std::size_t limit = 0) {
        std::size_t c = 1;
        while (c < capacity) c <<= 1;
        items_.assign(c, T{});
        limit_ = limit < c ? c : limit;
        first_ = next_ = 0;
    }
    // Forgets every entry; numbering goes on.
    void clear() { first_ = next_; }

    // Appends v. When full, `needed(oldest)` says whether the oldest entry must stay: then the
    // ring grows if it may, else the oldest goes.
    template <class Needed>
    T& push(const T& v, Needed&& needed) {
        if (next_ - first_ == items_.size()) {
            if (items_.size() < limit_ && needed(items_[first_ & mask()])) grow();
            else ++first_;
        }
        T& slot = items_[next_ & mask()];
        slot = v;
        ++next_;
        return slot;
    }
    T& push(const T& v) {
        return push(v, [](const T&) { return false; });
    }

    // Entries first() .. next()-1 are held.
    std::uint64_t first() const { return first_; }
    std::uint64_t next() const { return next_; }
    std::size_t size() const { return static_cast<std::size_t>(next_ - first_); }
    bool empty() const { return next_ == first_; }
    // Entry number n, for first() <= n < next().
    const T& at(std::uint64_t n) const { return items_[n & mask()]; }
    T& at(std::uint64_t n) { return items_[n & mask()]; }
    const T& back() const { return at(next_ - 1); }
    T& back() { return at(next_ - 1); }
    std::size_t capacity() const { return items_.size(); }
    std::size_t bytes() const { return items_.capacity() * sizeof(T); }

    // The number of the first held entry for which `before(entry)` is false, for entries
    // ordered so that `before` holds for a first stretch of them (a binary search).
    template <class Before>
    std::uint64_t partition(Before&& before) const {
        std::uint64_t lo = first_, hi = next_;
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (before(at(mid))) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }

private:
    std::size_t mask() const { return items_.size() - 1; }
    void grow() {
        std::vector<T> bigger(items_.size() * 2);
        for (std::uint64_t n = first_; n < next_; ++n) bigger[n & (bigger.size() - 1)] = at(n);
        items_.swap(bigger);
    }

    std::vector<T> items_;
    std::size_t limit_ = 0;
    std::uint64_t first_ = 0, next_ = 0;
};

}  // namespace sim
