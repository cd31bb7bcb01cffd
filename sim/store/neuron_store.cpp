/*
 * Hands out neuron ids, the last one given back before a new one, and clears a chunk's plain mark
 * on writes that may end it; nothing here sets the mark again.
 */
#include "sim/store/neuron_store.h"

#include <bit>

namespace sim {

std::uint32_t NeuronStore::add(NeironScript* record) {
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = used_++;
        // New ids grow by one, so one more chunk is enough: id 1024 is the first to need chunk 1.
        if (id / kChunk >= chunks_.size()) {
            owned_.emplace_back(1);
            chunks_.push_back(owned_.back().get());
        }
    }
    Chunk& c = chunkOf(id);
    c.record[id % kChunk] = record;
    c.plain = false;  // what the new record is written next is not seen by the mark
    return id;
}

void NeuronStore::remove(std::uint32_t id) {
    Chunk& c = chunkOf(id);
    const std::uint32_t i = id % kChunk;
    c.sum[i] = {};
    c.test[i] = {};
    c.bonus[i] = {};
    c.firing[i] = {};
    c.record[i] = nullptr;
    c.plain = false;
    free_.push_back(id);
}

void NeuronStore::setType(std::uint32_t id, std::int32_t type) {
    test(id).type = type;
    if (type != 0) chunkOf(id).plain = false;
}

void NeuronStore::setBonusThreshold(std::uint32_t id, float v) {
    bonus(id).bonusThreshold = v;
    // Tested by bits, as plain() does: -0 equals 0 as a float, yet clears the mark.
    if (std::bit_cast<std::uint32_t>(v) != 0) chunkOf(id).plain = false;
}

void NeuronStore::setDempferBonusThreshold(std::uint32_t id, float v) {
    bonus(id).DempferBonusThreshold = v;
    // As in plain(), a NaN is not below zero and leaves the mark.
    if (v < 0) chunkOf(id).plain = false;
}

}  // namespace sim
