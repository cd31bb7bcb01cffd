#pragma once
// The components of one object, in the order they were added. Most objects (synapses, by the
// million) carry one, kept inline; more move to the heap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

class Component;

class ComponentList {
public:
    ComponentList() = default;
    ComponentList(const ComponentList& o) { assign(o.begin(), o.size()); }
    ComponentList& operator=(const ComponentList& o) {
        if (this != &o) {
            ComponentList copy(o);
            swap(copy);
        }
        return *this;
    }
    ~ComponentList() {
        if (cap_ > kInline) delete[] heap_;
    }

    Component* const* begin() const { return data(); }
    Component* const* end() const { return data() + size_; }
    Component** begin() { return data(); }
    Component** end() { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Component* operator[](std::size_t i) const { return data()[i]; }
    operator std::vector<Component*>() const { return {begin(), end()}; }

    void push_back(Component* c) {
        if (size_ == cap_) grow();
        data()[size_++] = c;
    }
    // Removes [first, last), keeping the order of the rest.
    void erase(Component** first, Component** last) {
        Component** e = end();
        std::move(last, e, first);
        size_ -= static_cast<std::uint32_t>(last - first);
    }

private:
    static constexpr std::uint32_t kInline = 1;
    Component** data() { return cap_ > kInline ? heap_ : inline_; }
    Component* const* data() const { return cap_ > kInline ? heap_ : inline_; }
    void grow() {
        const std::uint32_t cap = cap_ * 2;
        auto* p = new Component*[cap];
        std::copy(begin(), end(), p);
        if (cap_ > kInline) delete[] heap_;
        heap_ = p;
        cap_ = cap;
    }
    void assign(Component* const* src, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) push_back(src[i]);
    }
    void swap(ComponentList& o) {
        ComponentList* a = this;
        ComponentList* b = &o;
        // Inline entries live in the object itself, so swap by value.
        unsigned char tmp[sizeof(ComponentList)];
        std::memcpy(tmp, static_cast<void*>(a), sizeof tmp);
        std::memcpy(static_cast<void*>(a), static_cast<void*>(b), sizeof tmp);
        std::memcpy(static_cast<void*>(b), tmp, sizeof tmp);
    }

    union {
        Component* inline_[kInline] = {};
        Component** heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = kInline;
};

}  // namespace host
