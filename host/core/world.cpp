#include "host/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "host/gui/gui.h"
#include "host/platform/log.h"

namespace host {

// ---- world numbers and tags

World* detail::worlds[256] = {};

namespace {
std::mutex gTagMutex;
std::vector<std::string>& tagNames() {
    static std::vector<std::string> names{"Untagged"};
    return names;
}
std::unordered_map<std::string, std::uint16_t>& tagIds() {
    static std::unordered_map<std::string, std::uint16_t> ids{{"Untagged", 0}};
    return ids;
}
std::uint32_t gTypeCounter = 0;
}  // namespace

std::uint32_t nextTypeId() { return gTypeCounter++; }

void detail::denseCellMissing() {
    std::fprintf(stderr, "a record with a dense cell was made outside its pool\n");
    std::abort();
}

Object* resolveObject(ObjectId id) {
    if (!id.valid()) return nullptr;
    World* w = detail::worlds[id.tag >> 24];
    return w ? w->resolve(id) : nullptr;
}

std::uint16_t World::internTag(std::string_view tag) {
    std::lock_guard lock(gTagMutex);
    auto& ids = tagIds();
    auto it = ids.find(std::string(tag));
    if (it != ids.end()) return it->second;
    auto id = static_cast<std::uint16_t>(tagNames().size());
    tagNames().emplace_back(tag);
    ids.emplace(std::string(tag), id);
    return id;
}

const std::string& World::tagName(std::uint16_t id) { return tagNames()[id]; }

// ---- construction

World::World(std::uint64_t seed) : random_(seed) {
    for (int i = 1; i < 256; ++i)
        if (!detail::worlds[i]) {
            detail::worlds[i] = this;
            number_ = static_cast<std::uint8_t>(i);
            break;
        }
    // Objects and components find their world by its number.
    if (number_ == 0) throw std::runtime_error("more than 255 worlds alive at once");
    internName("");  // number 0, the name of an object not yet named
}

World::~World() {
    // Routines first: their frames may hold references into components.
    for (auto& r : routines_)
        if (r.used && r.handle) r.handle.destroy();
    routines_.clear();
    systems_.clear();
    services_.clear();
    pools_.clear();
    objectChunks_.clear();
    if (detail::worlds[number_] == this) detail::worlds[number_] = nullptr;
}

// ---- objects

static constexpr std::uint32_t kObjChunk = World::kObjectChunk;

Object* World::objectAt(std::uint32_t index) const {
    if (index >= usedObjects_) return nullptr;
    Object* o = &objectChunks_[index / kObjChunk][index % kObjChunk];
    return (o->inUse_ && !o->dead_) ? o : nullptr;
}

Object* World::resolve(ObjectId id) const {
    if (id.index >= usedObjects_) return nullptr;
    Object* o = &objectChunks_[id.index / kObjChunk][id.index % kObjChunk];
    // A slot keeps the id of its last object (see reclaim); a new object there numbers it anew.
    return (o->id_ == id && o->inUse_ && !o->dead_) ? o : nullptr;
}

Object& World::allocObject(std::uint32_t name) {
    std::uint32_t idx;
    if (!freeObjects_.empty()) {
        idx = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        idx = usedObjects_++;
        if (idx / kObjChunk >= objectChunks_.size()) objectChunks_.emplace_back(kObjChunk);
    }
    Object& o = objectChunks_[idx / kObjChunk][idx % kObjChunk];
    std::uint32_t gen = (o.id_.tag + 1) & 0xFFFFFF;
    if (gen == 0) gen = 1;
    o = Object{};
    o.worldNumber_ = number_;
    o.id_ = ObjectId{idx, gen | (static_cast<std::uint32_t>(number_) << 24)};
    o.serial_ = nextSerial_++;
    o.inUse_ = true;
    o.name_ = name;
    ++liveObjects_;
    return o;
}

std::uint32_t World::internName(std::string name) {
    const auto [it, fresh] = nameIds_.try_emplace(std::move(name), static_cast<std::uint32_t>(nameText_.size()));
    if (fresh) nameText_.push_back(&it->first);  // a map's keys stay where they are
    return it->second;
}

Object& World::createObject(std::string name, Object* parent) {
    Object& o = allocObject(internName(std::move(name)));
    if (parent) {
        o.parent_ = parent->id_.index;
        parent->children_.push_back(o.id_.index);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        o.template_ = parent->template_;
    }
    if (!o.template_) {
        indexAdd(byName_, o.name(), o, true);
        indexAdd(byTag_, tagName(o.tag_), o, false);
    }
    return o;
}

Object& World::createTemplate(std::string name) {
    Object& o = allocObject(internName(std::move(name)));
    o.templateRoot_ = true;
    o.template_ = true;
    return o;
}

void World::indexAdd(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o, bool name) {
    if (name) o.inNames_ = true;
    else o.inTags_ = true;
    if (!name && o.tag_ == 0) {
        ++untagged_;
        return;
    }
    Index& e = idx[key];
    if (name) e.name = o.name_;
    else e.tag = o.tag_;
    e.items.push_back(o.id_.index);
    ++e.live;
}

void World::indexRemove(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o,
                        bool name) {
    bool wasIn = name ? o.inNames_ : o.inTags_;
    if (!wasIn) return;
    if (name) o.inNames_ = false;
    else o.inTags_ = false;
    if (!name && key == tagName(0)) {
        --untagged_;
        return;
    }
    auto it = idx.find(key);
    if (it == idx.end()) return;
    Index& e = it->second;
    --e.live;
    if (e.items.size() > 2 * e.live + 16) compact(e, name);
}

Object* World::listed(const Index& e, std::uint32_t slot, bool name) const {
    Object* o = objectAt(slot);
    if (!o) return nullptr;
    return (name ? o->inNames_ && o->name_ == e.name : o->inTags_ && o->tag_ == e.tag) ? o : nullptr;
}

void World::compact(Index& e, bool name) const {
    std::erase_if(e.items, [&](std::uint32_t slot) { return !listed(e, slot, name); });
    std::sort(e.items.begin(), e.items.end());
    e.items.erase(std::unique(e.items.begin(), e.items.end()), e.items.end());
    if (e.items.capacity() > 2 * e.items.size() + 16) e.items.shrink_to_fit();
}

void World::nameChanged(Object& o, std::uint32_t old) {
    if (o.template_ || o.dead_) return;
    indexRemove(byName_, nameText(old), o, true);
    indexAdd(byName_, o.name(), o, true);
}

void World::tagChanged(Object& o, std::uint16_t old) {
    if (o.template_ || o.dead_) return;
    indexRemove(byTag_, tagName(old), o, false);
    indexAdd(byTag_, tagName(o.tag_), o, false);
}

void World::movedHook(Object& o) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onMoved(o);
}

