#pragma once
// The world: one facade over its scene objects (ObjectStore), their names and tags
// (NameIndex), its routines and timed calls (Scheduler) and its scenes (SceneManager), with
// the component pools, the clocks, the systems and the services beside them.
//
// Sections: objects and templates · searches · components and pools · clocks (advance) ·
// routines and timed calls · scenes · systems and services.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/component.h"
#include "host/core/component_runs.h"
#include "host/core/name_index.h"
#include "host/core/object.h"
#include "host/core/object_store.h"
#include "host/core/pool.h"
#include "host/core/routine.h"
#include "host/core/scene_manager.h"
#include "host/core/scheduler.h"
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
    // Whether copies of `original` (an object without children) made together need
    // onActiveChanged and onMoved each: a system that has nothing to do for such copies says
    // no once for the whole run.
    virtual bool followsCopiesOf(const Object& /*original*/) { return true; }
};

class World {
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
    // The same, the copy named `name` from the start (no rename after it is listed).
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent, std::string name);
    // n copies of `original`, an object without children, each as instantiate(original,
    // position, rotation, &parent) makes it, with what the copies share worked out once (a net
    // loaded from its file makes its synapses a neuron at a time). The copies go to `out`, in
    // the order made.
    void instantiateRun(const Object& original, Vec3 position, Quat rotation, Object& parent, std::size_t n,
                        std::vector<Object*>& out);
    void destroy(Object& obj);
    void destroy(Object* obj) {
        if (obj) destroy(*obj);
    }
    void dontDestroyOnLoad(Object& obj);
    Object* resolve(ObjectId id) const { return objects_.resolve(id); }
    // Objects and components destroyed so far: while it stays the same, every object and
    // component found earlier is still alive where it was found.
    std::uint64_t deaths() const { return objects_.deaths(); }
    Object* objectAt(std::uint32_t index) const { return objects_.at(index); }
    // Asks for the memory of this world's object with this id (a hint for a loop that resolves
    // many ids whose objects lie apart).
    [[gnu::always_inline]] void prefetchObject(ObjectId id) const {
        if ((id.tag >> 24) == number_) objects_.prefetch(id);
    }
    std::size_t objectCount() const { return objects_.count(); }
    // Slots ever used: objectAt(i) for i below this visits every live object.
    std::uint32_t objectSlots() const { return objects_.slots(); }

    // ---- searches (templates and dead objects are never found)
    Object* find(std::string_view name) const { return names_.find(name); }
    // Room for n more object names (objects about to be made with names of their own).
    void reserveNames(std::size_t n) { names_.reserve(n); }
    Object* findWithTag(std::string_view tag) const { return names_.findWithTag(tag); }
    std::vector<Object*> findAllWithTag(std::string_view tag) const { return names_.findAllWithTag(tag); }
    std::size_t countWithTag(std::string_view tag) const { return names_.countWithTag(tag); }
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
    std::uint64_t frameCount() const { return frame_; }
    std::uint64_t physicsSteps() const { return steps_; }
    bool inFixedStep() const { return inFixed_; }
    // Runs `step` in every physics step from now on, after what was added before it (the
    // fixedUpdate sweeps of component types come in the order the types were first used).
    void addFixedStep(FixedStep& step) { fixedSteps_.push_back(&step); }

    // ---- routines and timed calls (normally reached through Component)
    Scheduler& scheduler() { return scheduler_; }
    void startRoutine(Component& owner, std::string_view name, const MsgArg& arg) {
        scheduler_.startRoutine(owner, name, arg);
    }
    // The same for an entry of the owner's table found before (see routineEntry).
    void startRoutine(Component& owner, const MessageEntry& entry, const MsgArg& arg = {}) {
        scheduler_.startRoutine(owner, entry, arg);
    }
    void stopRoutine(Component& owner, std::string_view name) { scheduler_.stopRoutine(owner, name); }
    void stopAllRoutines(Component& owner) { scheduler_.stopAllRoutines(owner); }
    int runningRoutines(const Component& owner, std::string_view name) const {
        return scheduler_.runningRoutines(owner, name);
    }
    std::size_t routineCount() const { return scheduler_.routineCount(); }
    void invoke(Component& owner, std::string_view name, double seconds) { scheduler_.invoke(owner, name, seconds); }
    void scheduleWait(std::uint32_t record, double seconds) { scheduler_.scheduleWait(record, seconds); }
    using RoutineObserver = Scheduler::RoutineObserver;
    void setRoutineObserver(RoutineObserver observer) { scheduler_.setRoutineObserver(std::move(observer)); }

    // ---- scenes
    using SceneBuilder = SceneManager::Builder;
    void registerScene(int index, SceneBuilder builder) { scenes_.registerScene(index, std::move(builder)); }
    // Changes scene at the start of the next frame; persistent objects stay.
    void loadScene(int index) { scenes_.loadScene(index); }
    int currentScene() const { return scenes_.currentScene(); }
    // How many scene changes have run (a scene loaded again counts too).
    std::uint64_t sceneChanges() const { return scenes_.sceneChanges(); }
    int pendingScene() const { return scenes_.pendingScene(); }

    // ---- systems and services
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

    // ---- internal, for Object, Component and the parts above
    void componentAdded(Component& c);
    void nameChanged(Object& o, std::uint32_t old) {
        if (!o.isTemplate() && !o.dead()) names_.nameChanged(o, old);
    }
    std::uint32_t internName(std::string name) { return names_.intern(std::move(name)); }
    const std::string& nameText(std::uint32_t id) const { return names_.text(id); }
    void tagChanged(Object& o, std::uint16_t old) {
        if (!o.isTemplate() && !o.dead()) names_.tagChanged(o, old);
    }
    static std::uint16_t internTag(std::string_view tag) { return NameIndex::internTag(tag); }
    static const std::string& tagName(std::uint16_t id) { return NameIndex::tagName(id); }
    void movedHook(Object& o);
    void activeHook(Object& o);
    std::uint8_t worldNumber() const { return number_; }
    void destroyComponentNow(Component& c);
    ObjectStore& objects() { return objects_; }
    // Every object that is not persistent dies (a scene change).
    void destroyScene();
    // Runs a scene builder, with the creation hooks of what it makes after it.
    void build(const SceneBuilder& builder);

