#include "sim/store/synapse_store.h"

namespace sim {

void SynapseStore::grow(std::uint32_t ids) {
    while (static_cast<std::size_t>(ids) > chunks_.size() * kChunk) chunks_.emplace_back(1);
}

std::uint32_t SynapseStore::add() {
    if (!free_.empty()) {
        const std::uint32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    grow(used_ + 1);
    return used_++;
}

std::uint32_t SynapseStore::addRun(std::uint32_t n) {
    const std::uint32_t first = used_;
    grow(used_ + n);
    used_ += n;
    return first;
}

void SynapseStore::remove(std::uint32_t id) {
    SynapseEnds& e = ends(id);
    points.release(e.point[0]);
    points.release(e.point[1]);
    e = {};
    row(id) = {};
    otherWidths_.erase(id);
    otherTypes_.erase(id);
    written_.erase(id);
    free_.push_back(id);
}

float SynapseStore::otherWidth(std::uint32_t id) const {
    const auto it = otherWidths_.find(id);
    return it == otherWidths_.end() ? 0.6f : it->second;
}

std::int32_t SynapseStore::otherType(std::uint32_t id) const {
    const auto it = otherTypes_.find(id);
    return it == otherTypes_.end() ? 0 : it->second;
}

}  // namespace sim