void World::activeHook(Object& o) {
    // Objects that leave or join the template side leave or join the indexes.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onActiveChanged(o);
    for (Component* c : o.components_)
        if (!c->dead_ && !c->awoken_ && !o.template_ && o.activeInHierarchy_) {
            c->awoken_ = true;
            if (batchDepth_ > 0) pendingAwake_.push_back(c);
            else c->awake();
            pendingStart_.push_back(c);
        }
}

void World::componentAdded(Component& c) {
    Object& o = *c.object_;
    if (o.template_ || !o.activeInHierarchy_) return;  // awakes when its object becomes active
    c.awoken_ = true;
    if (batchDepth_ > 0) pendingAwake_.push_back(&c);
    else c.awake();
    pendingStart_.push_back(&c);
}

void World::flushAwake() {
    // Awake hooks may create more objects; run until none is left.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (!c->dead_) c->awake();
    }
    pendingAwake_.clear();
    releaseSpare(pendingAwake_);
}

void World::releaseSpare(std::vector<Component*>& list) {
    // A big net made at once leaves these lists long; what they keep for the next one is
    // bounded (a net of a million synapses would keep 8 MB).
    constexpr std::size_t kKeep = 4096;
    if (list.capacity() > kKeep && list.size() < list.capacity() / 4) {
        std::vector<Component*> smaller;
        smaller.reserve(std::max(list.size(), kKeep));
        smaller.assign(list.begin(), list.end());
        list.swap(smaller);
    }
}

PoolBase& World::poolLike(const Component& c) {
    // A component of another world may be of a type this world has not made yet.
    if (c.typeId_ >= pools_.size()) pools_.resize(c.typeId_ + 1);
    if (!pools_[c.typeId_]) {
        pools_[c.typeId_] = c.world().pools_[c.typeId_]->emptyLike();
        poolOrder_.push_back(pools_[c.typeId_].get());
    }
    return *pools_[c.typeId_];
}

void World::copyTree(const Object& src, Object* parent, std::vector<std::pair<ObjectId, ObjectId>>& map,
                     std::vector<Component*>& made) {
    // A name of this world is interned here already.
    Object& o = allocObject(src.w() == this ? src.name_ : internName(src.name()));
    o.tag_ = src.tag_;
    o.layer_ = src.layer_;
    o.active_ = src.active_;
    o.storePose(src.localPose());  // read from the source's own world
    if (parent) {
        o.parent_ = parent->id_.index;
        parent->children_.push_back(o.id_.index);
    }
    map.emplace_back(src.id_, o.id_);
    for (Component* c : src.components_) {
        if (c->dead_) continue;
        Component* copy = poolLike(*c).clone(*c);
        copy->object_ = &o;
        copy->worldNumber_ = number_;
        copy->typeId_ = c->typeId_;
        copy->routineHead_ = -1;
        copy->awoken_ = copy->started_ = copy->dead_ = false;
        o.components_.push_back(copy);
        made.push_back(copy);
    }
    // Children by index in the source's own world; its child list is stable during the copy.
    std::vector<std::uint32_t> kids = src.children_.copy();
    World& from = *src.w();
    for (auto idx : kids)
        if (Object* ch = from.objectAt(idx)) copyTree(*ch, &o, map, made);
}

