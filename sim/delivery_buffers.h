#pragma once
// Sum deliveries gathered on several parts and applied on several parts, with each target's
// deliveries applied in the order one thread would apply them: part p gathers the deliveries
// of a stretch of work that comes after part p - 1's, into one buffer per owning part (a range
// of the store's chunks); the owner then applies its buffers part after part. So every target
// gets the same clamped sums, bit for bit, as from one pass in order. The buffers are kept and
// only grow.
#include <cstdint>
#include <vector>

#include "host/core/trivial_vector.h"
#include "sim/store/neuron_store.h"

namespace sim {

class DeliveryBuffers {
public:
    struct Delivery {
        std::uint32_t target;
        float Summ;
    };

    // Ready for `parts` parts over the chunks of `store` (as the store is now), every buffer
    // empty.
    void begin(const NeuronStore& store, unsigned parts);
    unsigned parts() const { return parts_; }

    // On part `part`: a delivery of Summ to the neuron with store id `target`.
    void add(unsigned part, std::uint32_t target, float Summ) {
        buffers_[part * parts_ + ownerOf_[target / NeuronStore::kChunk]].push_back({target, Summ});
    }
    // On part `owner`: applies what every part gathered for its chunks, part 0's first.
    void apply(unsigned owner, NeuronStore& store) const;

private:
    unsigned parts_ = 0;
    std::vector<std::uint8_t> ownerOf_;  // by chunk
    // [gathering part * parts_ + owner]
    std::vector<host::TrivialVector<Delivery>> buffers_;
};

}  // namespace sim
