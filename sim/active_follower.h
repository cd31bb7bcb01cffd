#pragma once
// Tells every component of type T when its object's active-in-hierarchy or template state
// changes, so T can keep its own copy of whether the clocks visit it instead of reading its
// object: those flags change only through the world's active hook (and when a copy is made,
// which runs the component's awake), which reaches every system.
#include "host/core/world.h"

namespace sim {

template <class T>
class ActiveFollower final : public host::System {
public:
    explicit ActiveFollower(host::World& w) { w.addSystem(this); }
    void onActiveChanged(host::Object& o) override {
        const std::uint32_t id = host::typeIdOf<T>();
        for (host::Component* c : o.components())
            if (c->typeId() == id) static_cast<T*>(c)->objectActiveChanged(o);
    }
};

}  // namespace sim