Object& World::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    std::vector<std::pair<ObjectId, ObjectId>> map;
    std::vector<Component*> made;
    copyTree(original, nullptr, map, made);
    Object& root = *resolve(map.front().second);
    std::sort(map.begin(), map.end(), [](auto& a, auto& b) { return a.first.index < b.first.index; });
    struct Remap : RefVisitor {
        std::vector<std::pair<ObjectId, ObjectId>>* map;
        void visit(ObjectId& id) override {
            auto it = std::lower_bound(map->begin(), map->end(), id.index,
                                       [](auto& e, std::uint32_t i) { return e.first.index < i; });
            if (it != map->end() && it->first == id) id = it->second;
        }
    } remap;
    remap.map = &map;
    for (Component* c : made) c->visitRefs(remap);

    // A new object's first placement moves nothing that was there before it (its parent's
    // transform stays), so it is no change the placement watcher hears of.
    LocalPose pose = root.localPose();
    pose.position = position;
    pose.rotation = rotation;
    if (parent) {
        root.parent_ = parent->id_.index;
        parent->children_.push_back(root.id_.index);
        pose.position = parent->inverseTransformPoint(position);
        pose.rotation = inverse(parent->rotation()) * rotation;
    }
    root.storePose(pose);
    ++batchDepth_;
    // Index and activate the whole copy, then run creation hooks once all fields are in place.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        Object* p = o->parent();
        o->activeInHierarchy_ = o->active_ && (p ? p->activeInHierarchy_ : true);
        o->template_ = p ? p->template_ : false;
        if (!o->template_) {
            indexAdd(byName_, o->name(), *o, true);
            indexAdd(byTag_, tagName(o->tag_), *o, false);
        }
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onActiveChanged(*o);
        for (auto idx : o->children_)
            if (Object* c = objectAt(idx)) stack.push_back(c);
    }
    for (Component* c : made) componentAdded(*c);
    --batchDepth_;
    if (batchDepth_ == 0) flushAwake();
    root.notifyMoved();
    return root;
}

Object& World::instantiate(const Object& original) {
    return instantiate(original, original.position(), original.rotation());
}

bool World::followedWithin(const Object& o) const {
    if (o.followed_) return true;
    for (auto idx : o.children_)
        if (const Object* c = objectAt(idx); c && followedWithin(*c)) return true;
    return false;
}

void World::killTree(Object& o) {
    dying(o);
    if (o.dead_) return;
    for (auto idx : o.children_)
        if (Object* c = objectAt(idx)) killTree(*c);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onDestroyed(o);
    if (!o.template_) {
        indexRemove(byName_, o.name(), o, true);
        indexRemove(byTag_, tagName(o.tag_), o, false);
    }
    for (Component* c : o.components_)
        if (!c->dead_) {
            stopAllRoutines(*c);
            c->dead_ = true;
            if (c->awoken_) c->onDestroy();
            deadComponents_.push_back(c);
        }
    o.dead_ = true;
    ++deaths_;
    deadObjects_.push_back(o.id_.index);
    --liveObjects_;
}

void World::destroy(Object& obj) {
    if (obj.dead_) return;
    if (Object* p = obj.parent()) p->children_.remove(obj.id_.index);
    killTree(obj);
}

void World::destroyComponentNow(Component& c) {
    if (c.dead_) return;
    stopAllRoutines(c);
    c.dead_ = true;
    ++deaths_;
    if (c.awoken_) c.onDestroy();
    auto& v = c.object_->components_;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    deadComponents_.push_back(&c);
}

void World::reclaim() {
    if (routineDepth_ > 0) return;
    // Pending starts of dead components go first: releasing a component ends its lifetime.
    if (!deadComponents_.empty()) pendingStart_.removeIf([](Component* c) { return c->dead_; });
    for (Component* c : deadComponents_) pools_[c->typeId_]->release(c);
    deadComponents_.clear();
    for (auto idx : deadObjects_) {
        Object& o = objectChunks_[idx / kObjChunk][idx % kObjChunk];
        if (o.poseAt_ != Object::kDefaultPose) freePoses_.push_back(o.poseAt_);
        const ObjectId last = o.id_;  // the next object here takes the next generation
        o = Object{};
        o.id_ = last;
        freeObjects_.push_back(idx);
    }
    deadObjects_.clear();
}

void World::dontDestroyOnLoad(Object& obj) {
    Object* root = &obj;
    while (Object* p = root->parent()) root = p;
    root->persistent_ = true;
}

