#pragma once
// The world: every scene object, the component pools, the clocks, routines, timed calls,
// scenes and the indexes behind searches by name and tag.
//
// Sections: objects and templates · searches · components and pools · clocks (advance) ·
// routines and timed calls · scenes · systems (physics, input and others hook in here).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/core/component.h"
#include "host/core/component_runs.h"
#include "host/core/object.h"
#include "host/core/pool.h"
#include "host/core/routine.h"
#include "host/core/trivial_vector.h"
#include "host/platform/random.h"

namespace host {

class Gui;

// A subsystem of the engine that follows the world (physics, input, rendering data).
class System {
public:
    virtual ~System() = default;
    virtual void onMoved(Object&) {}           // an object's world transform changed
    virtual void onActiveChanged(Object&) {}   // its active-in-hierarchy flag changed
    virtual void onDestroyed(Object&) {}       // it died (queries must no longer see it)
    virtual void afterFixedStep() {}           // after each physics step's sweeps
    virtual void beforeUpdate() {}             // frame step 4, before update hooks
    virtual void afterFrame() {}
};

class World {
    friend class Object;  // an object keeps its scale here when it is not (1, 1, 1)
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxCatchUp = 0.3333;

    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects and templates
    Object& createObject(std::string name = "Object", Object* parent = nullptr);
    // A template: inactive for the clocks and searches, never saved; only its copies take part.
    Object& createTemplate(std::string name);
    // Copies the object tree with all components; in-tree references point at the copies.
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    Object& instantiate(const Object& original);
    void destroy(Object& obj);
    void destroy(Object* obj) {
        if (obj) destroy(*obj);
    }
    void dontDestroyOnLoad(Object& obj);
    Object* resolve(ObjectId id) const;
    // Objects and components destroyed so far: while it stays the same, every object and
    // component found earlier is still alive where it was found.
    std::uint64_t deaths() const { return deaths_; }
    // The address of the live object with this id (this world's ids only), reading only the
    // object's first bytes; nullptr when it is gone. Templates count as live, as for resolve.
    Object* liveAddress(ObjectId id) const {
        if ((id.tag >> 24) != number_ || id.index >= usedObjects_) return nullptr;
        Object* o = &objectChunks_[id.index / kObjectChunk][id.index % kObjectChunk];
        return o->id_ == id && o->inUse_ && !o->dead_ ? o : nullptr;
    }
    // Asks for the memory liveAddress(id) and the object will read (a hint).
    void prefetchObject(ObjectId id) const {
        if ((id.tag >> 24) != number_ || id.index >= usedObjects_) return;
        __builtin_prefetch(&objectChunks_[id.index / kObjectChunk][id.index % kObjectChunk]);
    }
    static constexpr std::uint32_t kObjectChunk = 4096;
    Object* objectAt(std::uint32_t index) const;
    std::size_t objectCount() const { return liveObjects_; }
    // Slots ever used: objectAt(i) for i below this visits every live object.
    std::uint32_t objectSlots() const { return usedObjects_; }

    // ---- searches (templates and dead objects are never found)
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;  // in creation order
    std::size_t countWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;  // the first live, non-template component of this type

    // ---- components and pools
    template <class T>
    Pool<T>& pool();
    template <class T>
    Pool<T>* findPool() const;

    // ---- clocks
    // Runs one frame: scene change, start steps, physics steps, input and update, routines and
    // timed calls, then the GUI pass.
    void advance(double frameSeconds);
    double time() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    std::uint64_t frameCount() const { return frame_; }
    std::uint64_t physicsSteps() const { return steps_; }
    bool inFixedStep() const { return inFixed_; }

    // ---- routines and timed calls (normally reached through Component)
    void startRoutine(Component& owner, std::string_view name, const MsgArg& arg);
    // The same for an entry of the owner's table found before (see routineEntry).
    void startRoutine(Component& owner, const MessageEntry& entry, const MsgArg& arg);
    // The same without an argument (the own routine, started by the thousand, needs none built).
    void startRoutine(Component& owner, const MessageEntry& entry);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    int runningRoutines(const Component& owner, std::string_view name) const;
    std::size_t routineCount() const { return liveRoutines_; }
    void invoke(Component& owner, std::string_view name, double seconds);
    void scheduleWait(std::uint32_t record, double seconds);
    void scheduleNextFrame(std::uint32_t record);
    // Called at every routine start, just before the routine's first step (run recorders
    // watch firings this way); none by default.
    using RoutineObserver = std::function<void(Component& owner, std::string_view name)>;
    void setRoutineObserver(RoutineObserver observer) { routineObserver_ = std::move(observer); }

