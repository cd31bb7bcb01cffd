// Sections: world numbers · construction · objects · copies · deaths · clocks · messages.
#include "host/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "host/gui/gui.h"
#include "host/platform/log.h"

namespace host {

// ---- world numbers

World* detail::worlds[256] = {};

namespace {
std::uint32_t gTypeCounter = 0;

std::uint8_t takeWorldNumber(World* w) {
    for (int i = 1; i < 256; ++i)
        if (!detail::worlds[i]) {
            detail::worlds[i] = w;
            return static_cast<std::uint8_t>(i);
        }
    // Objects and components find their world by its number.
    throw std::runtime_error("more than 255 worlds alive at once");
}
}  // namespace

std::uint32_t nextTypeId() { return gTypeCounter++; }

namespace {
// A list of the world's kept for the next call: taken empty for one call and given back
// cleared, unless it grew past what is worth keeping. A nested call finds the kept one gone and
// starts an empty list of its own.
template <class T>
class Scratch {
public:
    explicit Scratch(std::vector<T>& kept) : kept_(kept), list_(std::move(kept)) { list_.clear(); }
    ~Scratch() {
        constexpr std::size_t kKeep = 4096;
        list_.clear();
        if (list_.capacity() <= kKeep) kept_ = std::move(list_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    std::vector<T>& kept_;
    std::vector<T> list_;
};
}  // namespace

Object* resolveObject(ObjectId id) {
    if (!id.valid()) return nullptr;
    World* w = detail::worlds[id.tag >> 24];
    return w ? w->resolve(id) : nullptr;
}

// ---- construction

World::World(std::uint64_t seed) : number_(takeWorldNumber(this)), objects_(number_), random_(seed) {}

World::~World() {
    // Routines first: their frames may hold references into components. Then the services,
    // which components' destructors find gone.
    scheduler_.clear();
    systems_.clear();
    services_.clear();
    pools_.clear();
    if (detail::worlds[number_] == this) detail::worlds[number_] = nullptr;
}

// ---- objects

Object& World::createObject(std::string name, Object* parent) {
    Object& o = objects_.allocate(internName(std::move(name)));
    if (parent) {
        o.parent_ = parent->id_.index;
        parent->children_.push_back(o.id_.index);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        o.template_ = parent->template_;
    }
    if (!o.template_) names_.add(o);
    return o;
}

Object& World::createTemplate(std::string name) {
    Object& o = objects_.allocate(internName(std::move(name)));
    o.templateRoot_ = true;
    o.template_ = true;
    return o;
}

void World::movedHook(Object& o) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onMoved(o);
}

void World::activeHook(Object& o) {
    // Objects that leave or join the template side leave or join the indexes.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onActiveChanged(o);
    for (Component* c : o.components_) {
        if (c->dead_) continue;
        c->activeChanged();
        if (!c->awoken_ && !o.template_ && o.activeInHierarchy_) {
            c->awoken_ = true;
            if (batchDepth_ > 0) pendingAwake_.push_back(c);
            else c->awake();
            pendingStart_.push_back(c);
        }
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
    // bounded (a million components waiting would keep 8 MB).
    constexpr std::size_t kKeep = 4096;
    if (list.capacity() > kKeep && list.size() < list.capacity() / 4) {
        std::vector<Component*> smaller;
        smaller.reserve(std::max(list.size(), kKeep));
        smaller.assign(list.begin(), list.end());
        list.swap(smaller);
    }
}

void World::addPool(std::uint32_t id, std::unique_ptr<PoolBase> pool) {
    if (id >= pools_.size()) pools_.resize(id + 1);
    pools_[id] = std::move(pool);
    poolOrder_.push_back(pools_[id].get());
    if (pools_[id]->hasFixed()) fixedSteps_.push_back(pools_[id].get());
}

PoolBase& World::poolLike(const Component& c) {
    // A component of another world may be of a type this world has not made yet.
    if (c.typeId_ >= pools_.size() || !pools_[c.typeId_]) addPool(c.typeId_, c.world().pools_[c.typeId_]->emptyLike());
    return *pools_[c.typeId_];
}

// ---- copies

void World::copyTree(const Object& src, Object* parent, std::vector<std::pair<ObjectId, ObjectId>>& map,
                     std::vector<Component*>& made) {
    // A name of this world is interned here already.
    Object& o = objects_.allocate(src.w() == this ? src.name_ : internName(src.name()));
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
        PoolBase& pool = poolLike(*c);
        detail::objectForNext = &o;
        detail::worldForNext = number_;
        Component* copy = pool.clone(*c);
        copy->typeId_ = c->typeId_;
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
    return instantiateNamed(original, position, rotation, parent, nullptr);
}

Object& World::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent, std::string name) {
    return instantiateNamed(original, position, rotation, parent, &name);
}

Object& World::instantiateNamed(const Object& original, Vec3 position, Quat rotation, Object* parent,
                                std::string* name) {
    Scratch<std::pair<ObjectId, ObjectId>> mapList(copyMap_);
    Scratch<Component*> madeList(copyMade_);
    auto& map = *mapList;
    auto& made = *madeList;
    copyTree(original, nullptr, map, made);
    Object& root = *resolve(map.front().second);
    if (name) root.name_ = internName(std::move(*name));  // before the copy is listed by name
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
    Scratch<Object*> stackList(copyStack_);
    std::vector<Object*>& stack = *stackList;
    stack.push_back(&root);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        Object* p = o->parent();
        o->activeInHierarchy_ = o->active_ && (p ? p->activeInHierarchy_ : true);
        o->template_ = p ? p->template_ : false;
        if (!o->template_) names_.add(*o);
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

void World::instantiateRun(const Object& original, Vec3 position, Quat rotation, Object& parent, std::size_t n,
                           std::vector<Object*>& out) {
    out.clear();
    if (n == 0) return;
    if (!original.children_.empty()) {
        for (std::size_t i = 0; i < n; ++i) out.push_back(&instantiate(original, position, rotation, &parent));
        return;
    }
    out.reserve(n);
    LocalPose pose = original.localPose();
    pose.position = parent.inverseTransformPoint(position);
    pose.rotation = inverse(parent.rotation()) * rotation;
    const std::uint32_t name = original.w() == this ? original.name_ : internName(original.name());
    Scratch<Component*> sourceList(runSources_);
    Scratch<PoolBase*> poolList(runPools_);
    std::vector<Component*>& sources = *sourceList;
    std::vector<PoolBase*>& pools = *poolList;
    Scratch<System*> systemList(runSystems_);
    std::vector<System*>& systems = *systemList;
    for (System* s : systems_)
        if (s->followsCopiesOf(original)) systems.push_back(s);
    for (Component* c : original.components_)
        if (!c->dead_) {
            sources.push_back(c);
            pools.push_back(&poolLike(*c));
        }
    // In-tree references of a copy lead to the copy itself.
    struct Remap : RefVisitor {
        ObjectId from, to;
        void visit(ObjectId& id) override {
            if (id == from) id = to;
        }
    } remap;
    remap.from = original.id_;
    parent.children_.reserve(parent.children_.size() + n);
    ++batchDepth_;
    for (std::size_t i = 0; i < n; ++i) {
        Object& o = objects_.allocate(name);
        o.tag_ = original.tag_;
        o.layer_ = original.layer_;
        o.active_ = original.active_;
        o.storePose(pose);
        o.parent_ = parent.id_.index;
        parent.children_.push_back(o.id_.index);
        remap.to = o.id_;
        for (std::size_t k = 0; k < sources.size(); ++k) {
            detail::objectForNext = &o;
            detail::worldForNext = number_;
            Component* copy = pools[k]->clone(*sources[k]);
            copy->typeId_ = sources[k]->typeId_;
            o.components_.push_back(copy);
            copy->visitRefs(remap);
        }
        o.activeInHierarchy_ = o.active_ && parent.activeInHierarchy_;
        o.template_ = parent.template_;
        if (!o.template_) names_.add(o);
        for (System* s : systems) s->onActiveChanged(o);
        out.push_back(&o);
    }
    for (Object* o : out)
        for (Component* c : o->components_) componentAdded(*c);
    --batchDepth_;
    if (batchDepth_ == 0) flushAwake();
    // A copy has no children: its move reaches the systems alone.
    for (Object* o : out)
        for (System* s : systems) s->onMoved(*o);
}

Object& World::instantiate(const Object& original) {
    return instantiate(original, original.position(), original.rotation());
}

// ---- deaths

void World::killTree(Object& o) {
    if (o.dead_) return;
    for (auto idx : o.children_)
        if (Object* c = objectAt(idx)) killTree(*c);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->onDestroyed(o);
    if (!o.template_) names_.remove(o);
    for (Component* c : o.components_)
        if (!c->dead_) {
            stopAllRoutines(*c);
            c->dead_ = true;
            if (c->awoken_) c->onDestroy();
            deadComponents_.push_back(c);
        }
    objects_.markDead(o);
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
    objects_.countDeath();
    if (c.awoken_) c.onDestroy();
    auto& v = c.object_->components_;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    deadComponents_.push_back(&c);
}

void World::reclaim() {
    if (scheduler_.resuming()) return;
    // Pending starts of dead components go first: releasing a component ends its lifetime.
    if (!deadComponents_.empty()) pendingStart_.removeIf([](Component* c) { return c->dead_; });
    for (Component* c : deadComponents_) pools_[c->typeId_]->release(c);
    deadComponents_.clear();
    objects_.reclaim();
}

void World::dontDestroyOnLoad(Object& obj) {
    Object* root = &obj;
    while (Object* p = root->parent()) root = p;
    root->persistent_ = true;
}

void World::destroyScene() {
    for (std::uint32_t i = 0; i < objects_.slots(); ++i) {
        Object& o = objects_.slot(i);
        if (!o.inUse_ || o.dead_ || o.parent_ != UINT32_MAX || o.persistent_) continue;
        killTree(o);
    }
}

void World::build(const SceneBuilder& builder) {
    ++batchDepth_;
    builder(*this);
    --batchDepth_;
    if (batchDepth_ == 0) flushAwake();
}

void World::removeSystem(System* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---- clocks

void World::runStarts() {
    // A start step may make new components; they start in this same pass.
    if (pendingStart_.empty()) return;
    pendingStart_.forEach([](Component* c) {
        if (c->dead_ || c->started_) return;
        if (!c->object_->activeInHierarchy_ || c->object_->template_ || !c->enabled_) return;
        c->started_ = true;
        c->start();
    });
    pendingStart_.removeIf([](Component* c) { return c->dead_ || c->started_; });
}

void World::advance(double frameSeconds) {
    ++frame_;
    scheduler_.beginFrame();
    const double dt = std::clamp(frameSeconds, 0.0, kMaxCatchUp);
    deltaTime_ = dt;
    time_ += dt;

    scenes_.change(*this);
    runStarts();

    inFixed_ = true;
    while (fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        ++steps_;
        for (std::size_t i = 0; i < fixedSteps_.size(); ++i) fixedSteps_[i]->fixedStep();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFixedStep();
    }
    inFixed_ = false;

    // By index: a system may make another (input asks for physics), which joins the list.
    // By index: a system may make another (input asks for physics), which joins the list.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate();
    for (std::size_t i = 0; i < poolOrder_.size(); ++i)
        if (poolOrder_[i]->hasUpdate()) poolOrder_[i]->sweepUpdate();

    scheduler_.runRoutines(time_);
    scheduler_.runTimedCalls(time_);

    if (gui_) {
        gui_->beginPass();
        for (bool last : {false, true})
            for (std::size_t i = 0; i < poolOrder_.size(); ++i)
                if (poolOrder_[i]->hasGui() && poolOrder_[i]->guiLast() == last) poolOrder_[i]->sweepGui();
        gui_->endPass();
    }

    reclaim();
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
                c->startRoutine(e, arg);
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
void Component::stopRoutine(std::string_view name) { world().stopRoutine(*this, name); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }
int Component::runningRoutines(std::string_view name) const { return world().runningRoutines(*this, name); }
void Component::invoke(std::string_view name, float seconds) { world().invoke(*this, name, seconds); }

}  // namespace host
