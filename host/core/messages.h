#pragma once
// Operations reachable by name: named messages, timed routines started by name, timed calls.
// A component type lists them once:
//   static constexpr auto messages = host::messages(host::on("Add", &Counter::Add));
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {

class Routine;
class Component;

using MsgArg = std::variant<std::monostate, float, int, bool, Vec2, Vec3, Ref<Object>, std::string>;

template <class C, class F>
struct On {
    const char* name;
    F fn;
};
template <class C, class R, class... A>
constexpr On<C, R (C::*)(A...)> on(const char* name, R (C::*fn)(A...)) {
    return {name, fn};
}
template <class... E>
constexpr auto messages(E... e) {
    return std::tuple<E...>{e...};
}

// One entry of a type's table: call with an argument; `routine` is set for timed routines.
struct MessageEntry {
    std::string_view name;
    bool isRoutine = false;
    // Returns false when the argument does not fit the operation.
    std::function<bool(Component*, const MsgArg&, Routine* out)> call;
};
using MessageTable = std::vector<MessageEntry>;

namespace detail {
template <class A>
bool convertArg(const MsgArg& arg, std::decay_t<A>& out) {
    using D = std::decay_t<A>;
    if (auto p = std::get_if<D>(&arg)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_same_v<D, float>) {
        if (auto i = std::get_if<int>(&arg)) { out = static_cast<float>(*i); return true; }
    }
    if constexpr (std::is_same_v<D, int>) {
        if (auto f = std::get_if<float>(&arg)) { out = static_cast<int>(*f); return true; }
    }
    return false;
}

template <class C, class R, class... A>
MessageEntry makeEntry(const char* name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "named operations take at most one argument");
    MessageEntry e;
    e.name = name;
    e.isRoutine = std::is_same_v<R, Routine>;
    e.call = [fn](Component* c, const MsgArg& arg, Routine* out) -> bool {
        C* self = static_cast<C*>(c);
        if constexpr (sizeof...(A) == 0) {
            if constexpr (std::is_same_v<R, Routine>) {
                *out = (self->*fn)();
            } else {
                (self->*fn)();
            }
            return true;
        } else {
            using A0 = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            A0 v{};
            if (!convertArg<A0>(arg, v)) return false;
            if constexpr (std::is_same_v<R, Routine>) {
                *out = (self->*fn)(v);
            } else {
                (self->*fn)(v);
            }
            return true;
        }
    };
    return e;
}
}  // namespace detail

template <class T>
const MessageTable& messageTableFor() {
    static const MessageTable table = [] {
        MessageTable t;
        if constexpr (requires { T::messages; }) {
            std::apply([&](auto... e) { (t.push_back(detail::makeEntry(e.name, e.fn)), ...); }, T::messages);
        }
        return t;
    }();
    return table;
}

// The table entry of T's timed routine of that name, for a caller that starts it often (no
// search by name each time); the name must be one T lists.
template <class T>
const MessageEntry& routineEntry(std::string_view name) {
    for (const MessageEntry& e : messageTableFor<T>())
        if (e.isRoutine && e.name == name) return e;
    std::abort();
}

// Delivers at once to every component of `obj` that has the operation; logs one line when none
// has it. Returns whether any component answered.
bool send(Object& obj, std::string_view name, const MsgArg& arg = {});
bool send(Object* obj, std::string_view name, const MsgArg& arg = {});

}  // namespace host
