#pragma once
// A member that reads and writes like a plain field while its owner keeps the value: a read
// asks the owner for it (it may be computed), a write hands it to the owner.
//
// Field is a type with three static functions:
//   T get(const Owner&);  void set(Owner&, T);  std::size_t offset();  // of this member in Owner
// The member takes no room of its own when declared [[no_unique_address]]; copying the owner
// copies nothing through it (the owner copies its own state).
#include <cstddef>
#include <cstdint>

namespace host {

template <class Owner, class T, class Field>
class Computed {
public:
    Computed() = default;
    Computed& operator=(const Computed& o) {
        Field::set(owner(), Field::get(o.owner()));
        return *this;
    }
    Computed& operator=(const T& v) {
        Field::set(owner(), v);
        return *this;
    }
    template <class U>
    Computed& operator+=(const U& v) {
        return *this = static_cast<T>(value() + v);
    }
    template <class U>
    Computed& operator-=(const U& v) {
        return *this = static_cast<T>(value() - v);
    }
    operator T() const { return Field::get(owner()); }
    T value() const { return Field::get(owner()); }

private:
    // Only the owner copies one (a copy standing alone would have no owner): `auto v = o.f`
    // does not compile, `float v = o.f` reads the value.
    friend Owner;
    Computed(const Computed&) {}
    Owner& owner() const {
        return *reinterpret_cast<Owner*>(reinterpret_cast<std::uintptr_t>(this) - Field::offset());
    }
};

}  // namespace host

// offsetof on a class with virtual functions is conditionally supported; GCC and Clang give
// the member's offset as for any other class without virtual bases.
#define NG_MEMBER_OFFSET(Owner, member)                                              \
    ([]() -> std::size_t {                                                           \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") \
        return offsetof(Owner, member);                                              \
        _Pragma("GCC diagnostic pop")                                                \
    }())
