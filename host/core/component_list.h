#pragma once
// The components of one object, in the order they were added. Most objects (those made by the
// million) carry one, so the list is one word: that component itself, or, once a second comes,
// a heap block (size, capacity, entries) marked by the word's low bit.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace host {

class Component;

class ComponentList {
public:
    ComponentList() = default;
    ComponentList(const ComponentList& o) {
        for (Component* c : o) push_back(c);
    }
    ComponentList(ComponentList&& o) noexcept : one_(std::exchange(o.one_, nullptr)) {}
    // By value: copies and moves both end in a swap.
    ComponentList& operator=(ComponentList o) noexcept {
        std::swap(one_, o.one_);
        return *this;
    }
    ~ComponentList() {
        if (onHeap()) ::operator delete(block());
    }

    Component* const* begin() const { return onHeap() ? items(block()) : &one_; }
    Component* const* end() const { return begin() + size(); }
    Component** begin() { return onHeap() ? items(block()) : &one_; }
    Component** end() { return begin() + size(); }
    std::size_t size() const { return onHeap() ? block()->size : (one_ != nullptr); }
    bool empty() const { return size() == 0; }
    Component* operator[](std::size_t i) const { return begin()[i]; }
    operator std::vector<Component*>() const { return {begin(), end()}; }

    void push_back(Component* c) {
        assert(c && (reinterpret_cast<std::uintptr_t>(c) & kHeap) == 0);
        if (!onHeap()) {
            if (!one_) {
                one_ = c;
                return;
            }
            Block* b = allocate(2);
            items(b)[0] = one_;
            b->size = 1;
            setBlock(b);
        }
        Block* b = block();
        if (b->size == b->cap) {
            Block* bigger = allocate(b->cap * 2);
            std::copy(items(b), items(b) + b->size, items(bigger));
            bigger->size = b->size;
            ::operator delete(b);
            setBlock(bigger);
            b = bigger;
        }
        items(b)[b->size++] = c;
    }
    // Removes [first, last), keeping the order of the rest.
    void erase(Component** first, Component** last) {
        Component** e = end();
        std::move(last, e, first);
        const auto gone = static_cast<std::uint32_t>(last - first);
        if (onHeap()) block()->size -= gone;
        else if (gone) one_ = nullptr;
    }

private:
    struct Block {
        std::uint32_t size = 0, cap = 0;
    };
    static_assert(sizeof(Block) % alignof(Component*) == 0);
    static constexpr std::uintptr_t kHeap = 1;

    bool onHeap() const { return (reinterpret_cast<std::uintptr_t>(one_) & kHeap) != 0; }
    Block* block() const { return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(one_) & ~kHeap); }
    void setBlock(Block* b) { one_ = reinterpret_cast<Component*>(reinterpret_cast<std::uintptr_t>(b) | kHeap); }
    static Component** items(Block* b) { return reinterpret_cast<Component**>(b + 1); }
    static Block* allocate(std::uint32_t cap) {
        void* p = ::operator new(sizeof(Block) + cap * sizeof(Component*));
        Block* b = new (p) Block;
        b->cap = cap;
        return b;
    }

    // The only component, or none, or (low bit set) the block.
    Component* one_ = nullptr;
};

}  // namespace host
