#pragma once
// Waits in buckets by the span of time their end falls in, each bucket in the order the waits
// began: a pass takes what is due, in that order, without sorting the whole queue. Waits that
// begin together mostly end together, so most go into the bucket the last one went into.
//
// Key: a trivially copyable struct whose first members are `double wake` (when the wait ends)
// and `std::uint64_t seq` (its number: later waits take higher numbers).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/core/trivial_vector.h"

namespace host {

template <class Key>
class WaitQueue {
public:
    explicit WaitQueue(double bucketSeconds) : perSecond_(1.0 / bucketSeconds) {}
    WaitQueue(const WaitQueue&) = delete;
    WaitQueue& operator=(const WaitQueue&) = delete;

    bool empty() const { return buckets_.empty(); }

    // A new key for a wait that ends at `wake`, numbered `seq` (above every number added
    // before); the caller writes the rest of it.
    [[gnu::always_inline]] Key& add(double wake, std::uint64_t seq) {
        Bucket* b = last_;
        if (!(wake >= b->low && wake <= b->high)) b = &bucketFor(wake);
        // Written in place: a key built apart and copied in would be read back as wider loads
        // than the stores that built it, which waits for them.
        Key& k = b->keys.append();
        k.wake = wake;
        k.seq = seq;
        return k;
    }

    // Moves into `out` (emptied first) the keys due at `now` that are numbered up to
    // `lastSeq`, in the order of their numbers.
    void takeDue(double now, std::uint64_t lastSeq, TrivialVector<Key>& out) {
        out.clear();
        const std::int64_t lastDue = bucketOf(now);
        const auto due = [&](const Key& k) { return k.wake <= now && k.seq <= lastSeq; };
        int parts = 0;  // buckets that gave keys
        for (auto it = buckets_.begin(); it != buckets_.end() && it->first <= lastDue;) {
            Bucket& b = it->second;
            TrivialVector<Key>& keys = b.keys;
            const bool all = b.high <= now && keys.back().seq <= lastSeq;
            if (!all && (b.low > now || keys.front().seq > lastSeq)) {
                ++it;  // nothing in it is due yet
                continue;
            }
            ++parts;
            if (all && out.empty()) {
                out.swap(keys);  // usually the whole pass: no copy
            } else if (all) {
                out.append(keys.begin(), keys.end());
                keys.clear();
            } else {
                std::size_t keep = 0;
                double low = now;
                for (const Key& k : keys) {
                    if (due(k)) {
                        out.push_back(k);
                    } else {
                        low = keep == 0 ? k.wake : std::min(low, k.wake);
                        keys[keep++] = k;
                    }
                }
                keys.truncate(keep);
                b.low = low;
            }
            if (!keys.empty()) {
                ++it;
                continue;
            }
            if (last_ == &b) last_ = &none_;
            if (keys.capacity() > 0) spare_.push_back(std::move(keys));
            it = buckets_.erase(it);
        }
        // Each bucket is in order by itself; keys from two may interleave.
        const auto bySeq = [](const Key& a, const Key& b) { return a.seq < b.seq; };
        if (parts > 1 && !std::is_sorted(out.begin(), out.end(), bySeq)) std::sort(out.begin(), out.end(), bySeq);
    }

    // Gives the storage of a batch that takeDue filled back for later buckets.
    void recycle(TrivialVector<Key>& batch) {
        if (batch.capacity() == 0) return;
        batch.clear();
        spare_.push_back(std::move(batch));
    }

private:
    struct Bucket {
        TrivialVector<Key> keys;
        double low, high;  // bounds of the wakes in it (the earliest and latest put in it)
    };

    std::int64_t bucketOf(double wake) const {
        // Any rising function of the time would do (the keys in a bucket are compared one by
        // one); a product is cheaper than a quotient.
        const double b = std::floor(wake * perSecond_);
        if (!(b < 4e18)) return INT64_MAX;  // far future or not a number: never reached
        if (b < -4e18) return -INT64_MAX;
        return static_cast<std::int64_t>(b);
    }

    [[gnu::noinline]] Bucket& bucketFor(double wake) {
        auto [it, made] = buckets_.try_emplace(bucketOf(wake));
        Bucket& b = it->second;
        if (made) {
            if (!spare_.empty()) {
                b.keys.swap(spare_.back());
                spare_.pop_back();
            }
            b.low = b.high = wake;
        } else {
            b.low = std::min(b.low, wake);
            b.high = std::max(b.high, wake);
        }
        last_ = &b;
        return b;
    }

    double perSecond_;
    std::map<std::int64_t, Bucket> buckets_;
    // Emptied buckets' storage, for reuse.
    std::vector<TrivialVector<Key>> spare_;
    // The bucket the last wait went into; none is an empty range that no wake falls in.
    Bucket none_{{}, 1, 0};
    Bucket* last_ = &none_;
};

}  // namespace host