// ---- searches

Object* World::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    Object* best = nullptr;
    for (auto idx : it->second.items) {
        Object* o = listed(it->second, idx, true);
        if (o && (!best || o->serial_ < best->serial_)) best = o;
    }
    return best;
}

std::vector<Object*> World::tagged(std::string_view tag) const {
    std::vector<Object*> out;
    if (tag == tagName(0)) {
        out.reserve(untagged_);
        for (std::uint32_t i = 0; i < usedObjects_; ++i)
            if (Object* o = objectAt(i); o && o->inTags_ && o->tag_ == 0) out.push_back(o);
        return out;
    }
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    out.reserve(it->second.live);
    for (auto idx : it->second.items)
        if (Object* o = listed(it->second, idx, false)) out.push_back(o);
    // A slot listed twice (left and came back) is found twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* best = nullptr;
    for (Object* o : tagged(tag))
        if (!best || o->serial_ < best->serial_) best = o;
    return best;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out = tagged(tag);
    std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    return out;
}

std::size_t World::countWithTag(std::string_view tag) const {
    if (tag == tagName(0)) return untagged_;
    auto it = byTag_.find(std::string(tag));
    return it == byTag_.end() ? 0 : it->second.live;
}

void World::removeSystem(System* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---- clocks

void World::runStarts() {
    // A start step may make new components; they start in this same pass.
    if (pendingStart_.empty()) return;
    pendingStart_.forEach([](Component* c) {
        if (c->dead_ || c->started_) return;
        if (!c->object_->activeInHierarchy_ || c->object_->template_ || !c->enabled) return;
        c->started_ = true;
        c->start();
    });
    pendingStart_.removeIf([](Component* c) { return c->dead_ || c->started_; });
}

void World::advance(double frameSeconds) {
    ++frame_;
    frameSeq_ = seq_;
    double dt = std::clamp(frameSeconds, 0.0, kMaxCatchUp);
    deltaTime_ = dt;
    time_ += dt;

    changeScene();
    runStarts();

    inFixed_ = true;
    while (fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        ++steps_;
        for (std::size_t i = 0; i < poolOrder_.size(); ++i)
            if (poolOrder_[i]->hasFixed()) poolOrder_[i]->sweepFixed();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFixedStep();
    }
    inFixed_ = false;

    // By index: a system may make another (input asks for physics), which joins the list.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate();
    for (std::size_t i = 0; i < poolOrder_.size(); ++i)
        if (poolOrder_[i]->hasUpdate()) poolOrder_[i]->sweepUpdate();

    runRoutines();
    runTimedCalls();

    if (gui_) {
        gui_->beginPass();
        for (bool last : {false, true})
            for (std::size_t i = 0; i < poolOrder_.size(); ++i)
                if (poolOrder_[i]->hasGui() && poolOrder_[i]->guiLast() == last) poolOrder_[i]->sweepGui();
        gui_->endPass();
    }

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame();
    reclaim();
}

// ---- routines

// Wait durations are 32-bit floats: 0.1f is a little above 0.1, and frame times add up in
// doubles, so a wait ends when the clock is within this much of its end.
constexpr double kWaitSlack = 1e-6;

namespace {
// Writes the line of a routine ended by the exception being handled now.
void logRoutineException() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        log::error("routine stopped by an exception");
    }
}
}  // namespace

void Routine::promise_type::unhandled_exception() { logRoutineException(); }

#if defined(__SANITIZE_ADDRESS__)
#define NG_PLAIN_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NG_PLAIN_FRAMES 1
#endif
#endif

