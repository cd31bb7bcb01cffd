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
// The pool slot of the component being made (set by its pool just before), so its constructor
// knows it.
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

// The enabled flag: reads and writes like a bool; a change is told to its component first.
class EnabledFlag {
public:
    EnabledFlag(bool v = true) : v_(v) {}
    EnabledFlag(const EnabledFlag& o) : v_(o.v_) {}
    EnabledFlag& operator=(const EnabledFlag& o) { return *this = o.v_; }
    inline EnabledFlag& operator=(bool v);
    operator bool() const { return v_; }

private:
    bool v_;
};

class Component {
public:
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    World& world() const { return *detail::worlds[worldNumber_]; }
    bool alive() const { return !dead_; }
    bool started() const { return started_; }
    // Awake has run, so onDestroy will.
    bool awoken() const { return awoken_; }
    std::uint32_t typeId() const { return typeId_; }
    // Its place in its type's pool (reused after it is gone).
    std::uint32_t slot() const { return slot_; }

    // `enabled` (declared last, beside the other flags): whether the clocks visit it.

    // Timed routines of this component, by name (see messages).
    void startRoutine(std::string_view name, const MsgArg& arg = {});
    // The same for an entry of this component's table (see routineEntry).
    void startRoutine(const MessageEntry& entry, const MsgArg& arg);
    void startRoutine(const MessageEntry& entry);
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
    virtual void onMouseOver() {}
    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}

    // A little before one of its routines resumes: may ask for memory it will read then (a
    // hint; it must change nothing). Stage 0 comes some resumes ahead, soon after the owner's
    // first lines were asked for; it answers the later stage it wants (1, or 2 just before the
    // resume), or 0 for none, and so does stage 1: a stage's reads may rest on what the stage
    // before asked for, and an owner with nothing more to ask is not called again.
    virtual int aboutToResume(int /*stage*/) const { return 0; }
    // Just before `enabled` changes to `next`.
    virtual void enabledChanging(bool /*next*/) {}

    virtual const MessageTable& messageTable() const = 0;
    virtual void visitRefs(RefVisitor&) {}

protected:
    Component() = default;
    Component(const Component& o) : enabled(o.enabled) {}
    Component& operator=(const Component& o) {
        enabled = o.enabled;
        return *this;
    }

private:
    friend class World;
    friend class Object;
    template <class T>
    friend class Pool;
    // The fields are packed: a component's own fields may begin in the last bytes of its
    // first cache line (its world is found by number, not kept as a pointer).
    Object* object_ = nullptr;
    std::uint32_t typeId_ = 0;
    std::uint32_t slot_ = detail::slotForNext;
    std::int32_t routineHead_ = -1;
    bool awoken_ = false;
    bool started_ = false;
    bool dead_ = false;
    std::uint8_t worldNumber_ = 0;

public:
    EnabledFlag enabled;

private:
    // The one routine in pieces the type may run in the record itself (its kOwnRoutine),
    // while it runs there: the next piece and the World's own-routine bits.
    std::uint8_t ownPiece_ = 0;
    std::uint8_t ownState_ = 0;
};

EnabledFlag& EnabledFlag::operator=(bool v) {
    if (v != v_) {
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
        auto* owner = reinterpret_cast<Component*>(reinterpret_cast<std::uintptr_t>(this) - offsetof(Component, enabled));
        _Pragma("GCC diagnostic pop");
        owner->enabledChanging(v);
        v_ = v;
    }
    return *this;
}

template <class T>
class Behaviour : public Component {
public:
    const MessageTable& messageTable() const override { return messageTableFor<T>(); }
    void visitRefs(RefVisitor& v) override {
        if constexpr (requires(T& t) { t.refs(v); }) static_cast<T*>(this)->refs(v);
    }
};

}  // namespace host