private:
    // This world's pool for c's type, made when it has none.
    PoolBase& poolLike(const Component& c);
    void addPool(std::uint32_t id, std::unique_ptr<PoolBase> pool);
    Object& instantiateNamed(const Object& original, Vec3 position, Quat rotation, Object* parent, std::string* name);
    void copyTree(const Object& src, Object* parent, std::vector<std::pair<ObjectId, ObjectId>>& map,
                  std::vector<Component*>& made);
    void killTree(Object& o);
    void reclaim();
    void runStarts();
    void flushAwake();
    // Lets a pending list's storage go once it is mostly unused.
    static void releaseSpare(std::vector<Component*>& list);

    std::uint8_t number_ = 0;
    ObjectStore objects_;
    NameIndex names_{objects_};
    Scheduler scheduler_{*this};
    SceneManager scenes_;
    std::vector<Component*> deadComponents_;

    std::vector<std::unique_ptr<PoolBase>> pools_;  // by type id
    std::vector<PoolBase*> poolOrder_;              // in order of first use
    std::vector<FixedStep*> fixedSteps_;            // in order of first use
    ComponentRuns pendingStart_;
    std::vector<Component*> pendingAwake_;
    int batchDepth_ = 0;
    // The lists a copy works with, kept from one copy to the next (a load makes its objects a
    // copy at a time). A copy made inside another takes fresh ones.
    std::vector<std::pair<ObjectId, ObjectId>> copyMap_;
    std::vector<Component*> copyMade_, runSources_;
    std::vector<Object*> copyStack_;
    std::vector<PoolBase*> runPools_;
    std::vector<System*> runSystems_;

    double time_ = 0, fixedTime_ = 0, deltaTime_ = 0;
    std::uint64_t frame_ = 0, steps_ = 0;
    bool inFixed_ = false;

    Random random_;
    Gui* gui_ = nullptr;
    std::vector<System*> systems_;
    std::vector<std::shared_ptr<void>> services_;  // by type id
};

// ---- inline templates

template <class T>
Pool<T>& World::pool() {
    const std::uint32_t id = typeIdOf<T>();
    if (id >= pools_.size() || !pools_[id]) addPool(id, std::make_unique<Pool<T>>());
    return static_cast<Pool<T>&>(*pools_[id]);
}

template <class T>
Pool<T>* World::findPool() const {
    const std::uint32_t id = typeIdOf<T>();
    if (id >= pools_.size()) return nullptr;
    return static_cast<Pool<T>*>(pools_[id].get());
}

template <class T>
bool Pool<T>::swept(const T& t) {
    const Component& c = t;
    return c.started_ && c.enabled_ && !c.dead_ && c.object_->activeInHierarchy_ && !c.object_->template_;
}

template <class T>
T* World::findComponent() const {
    auto* p = findPool<T>();
    if (!p) return nullptr;
    T* found = nullptr;
    p->forEach([&](T& t) {
        const Component& c = t;
        if (!found && c.alive() && !c.object().isTemplate() && !c.object().dead()) found = &t;
    });
    return found;
}

template <class T>
T& World::service() {
    const std::uint32_t id = typeIdOf<T>();
    if (id < services_.size() && services_[id]) return *static_cast<T*>(services_[id].get());
    // Made before it is stored: its constructor may make other services. A service that
    // needs nothing of the world is made without it.
    std::shared_ptr<T> p;
    if constexpr (std::is_constructible_v<T, World&>) p = std::make_shared<T>(*this);
    else p = std::make_shared<T>();
    if (id >= services_.size()) services_.resize(id + 1);
    services_[id] = p;
    return *p;
}

template <class T>
T* World::findService() const {
    const std::uint32_t id = typeIdOf<T>();
    return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    detail::objectForNext = this;
    detail::worldForNext = worldNumber_;
    T* p = w()->pool<T>().create(std::forward<Args>(args)...);
    Component* c = p;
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