namespace {
// Free lists of routine frames in 64-byte size classes up to 2 KiB.
constexpr std::size_t kFrameClass = 64, kFrameClasses = 32;
struct FrameLists {
    void* head[kFrameClasses] = {};
    ~FrameLists() {
        for (std::size_t c = 0; c < kFrameClasses; ++c)
            while (void* h = head[c]) {
                head[c] = *static_cast<void**>(h);
                bulkFree(h, c * kFrameClass, kFrameClass);
            }
    }
};
thread_local FrameLists tFrames;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#ifndef NG_PLAIN_FRAMES
    const std::size_t c = (size + kFrameClass - 1) / kFrameClass;
    if (c < kFrameClasses) {
        void*& h = tFrames.head[c];
        if (h) {
            void* p = h;
            h = *static_cast<void**>(p);
            return p;
        }
        return bulkAllocate(c * kFrameClass, kFrameClass);
    }
#endif
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
#ifndef NG_PLAIN_FRAMES
    const std::size_t c = (size + kFrameClass - 1) / kFrameClass;
    if (c < kFrameClasses) {
        *static_cast<void**>(p) = tFrames.head[c];
        tFrames.head[c] = p;
        return;
    }
#endif
    ::operator delete(p, size);
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.world->scheduleWait(p.record, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.world->scheduleNextFrame(p.record);
}

inline void World::releaseRoutine(RoutineRec& rec, std::uint32_t r) {
    if (rec.prev >= 0) routines_[static_cast<std::size_t>(rec.prev)].next = rec.next;
    else rec.owner->routineHead_ = rec.next;
    if (rec.next >= 0) routines_[static_cast<std::size_t>(rec.next)].prev = rec.prev;
    rec.seq = 0;
    rec.used = false;
    rec.dead = false;
    freeRoutines_.push_back(r);
    --liveRoutines_;
    if (rec.handle) rec.handle.destroy();
}

inline void World::resumeRoutine(std::uint32_t r) {
    ++routineDepth_;
    RoutineRec* rec = &routines_[r];
    rec->running = true;
    bool done = true;
    if (const Routine::Handle h = rec->handle) {
        h.resume();
        done = h.done();
        rec = &routines_[r];  // the vector may have grown
    } else {
        // A routine in pieces: its next piece, then the wait it asks for.
        Step next;
        try {
            next = (rec->owner->*rec->entry->step)(rec->piece++);
        } catch (...) {
            logRoutineException();
        }
        rec = &routines_[r];
        rec->reads = next.reads;
        if (!next.done && !rec->dead) {
            if (rec->piece != 0) {
                addWait(*rec, r, next.wait);
                done = false;
            } else {
                log::error("routine \"" + std::string(rec->name()) + "\" has more pieces than a routine may have");
            }
        }
    }
    --routineDepth_;
    rec->running = false;
    if (done || rec->dead) releaseRoutine(*rec, r);
}

void World::startRoutine(Component& owner, std::string_view name, const MsgArg& arg) {
    if (owner.dead_) return;
    for (const MessageEntry& e : owner.messageTable())
        if (e.name == name && e.isRoutine) return startRoutine(owner, e, arg);
    log::error("no routine \"" + std::string(name) + "\" on \"" + owner.object_->name() + "\"");
}

namespace {
// Component::ownState_ bits.
constexpr std::uint8_t kOwnUsed = 1, kOwnRunning = 2, kOwnDead = 4;
}  // namespace

void World::startRoutine(Component& owner, const MessageEntry& e, const MsgArg& arg) {
    if (owner.dead_) return;
    if (startsOwn(owner, e)) return startOwnRoutine(owner, e);
    Routine r;
    if (!e.step && !e.call(&owner, arg, &r)) {
        log::error("routine \"" + std::string(e.name) + "\" on \"" + owner.object_->name() +
                   "\": the argument does not fit");
        return;
    }
    std::uint32_t idx;
    if (!freeRoutines_.empty()) {
        idx = freeRoutines_.back();
        freeRoutines_.pop_back();
        // Routines start by the thousand in a step: the record a later start takes, asked
        // for ahead (a hint).
        constexpr std::size_t kAhead = 8;
        if (freeRoutines_.size() > kAhead) __builtin_prefetch(&routines_[freeRoutines_[freeRoutines_.size() - kAhead]], 1);
    } else {
        idx = static_cast<std::uint32_t>(routines_.size());
        routines_.emplace_back();
    }
    // A free record is unused, idle, not dead and waits for nothing (see freeRoutine).
    RoutineRec& rec = routines_[idx];
    rec.handle = r.release();  // none for a routine in pieces
    rec.owner = &owner;
    rec.entry = &e;
    rec.prev = -1;
    rec.next = owner.routineHead_;
    rec.used = true;
    rec.piece = 0;
    rec.reads = nullptr;
    if (owner.routineHead_ >= 0) routines_[static_cast<std::size_t>(owner.routineHead_)].prev = static_cast<std::int32_t>(idx);
    owner.routineHead_ = static_cast<std::int32_t>(idx);
    if (rec.handle) {
        rec.handle.promise().world = this;
        rec.handle.promise().record = idx;
    }
    ++liveRoutines_;
    if (routineObserver_) routineObserver_(owner, e.name);
    resumeRoutine(idx);
}

void World::startRoutine(Component& owner, const MessageEntry& e) {
    if (!owner.dead_ && startsOwn(owner, e)) return startOwnRoutine(owner, e);
    startRoutine(owner, e, MsgArg{});
}

void World::startOwnRoutine(Component& owner, const MessageEntry& e) {
    ++liveRoutines_;
    if (routineObserver_) {
        // Marked as running, so that an observer that stops it leaves no key behind.
        owner.ownState_ = kOwnUsed | kOwnRunning;
        routineObserver_(owner, e.name);
        if (owner.ownState_ & kOwnDead) {
            owner.ownState_ = 0;
            --liveRoutines_;
            return;
        }
    }
    owner.ownState_ = kOwnUsed;
    owner.ownPiece_ = 0;
    resumeOwnRoutine(owner);
}

inline void World::resumeOwnRoutine(Component& owner) {
    const MessageEntry& e = *ownRoutineOf(owner);
    ++routineDepth_;
    owner.ownState_ |= kOwnRunning;
    Step next;
    try {
        next = (owner.*e.step)(owner.ownPiece_++);
    } catch (...) {
        logRoutineException();
    }
    --routineDepth_;
    owner.ownState_ &= static_cast<std::uint8_t>(~kOwnRunning);
    if (!next.done && !(owner.ownState_ & kOwnDead)) {
        if (owner.ownPiece_ != 0) {
            addKey(next.wait, reinterpret_cast<std::uintptr_t>(&owner), next.reads);
            return;
        }
        log::error("routine \"" + std::string(e.name) + "\" has more pieces than a routine may have");
    }
    owner.ownState_ = 0;
    --liveRoutines_;
}

void World::stopOwnRoutine(Component& owner) {
    if (!(owner.ownState_ & kOwnUsed) || (owner.ownState_ & kOwnDead)) return;
    if (owner.ownState_ & kOwnRunning) {
        owner.ownState_ |= kOwnDead;  // ended when its piece returns
        return;
    }
    // Waiting: its key is dropped when it comes due.
    StaleKeys& st = staleOwn_[&owner];
    st.before = seq_;
    ++st.count;
    ++staleKeys_;
    owner.ownState_ = 0;
    --liveRoutines_;
}

bool World::isStaleOwnKey(const Component& owner, std::uint64_t seq) const {
    const auto it = staleOwn_.find(&owner);
    return it != staleOwn_.end() && seq <= it->second.before;
}

bool World::staleOwnKey(const Component& owner, std::uint64_t seq) {
    const auto it = staleOwn_.find(&owner);
    if (it == staleOwn_.end() || seq > it->second.before) return false;
    if (--it->second.count == 0) staleOwn_.erase(it);
    --staleKeys_;
    return true;
}

void World::freeRoutine(std::uint32_t r) {
    RoutineRec& rec = routines_[r];
    if (!rec.used) return;
    if (rec.running) {
        rec.seq = 0;      // its pending resume, if any, is dropped
        rec.dead = true;  // and it is destroyed when its resume returns
        return;
    }
    releaseRoutine(rec, r);
}

void World::scheduleWait(std::uint32_t record, double seconds) { addWait(routines_[record], record, seconds); }

World::WaitBucket& World::bucketFor(double wake) {
    auto [it, made] = waits_.try_emplace(waitBucket(wake));
    WaitBucket& b = it->second;
    if (made) {
        if (!spareBuckets_.empty()) {
            b.keys.swap(spareBuckets_.back());
            spareBuckets_.pop_back();
        }
        b.low = b.high = wake;
    } else {
        b.low = std::min(b.low, wake);
        b.high = std::max(b.high, wake);
    }
    lastBucket_ = &b;
    return b;
}

std::int64_t World::waitBucket(double wake) {
    // Any rising function of the time would do (the keys in a bucket are compared one by
    // one); a product is cheaper than a quotient.
    constexpr double kPerSecond = 1.0 / kFixedStep;
    const double b = std::floor(wake * kPerSecond);
    if (!(b < 4e18)) return INT64_MAX;  // far future or not a number: never reached
    if (b < -4e18) return -INT64_MAX;
    return static_cast<std::int64_t>(b);
}

void World::scheduleNextFrame(std::uint32_t record) { scheduleWait(record, 0); }

void World::stopRoutine(Component& owner, std::string_view name) {
    if (owner.ownState_ && ownRoutineOf(owner)->name == name) stopOwnRoutine(owner);
    std::int32_t r = owner.routineHead_;
    while (r >= 0) {
        std::int32_t next = routines_[static_cast<std::size_t>(r)].next;
        if (routines_[static_cast<std::size_t>(r)].name() == name) freeRoutine(static_cast<std::uint32_t>(r));
        r = next;
    }
}

void World::stopAllRoutines(Component& owner) {
    if (owner.ownState_) stopOwnRoutine(owner);
    std::int32_t r = owner.routineHead_;
    while (r >= 0) {
        std::int32_t next = routines_[static_cast<std::size_t>(r)].next;
        freeRoutine(static_cast<std::uint32_t>(r));
        r = next;
    }
}

int World::runningRoutines(const Component& owner, std::string_view name) const {
    int n = 0;
    if ((owner.ownState_ & kOwnUsed) && !(owner.ownState_ & kOwnDead) &&
        (name.empty() || ownRoutineOf(owner)->name == name))
        ++n;
    for (std::int32_t r = owner.routineHead_; r >= 0; r = routines_[static_cast<std::size_t>(r)].next) {
        const RoutineRec& rec = routines_[static_cast<std::size_t>(r)];
        if (!rec.dead && (name.empty() || rec.name() == name)) ++n;
    }
    return n;
}

void World::runRoutines() {
    // Collect what is due now, then resume in the order the waits began; a routine that
    // waits again during this pass is due at the earliest in the next frame.
    const double now = time_ + kWaitSlack;
    const std::int64_t lastDue = waitBucket(now);
    const auto due = [&](const WaitKey& k) { return k.wake <= now && k.seq <= frameSeq_; };
    // By index and from a local: a resumed routine may start others, but never runs this pass.
    TrivialVector<WaitKey> batch;
    int parts = 0;  // buckets that gave keys
    for (auto it = waits_.begin(); it != waits_.end() && it->first <= lastDue;) {
        WaitBucket& b = it->second;
        TrivialVector<WaitKey>& keys = b.keys;
        const bool all = b.high <= now && keys.back().seq <= frameSeq_;
        if (!all && (b.low > now || keys.front().seq > frameSeq_)) {
            ++it;  // nothing in it is due yet
            continue;
        }
        ++parts;
        if (all && batch.empty()) {
            batch.swap(keys);  // usually the whole pass: no copy
        } else if (all) {
            batch.append(keys.begin(), keys.end());
            keys.clear();
        } else {
            if (batch.empty() && !spareBuckets_.empty() && batch.capacity() == 0) {
                batch.swap(spareBuckets_.back());
                spareBuckets_.pop_back();
            }
            std::size_t keep = 0;
            double low = now;
            for (const WaitKey& k : keys) {
                if (due(k)) {
                    batch.push_back(k);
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
        if (lastBucket_ == &b) lastBucket_ = &noBucket_;
        if (keys.capacity() > 0) spareBuckets_.push_back(std::move(keys));
        it = waits_.erase(it);
    }
    // Each bucket is in order by itself; keys from two may interleave.
    auto bySeq = [](const WaitKey& a, const WaitKey& b) { return a.seq < b.seq; };
    if (parts > 1 && !std::is_sorted(batch.begin(), batch.end(), bySeq)) std::sort(batch.begin(), batch.end(), bySeq);
    // The records, frames and owners are spread out: fetch them some resumes ahead (far
    // enough for memory to answer while the resumes between run; measured on large nets).
    // An owner's hints follow in stages nearer its resume, each only when the one before
    // asked for it; the owners come from a ring filled when their records are read.
    constexpr std::size_t kRecordAhead = 48, kOwnerAhead = 28, kStage0Ahead = 14, kStage1Ahead = 7, kStage2Ahead = 3;
    constexpr int kNoStage = 3;
    struct Hint {
        const Component* owner;
        int stage;  // the stage it asked for, or kNoStage
    };
    constexpr std::size_t kRing = 32;  // above kOwnerAhead: a slot is done with before reuse
    static_assert(kRing > kOwnerAhead && kOwnerAhead > kStage0Ahead && kStage0Ahead > kStage1Ahead &&
                  kStage1Ahead > kStage2Ahead);
    Hint hints[kRing];
    for (Hint& h : hints) h = {nullptr, kNoStage};
    const std::size_t n = batch.size();
    // The first two lines of the owner, where components keep what their routines use (an
    // owner asks for more itself); only the first with a piece that names what it reads.
    auto fetchOwner = [](const Component* owner, const void* reads) {
        const char* o = reinterpret_cast<const char*>(owner);
        __builtin_prefetch(o);
        if (reads) __builtin_prefetch(reads, 1);
        else __builtin_prefetch(o + 64);
    };
    auto readRecord = [&](std::size_t j) {
        const WaitKey& k = batch[j];
        Hint& h = hints[j % kRing];
        if (!k.ofRecord()) {
            // An own routine: the key names its owner. One left by a stopped routine may
            // name a destroyed record, which must hear no hint.
            fetchOwner(k.owner(), k.reads);
            if (k.reads) {
                h = {k.owner(), kNoStage};
                return;
            }
            h = {k.owner(), staleKeys_ && isStaleOwnKey(*k.owner(), k.seq) ? kNoStage : 0};
            return;
        }
        const RoutineRec& r = routines_[k.record()];
        if (r.seq != k.seq) {
            h.stage = kNoStage;
            return;
        }
        if (r.handle) __builtin_prefetch(r.handle.address());
        fetchOwner(r.owner, r.reads);
        if (r.reads) {
            h = {r.owner, kNoStage};
            return;
        }
        h = {r.owner, 0};
    };
    auto hint = [&](std::size_t j, int stage) {
        Hint& h = hints[j % kRing];
        if (h.stage != stage) return;
        const int next = h.owner->aboutToResume(stage);
        h.stage = next > stage && next < kNoStage ? next : kNoStage;
    };
    // The first resumes come too soon to be hinted; from there on every slot's stages end
    // before the slot is filled again (or read past the end of the list).
    for (std::size_t j = kStage0Ahead; j < kOwnerAhead && j < n; ++j) readRecord(j);
    std::uint64_t deaths = deaths_;
    for (std::size_t i = 0; i < n; ++i) {
        // A hint must not reach a destroyed owner; deaths during a pass are rare.
        if (deaths != deaths_) {
            deaths = deaths_;
            for (Hint& h : hints) h.stage = kNoStage;
        }
        if (i + kRecordAhead < n && batch[i + kRecordAhead].ofRecord())
            __builtin_prefetch(&routines_[batch[i + kRecordAhead].record()]);
        if (i + kOwnerAhead < n) readRecord(i + kOwnerAhead);
        hint(i + kStage0Ahead, 0);
        hint(i + kStage1Ahead, 1);
        hint(i + kStage2Ahead, 2);
        const WaitKey& k = batch[i];
        if (k.ofRecord()) {
            if (routines_[k.record()].seq == k.seq) resumeRoutine(k.record());
        } else if (staleKeys_ == 0 || !staleOwnKey(*k.owner(), k.seq)) {
            resumeOwnRoutine(*k.owner());
        }
    }
    if (batch.capacity() > 0) {
        batch.clear();
        spareBuckets_.push_back(std::move(batch));
    }
}

void World::invoke(Component& owner, std::string_view name, double seconds) {
    calls_.push({time_ + seconds, ++seq_, owner.object_->id_, &owner, std::string(name)});
}

void World::runTimedCalls() {
    while (!calls_.empty() && calls_.top().due <= time_ + kWaitSlack) {
        TimedCall call = calls_.top();
        calls_.pop();
        Object* o = resolve(call.object);
        if (!o) continue;
        auto& cs = o->components_;
        if (std::find(cs.begin(), cs.end(), call.owner) == cs.end() || call.owner->dead_) continue;
        bool found = false;
        for (const MessageEntry& e : call.owner->messageTable()) {
            if (e.name != call.name) continue;
            found = true;
            if (e.isRoutine) {
                startRoutine(*call.owner, call.name, {});
            } else {
                e.call(call.owner, {}, nullptr);
            }
            break;
        }
        if (!found) log::error("timed call \"" + call.name + "\" has no operation on \"" + o->name() + "\"");
    }
}

// ---- scenes

void World::registerScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::loadScene(int index) { pendingScene_ = index; }

void World::changeScene() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    pendingScene_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log::error("no scene with index " + std::to_string(index));
        return;
    }
    for (std::uint32_t i = 0; i < usedObjects_; ++i) {
        Object& o = objectChunks_[i / kObjChunk][i % kObjChunk];
        if (!o.inUse_ || o.dead_ || o.parent_ != UINT32_MAX || o.persistent_) continue;
        killTree(o);
    }
    scene_ = index;
    ++sceneChanges_;
    ++batchDepth_;
    it->second(*this);
    --batchDepth_;
    if (batchDepth_ == 0) flushAwake();
}

// ---- messages

bool send(Object* obj, std::string_view name, const MsgArg& arg) {
    if (!obj) return false;
    return send(*obj, name, arg);
}

bool send(Object& obj, std::string_view name, const MsgArg& arg) {
    bool answered = false;
    // Copy: an operation may add or remove components of this object. Objects carry a few
    // components, so the copy stays on the stack (scripts send in the physics step).
    const auto& live = obj.components();
    Component* small[16];
    std::vector<Component*> large;
    Component** comps = small;
    if (live.size() > 16) {
        large = live;
        comps = large.data();
    } else {
        std::copy(live.begin(), live.end(), small);
    }
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = comps[i];
        if (!c->alive()) continue;
        for (const MessageEntry& e : c->messageTable()) {
            if (e.name != name) continue;
            answered = true;
            if (e.isRoutine) {
                c->startRoutine(name, arg);
            } else if (!e.call(c, arg, nullptr)) {
                log::error("message \"" + std::string(name) + "\" to \"" + obj.name() + "\": the argument does not fit");
            }
            break;
        }
    }
    if (!answered) log::error("message \"" + std::string(name) + "\" to \"" + obj.name() + "\" has no receiver");
    return answered;
}

// ---- component conveniences

void Component::startRoutine(std::string_view name, const MsgArg& arg) { world().startRoutine(*this, name, arg); }
void Component::startRoutine(const MessageEntry& entry, const MsgArg& arg) { world().startRoutine(*this, entry, arg); }
void Component::startRoutine(const MessageEntry& entry) { world().startRoutine(*this, entry); }
void Component::stopRoutine(std::string_view name) { world().stopRoutine(*this, name); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }
int Component::runningRoutines(std::string_view name) const { return world().runningRoutines(*this, name); }
void Component::invoke(std::string_view name, float seconds) { world().invoke(*this, name, seconds); }

}  // namespace host