    // ---- scenes
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(int index, SceneBuilder builder);
    // Changes scene at the start of the next frame; persistent objects stay.
    void loadScene(int index);
    int currentScene() const { return scene_; }
    // How many scene changes have run (a scene loaded again counts too).
    std::uint64_t sceneChanges() const { return sceneChanges_; }
    int pendingScene() const { return pendingScene_; }

    // ---- services
    Random& random() { return random_; }
    Gui* gui() const { return gui_; }
    void setGui(Gui* gui) { gui_ = gui; }
    void addSystem(System* s) { systems_.push_back(s); }
    void removeSystem(System* s);
    // A world-wide service created on first use (physics, input, ...).
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // ---- placements
    // One watcher hears just before the world transform of an object it follows may change
    // (a transform write on the object or on one of its parents) and before such an object
    // dies, while its count of what it follows is above zero (so a world where it follows
    // nothing pays one test per change, and moving anything else costs a walk of the moved
    // object's children).
    struct PlacementWatch {
        void (*before)(World&) = nullptr;
        std::uint32_t count = 0;
    };
    PlacementWatch& placementWatch() { return placementWatch_; }
    // Marks an object whose placement the watcher follows, from now on for as long as it lives.
    static void followPlacement(Object& o) { o.followed_ = true; }
    // The transform of o is about to change.
    void placementsChanging(const Object& o) {
        if (placementWatch_.count && followedWithin(o)) placementWatch_.before(*this);
    }
    // o is about to die (its children each come here too).
    void dying(const Object& o) {
        if (placementWatch_.count && o.followed_) placementWatch_.before(*this);
    }

