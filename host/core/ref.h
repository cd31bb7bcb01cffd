#pragma once
// Weak handles to scene objects and components: a slot and a generation, so a handle to a
// destroyed object simply reads as none.
#include <cstdint>
#include <type_traits>

namespace host {

class World;
class Object;
class Component;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t tag = 0;  // generation (low 24 bits) and world number (high 8 bits); 0 is none
    bool valid() const { return tag != 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

// Resolves an id to a live object, or nullptr.
Object* resolveObject(ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p);
    Ref(const T& p) : Ref(&p) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator!() const { return get() == nullptr; }
    ObjectId id() const { return id_; }
    void setId(ObjectId id) { id_ = id; }
    void reset() { id_ = {}; }
    // Same object (components: same object and type), both none counting as equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

}  // namespace host
