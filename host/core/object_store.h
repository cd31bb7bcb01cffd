#pragma once
// The scene objects of one world: slots in chunks that never move, handed out and taken back,
// the ids that name them (a slot and a generation), and the local poses that are not the
// default.
#include <cstdint>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/core/object.h"

namespace host {

class ObjectStore {
public:
    static constexpr std::uint32_t kChunk = 4096;

    explicit ObjectStore(std::uint8_t worldNumber) : worldNumber_(worldNumber) {}
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // A new object named by `name` (a number of the world's names), in a free slot.
    Object& allocate(std::uint32_t name);
    // Marks o dead: it is no longer found, and its slot comes back at reclaim().
    void markDead(Object& o);
    // Gives the slots of the objects marked dead back.
    void reclaim();

    // The live object with this id, or nullptr. Templates count as live.
    Object* resolve(ObjectId id) const {
        if (id.index >= used_) return nullptr;
        Object* o = &slot(id.index);
        // A slot keeps the id of its last object (see reclaim); a new object there numbers it anew.
        return (o->id_ == id && o->inUse_ && !o->dead_) ? o : nullptr;
    }
    // The live object in a slot, or nullptr.
    Object* at(std::uint32_t index) const {
        if (index >= used_) return nullptr;
        Object* o = &slot(index);
        return (o->inUse_ && !o->dead_) ? o : nullptr;
    }
    // Asks for the memory of the object with this id (a hint; any id will do). Inlined, as
    // every hint must be: a call whose only effect is a hint is dropped as doing nothing.
    [[gnu::always_inline]] void prefetch(ObjectId id) const {
        if (id.index < used_) __builtin_prefetch(&slot(id.index));
    }
    // The object in a slot, live or not (index below slots()).
    Object& slot(std::uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    std::size_t count() const { return live_; }
    // Slots ever used: at(i) for i below this visits every live object.
    std::uint32_t slots() const { return used_; }
    // Objects marked dead so far.
    std::uint64_t deaths() const { return deaths_; }
    void countDeath() { ++deaths_; }

    // Local poses other than the default, by place (see Object::poseAt_).
    const LocalPose& pose(std::uint32_t at) const { return poses_[at]; }
    // Where `pose` is kept now (kDefaultPose for the default), given where it was.
    std::uint32_t storePose(std::uint32_t at, const LocalPose& pose);

private:
    std::uint8_t worldNumber_;
    std::vector<BulkArray<Object>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
    std::size_t live_ = 0;
    std::uint64_t deaths_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::vector<std::uint32_t> dead_;
    std::vector<LocalPose> poses_;
    std::vector<std::uint32_t> freePoses_;
};

}  // namespace host