    // ---- internal, for Object and Component
    void componentAdded(Component& c);
    void nameChanged(Object& o, std::uint32_t old);
    // The number of the world's one copy of a name (objects keep the number), and its text.
    std::uint32_t internName(std::string name);
    const std::string& nameText(std::uint32_t id) const { return *nameText_[id]; }
    void tagChanged(Object& o, std::uint16_t old);
    void movedHook(Object& o);
    void activeHook(Object& o);
    std::uint8_t worldNumber() const { return number_; }
    static std::uint16_t internTag(std::string_view tag);
    static const std::string& tagName(std::uint16_t id);
    void destroyComponentNow(Component& c);

private:
    // One cache line each: a firing reads its record at the start and at every resume.
    struct alignas(64) RoutineRec {
        Routine::Handle handle;
        Component* owner = nullptr;
        const MessageEntry* entry = nullptr;  // the routine's entry in its owner's message table
        std::string_view name() const { return entry ? entry->name : std::string_view{}; }
        std::int32_t prev = -1, next = -1;
        // Of its pending wait, 0 for none: a key resumes the routine only while it matches, so
        // stopping (or ending) a routine drops its resume by clearing this. Numbers are never
        // reused, so a later routine in the same record never matches an old key.
        std::uint64_t seq = 0;
        bool used = false, dead = false, running = false;
        std::uint8_t piece = 0;  // the next piece of a routine in pieces
        const void* reads = nullptr;  // what the next piece reads first, when named (Step::reads)
    };
    static_assert(sizeof(RoutineRec) == 64);
    // What the routine record holds of its wait, so the pass that collects what is due reads
    // no record. `ref` names the routine: a record's number shifted up with the lowest bit
    // set, or the address of an owner whose own routine waits (see PoolBase::ownRoutine). An
    // own routine's key also holds what its next piece reads first (Step::reads; a record
    // keeps its own).
    struct WaitKey {
        double wake;
        std::uint64_t seq;
        std::uintptr_t ref;
        const void* reads;
        bool ofRecord() const { return ref & 1; }
        std::uint32_t record() const { return static_cast<std::uint32_t>(ref >> 1); }
        Component* owner() const { return reinterpret_cast<Component*>(ref); }
    };
    static std::uintptr_t recordRef(std::uint32_t r) { return (static_cast<std::uintptr_t>(r) << 1) | 1; }
    // Waits by the fixed step their end falls in, in the order they began (so by seq).
    struct WaitBucket {
        TrivialVector<WaitKey> keys;
        double low, high;  // bounds of the wakes in it (the earliest and latest put in it)
    };
    struct TimedCall {
        double due;
        std::uint64_t seq;
        ObjectId object;
        Component* owner;
        std::string name;
        bool operator>(const TimedCall& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    // The objects under one name or tag, by slot. A removal only lowers `live` and clears
    // the object's mark, so an object keeps no place in the list; entries that no longer
    // hold (the object left, was renamed or died, or its slot came back listed twice) are
    // skipped by the searches and dropped once they are half of the list.
    struct Index {
        std::vector<std::uint32_t> items;
        std::size_t live = 0;
        std::uint32_t name = 0;  // a name index: the name's number
        std::uint16_t tag = 0;   // a tag index: the tag
    };

    Object& allocObject(std::uint32_t name);  // name: interned in this world
    // This world's pool for c's type, made when it has none.
    PoolBase& poolLike(const Component& c);
    void copyTree(const Object& src, Object* parent, std::vector<std::pair<ObjectId, ObjectId>>& map,
                  std::vector<Component*>& made);
    void killTree(Object& o);
    void reclaim();
    void runStarts();
    void runRoutines();
    void runTimedCalls();
    void changeScene();
    void freeRoutine(std::uint32_t r);
    // Frees the record of a routine that is not running.
    [[gnu::always_inline]] inline void releaseRoutine(RoutineRec& rec, std::uint32_t r);
    // Runs a routine up to its next wait (inlined: a pass runs it for every due wait).
    [[gnu::always_inline]] inline void resumeRoutine(std::uint32_t r);
    // An owner's own routine (see PoolBase::ownRoutine): the entry it runs there, if any.
    const MessageEntry* ownRoutineOf(const Component& owner) const {
        const std::uint32_t id = owner.typeId_;
        return id < pools_.size() && pools_[id] ? pools_[id]->ownRoutine : nullptr;
    }
    // Whether starting entry on owner runs it as the owner's own routine, which needs no
    // record: it is that routine, and the owner's is not running or used (a second one while
    // it runs takes a record like any other routine).
    bool startsOwn(const Component& owner, const MessageEntry& e) const {
        return e.own && owner.ownState_ == 0 && ownRoutineOf(owner) == &e;
    }
    void startOwnRoutine(Component& owner, const MessageEntry& entry);
    [[gnu::always_inline]] inline void resumeOwnRoutine(Component& owner);
    void stopOwnRoutine(Component& owner);
    // Whether a due key of an own routine was left by one stopped since (and drops it).
    bool staleOwnKey(const Component& owner, std::uint64_t seq);
    bool isStaleOwnKey(const Component& owner, std::uint64_t seq) const;
    void indexAdd(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o, bool name);
    void indexRemove(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o, bool name);
    // The live object an index entry names while it is still listed there, else nullptr.
    Object* listed(const Index& e, std::uint32_t slot, bool name) const;
    // Drops the entries that no longer hold, and the repeated ones.
    void compact(Index& e, bool name) const;
    // The objects a tag search finds, in no set order.
    std::vector<Object*> tagged(std::string_view tag) const;
    void flushAwake();
    // Whether o or anything below it is followed (see followPlacement).
    bool followedWithin(const Object& o) const;
    // Lets a pending list's storage go once it is mostly unused.
    static void releaseSpare(std::vector<Component*>& list);

    std::uint8_t number_ = 0;
    std::vector<BulkArray<Object>> objectChunks_;
    std::vector<std::uint32_t> freeObjects_;
    std::uint32_t usedObjects_ = 0;
    std::size_t liveObjects_ = 0;
    std::uint64_t deaths_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::vector<std::uint32_t> deadObjects_;
    // The local poses of objects whose pose is not the default, and the free places among them.
    std::vector<LocalPose> poses_;
    std::vector<std::uint32_t> freePoses_;
    std::vector<Component*> deadComponents_;

    std::unordered_map<std::string, Index> byName_, byTag_;
    // Most objects keep the first tag, "Untagged": they are only counted, and a search for it
    // looks through all objects.
    std::size_t untagged_ = 0;
    // Every object name used in this world, by number; number 0 is the empty name.
    std::unordered_map<std::string, std::uint32_t> nameIds_;
    std::vector<const std::string*> nameText_;

    std::vector<std::unique_ptr<PoolBase>> pools_;   // by type id
    std::vector<PoolBase*> poolOrder_;               // in order of first use
    ComponentRuns pendingStart_;
    std::vector<Component*> pendingAwake_;
    int batchDepth_ = 0;

    std::vector<RoutineRec, BulkAllocator<RoutineRec>> routines_;
    std::vector<std::uint32_t> freeRoutines_;
    std::size_t liveRoutines_ = 0;
    // One bucket for each fixed step that has waits ending in it; emptied buckets keep their
    // storage for reuse.
    std::map<std::int64_t, WaitBucket> waits_;
    std::vector<TrivialVector<WaitKey>> spareBuckets_;
    // The bucket the last wait went into; none is an empty range that no wake falls in.
    WaitBucket noBucket_{{}, 1, 0};
    WaitBucket* lastBucket_ = &noBucket_;
    static std::int64_t waitBucket(double wake);
    WaitBucket& bucketFor(double wake);
    [[gnu::always_inline]] void addWait(RoutineRec& rec, std::uint32_t record, double seconds) {
        rec.seq = addKey(seconds, recordRef(record), nullptr);
    }
    [[gnu::always_inline]] std::uint64_t addKey(double seconds, std::uintptr_t ref, const void* reads) {
        const double wake = time_ + seconds;
        const std::uint64_t seq = ++seq_;
        // Most waits begun together end together: a wake between two already in the last
        // bucket lies in that bucket too (the bucket rises with the time).
        WaitBucket* b = lastBucket_;
        if (!(wake >= b->low && wake <= b->high)) b = &bucketFor(wake);
        // Written in place: a key built apart and copied in would be read back as wider loads
        // than the stores that built it, which waits for them.
        WaitKey& k = b->keys.append();
        k.wake = wake;
        k.seq = seq;
        k.ref = ref;
        k.reads = reads;
        return seq;
    }
    // The own routines stopped while they waited: their keys stay in the buckets until due,
    // where every key of the owner numbered up to `before` is dropped. An own routine has one
    // key at a time, so each stop leaves one; a routine the owner starts later waits with
    // higher numbers.
    struct StaleKeys {
        std::uint64_t before;
        std::uint32_t count;
    };
    std::unordered_map<const Component*, StaleKeys> staleOwn_;
    std::size_t staleKeys_ = 0;
    std::priority_queue<TimedCall, std::vector<TimedCall>, std::greater<>> calls_;
    std::uint64_t seq_ = 0;
    // seq_ when this frame began: a wait numbered above it began in this frame, so it is due
    // in the next frame at the earliest.
    std::uint64_t frameSeq_ = 0;
    int routineDepth_ = 0;  // resumes under way (nested when a routine starts another)
    RoutineObserver routineObserver_;

    double time_ = 0, fixedTime_ = 0, deltaTime_ = 0;
    std::uint64_t frame_ = 0, steps_ = 0;
    bool inFixed_ = false;

    std::map<int, SceneBuilder> scenes_;
    int scene_ = -1, pendingScene_ = -1;
    std::uint64_t sceneChanges_ = 0;

    Random random_;
    Gui* gui_ = nullptr;
    std::vector<System*> systems_;
    std::unordered_map<std::uint32_t, std::shared_ptr<void>> services_;
    PlacementWatch placementWatch_;
};

// ---- inline templates

template <class T>
Pool<T>& World::pool() {
    std::uint32_t id = typeIdOf<T>();
    if (id >= pools_.size()) pools_.resize(id + 1);
    if (!pools_[id]) {
        pools_[id] = std::make_unique<Pool<T>>();
        poolOrder_.push_back(pools_[id].get());
    }
    return static_cast<Pool<T>&>(*pools_[id]);
}

template <class T>
Pool<T>* World::findPool() const {
    std::uint32_t id = typeIdOf<T>();
    if (id >= pools_.size()) return nullptr;
    return static_cast<Pool<T>*>(pools_[id].get());
}

template <class T>
bool Pool<T>::swept(const T& t) {
    const Component& c = t;
    return c.started_ && c.enabled && !c.dead_ && c.object_->activeInHierarchy_ && !c.object_->template_;
}

template <class T>
T* World::findComponent() const {
    auto* p = findPool<T>();
    if (!p) return nullptr;
    T* found = nullptr;
    p->forEach([&](T& t) {
        const Component& c = t;
        if (!found && !c.dead_ && !c.object_->template_ && !c.object_->dead_) found = &t;
    });
    return found;
}

template <class T>
T& World::service() {
    std::uint32_t id = typeIdOf<T>();
    auto it = services_.find(id);
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    std::shared_ptr<T> p;
    // A service that needs nothing of the world is made without it.
    if constexpr (std::is_constructible_v<T, World&>) p = std::make_shared<T>(*this);
    else p = std::make_shared<T>();
    services_[id] = p;
    return *p;
}

template <class T>
T* World::findService() const {
    auto it = services_.find(typeIdOf<T>());
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    T* p = w()->pool<T>().create(std::forward<Args>(args)...);
    Component* c = p;
    c->object_ = this;
    c->worldNumber_ = worldNumber_;
    c->typeId_ = typeIdOf<T>();
    components_.push_back(c);
    w()->componentAdded(*c);
    return *p;
}

template <class T>
T* Object::getComponentInChildren() const {
    if (auto c = getComponent<T>()) return c;
    for (auto idx : children_)
        if (Object* ch = w()->objectAt(idx))
            if (auto c = ch->getComponentInChildren<T>()) return c;
    return nullptr;
}

template <class T>
Ref<T>::Ref(const T* p) {
    if (!p) return;
    if constexpr (std::is_same_v<T, Object>) {
        id_ = p->id();
    } else {
        id_ = p->object().id();
    }
}

template <class T>
T* Ref<T>::get() const {
    Object* o = resolveObject(id_);
    if constexpr (std::is_same_v<T, Object>) {
        return o;
    } else {
        return o ? o->template getComponent<T>() : nullptr;
    }
}

}  // namespace host
