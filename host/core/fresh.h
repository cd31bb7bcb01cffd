#pragma once
// A component field that a copy of the component does not take over: the copy starts from
// T{} (what it caches about its own object, which the original's value would not describe).
namespace host {

template <class T>
struct Fresh {
    T v{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
};

}  // namespace host
