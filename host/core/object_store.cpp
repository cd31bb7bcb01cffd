#include "host/core/object_store.h"

#include <cassert>
#include <cstring>

namespace host {

namespace {
// Exact, bit for bit: a -0.0 written must read back as -0.0, so it is no default.
bool isDefaultPose(const LocalPose& p) {
    static constexpr LocalPose kDefault;
    static_assert(sizeof(LocalPose) == 10 * sizeof(float), "compared as bytes: no padding");
    return std::memcmp(&p, &kDefault, sizeof p) == 0;
}
}  // namespace

Object& ObjectStore::allocate(std::uint32_t name) {
    std::uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = used_++;
        if (idx / kChunk >= chunks_.size()) chunks_.emplace_back(kChunk);
    }
    // A free slot holds a default object already (made so with its chunk, or by reclaim),
    // but for the id of its last object.
    Object& o = slot(idx);
    assert(!o.inUse_ && o.components().empty() && o.childCount() == 0);
    std::uint32_t gen = (o.id_.tag + 1) & 0xFFFFFF;
    if (gen == 0) gen = 1;
    o.worldNumber_ = worldNumber_;
    o.id_ = ObjectId{idx, gen | (static_cast<std::uint32_t>(worldNumber_) << 24)};
    o.serial_ = nextSerial_++;
    o.inUse_ = true;
    o.name_ = name;
    ++live_;
    return o;
}

void ObjectStore::markDead(Object& o) {
    o.dead_ = true;
    ++deaths_;
    dead_.push_back(o.id_.index);
    --live_;
}

void ObjectStore::reclaim() {
    for (const std::uint32_t idx : dead_) {
        Object& o = slot(idx);
        if (o.poseAt_ != Object::kDefaultPose) freePoses_.push_back(o.poseAt_);
        const ObjectId last = o.id_;  // the next object here takes the next generation
        o = Object{};
        o.id_ = last;
        free_.push_back(idx);
    }
    dead_.clear();
}

std::uint32_t ObjectStore::storePose(std::uint32_t at, const LocalPose& pose) {
    if (isDefaultPose(pose)) {
        if (at != Object::kDefaultPose) freePoses_.push_back(at);
        return Object::kDefaultPose;
    }
    if (at == Object::kDefaultPose) {
        if (freePoses_.empty()) {
            poses_.push_back(pose);
            return static_cast<std::uint32_t>(poses_.size() - 1);
        }
        at = freePoses_.back();
        freePoses_.pop_back();
    }
    poses_[at] = pose;
    return at;
}

}  // namespace host
