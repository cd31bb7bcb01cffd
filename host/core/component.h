#pragma once
// Components: plain structs with public fields and the hooks they use.
//
// A component derives from Behaviour<Self>. The per-clock hooks are plain member functions,
// found at compile time and swept per type over its pool without virtual calls:
//   void fixedUpdate();  void update();  void onGui();
// The rare hooks are virtual: awake (at creation), start (first active frame), onDestroy, and
// the pointer hooks called on the object under the pointer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/messages.h"
#include "host/core/ref.h"
#include "host/core/ref_list.h"

namespace host {

class World;
class Object;

namespace detail {
// The live worlds by number (see World::worldNumber); 0 is none.
extern World* worlds[256];
// The object and pool slot of the component being made (set just before it is built), so its
// constructor knows its object, its world and its place.
inline thread_local Object* objectForNext = nullptr;
inline thread_local std::uint8_t worldForNext = 0;
inline thread_local std::uint32_t slotForNext = 0;
}  // namespace detail

// Visits every reference a component holds, so template copies can remap in-tree references.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visit(ObjectId& id) = 0;
    template <class T>
    void operator()(Ref<T>& r) {
        ObjectId id = r.id();
        visit(id);
        r.setId(id);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& v) {
        for (auto& r : v) (*this)(r);
    }
    template <class T>
    void operator()(RefList<T>& v) {
        for (auto& r : v) (*this)(r);
    }
};

std::uint32_t nextTypeId();
// Inlined: pools are found by it on the step's path, and the call would cost more than the
// test of the guard.
template <class T>
[[gnu::always_inline]] inline std::uint32_t typeIdOf() {
    static const std::uint32_t id = nextTypeId();
    return id;
}

class Component {
public:
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    World& world() const { return *detail::worlds[worldNumber_]; }
    bool alive() const { return !dead_; }
    bool started() const { return started_; }
    // Its place in its type's pool (reused after it is gone).
    std::uint32_t slot() const { return slot_; }
    // Its type's number in this process (typeIdOf).
    std::uint32_t typeId() const { return typeId_; }

    // Whether the clocks visit it; a change is told to the component first (enabledChanging).
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) {
        if (v == enabled_) return;
        enabledChanging(v);
        enabled_ = v;
    }

    // Timed routines of this component, by name (see messages).
    void startRoutine(std::string_view name, const MsgArg& arg = {});
    // The same for an entry of this component's table (see routineEntry).
    void startRoutine(const MessageEntry& entry, const MsgArg& arg = {});
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutines(std::string_view name) const;
    // Runs the named operation of this component once after `seconds`.
    void invoke(std::string_view name, float seconds);

    virtual void awake() {}
    virtual void start() {}
    virtual void onDestroy() {}
    virtual void onMouseEnter() {}
    virtual void onMouseExit() {}
    virtual void onMouseDown() {}

    // Just before `enabled` changes to `next`.
    virtual void enabledChanging(bool /*next*/) {}
    // After its object's active-in-hierarchy or template state changed.
    virtual void activeChanged() {}
    // Timed routines a system runs for this component outside the world's routine records (a
    // state machine woken through a WakeSource): counted by runningRoutines and stopped by
    // stopRoutine and stopAllRoutines like the others ("" names every routine).
    virtual int systemRoutines(std::string_view /*name*/) const { return 0; }
    virtual void stopSystemRoutines(std::string_view /*name*/) {}

    virtual const MessageTable& messageTable() const = 0;
    virtual void visitRefs(RefVisitor&) {}

protected:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component& o) {
        enabled_ = o.enabled_;
        return *this;
    }

private:
    friend class World;
    friend class Object;
    friend class Scheduler;
    template <class T>
    friend class Pool;
    // Its world is found by number, not kept as a pointer: a component made by the million
    // then keeps its own fields in the bytes these leave.
    Object* object_ = detail::objectForNext;
    std::uint32_t typeId_ = 0;
    std::uint32_t slot_ = detail::slotForNext;
    std::int32_t routineHead_ = -1;
    bool awoken_ = false;
    bool started_ = false;
    bool dead_ = false;
    std::uint8_t worldNumber_ = detail::worldForNext;
    bool enabled_ = true;
};

template <class T>
class Behaviour : public Component {
public:
    const MessageTable& messageTable() const override { return messageTableFor<T>(); }
    void visitRefs(RefVisitor& v) override {
        if constexpr (requires(T& t) { t.refs(v); }) static_cast<T*>(this)->refs(v);
    }
};

}  // namespace host
