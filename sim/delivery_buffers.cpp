/*
 * Sorts sum deliveries by owning part and adds them into the store. Each round begins with begin,
 * which fixes the part count and the chunk owners and empties the buffers; add then fills them,
 * and apply must wait until all gathering is done. An owner's buffers name targets in its own
 * chunks only, so two owners never write the same sum.
 */
#include "sim/delivery_buffers.h"

#include <cassert>

#include "host/core/worker_pool.h"

namespace sim {

void DeliveryBuffers::begin(const NeuronStore& store, unsigned parts) {
    assert(parts >= 1 && parts <= 256 && "an owner is one byte");
    const std::uint32_t chunks = store.chunkCount();
    if (parts != parts_ || ownerOf_.size() != chunks) {
        parts_ = parts;
        ownerOf_.resize(chunks);
        for (unsigned o = 0; o < parts; ++o) {
            const host::WorkerPool::Range r = host::WorkerPool::slice(chunks, o, parts);
            for (std::uint32_t c = r.begin; c < r.end; ++c) ownerOf_[c] = static_cast<std::uint8_t>(o);
        }
        // Grows but never shrinks: after a round of 4 parts made 16 buffers, a round of 2 uses the
        // first 4 and leaves the rest allocated.
        if (buffers_.size() < std::size_t{parts} * parts) buffers_.resize(std::size_t{parts} * parts);
    }
    for (std::size_t b = 0; b < std::size_t{parts} * parts; ++b) buffers_[b].clear();
}

void DeliveryBuffers::apply(unsigned owner, NeuronStore& store) const {
    NeuronStore::Chunk* const* chunks = store.chunks();
    for (unsigned p = 0; p < parts_; ++p) {
        // With 4 parts, owner 1 reads buffers 1, 5, 9 and 13, in that order.
        const host::TrivialVector<Delivery>& b = buffers_[p * parts_ + owner];
        const std::size_t n = b.size();
        for (std::size_t k = 0; k < n; ++k) {
            // The sums lie anywhere in the owner's chunks: asked for a few deliveries ahead.
            if (k + 8 < n) {
                const std::uint32_t a = b[k + 8].target;
                __builtin_prefetch(&chunks[a / NeuronStore::kChunk]->sum[a % NeuronStore::kChunk], 1);
            }
            const Delivery& d = b[k];
            NeuronStore::addSummator(chunks[d.target / NeuronStore::kChunk]->sum[d.target % NeuronStore::kChunk], d.Summ);
        }
    }
}

}  // namespace sim
