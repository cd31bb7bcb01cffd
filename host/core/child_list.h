#pragma once
// The children of one object by slot index, in order. Most objects have none, so the list
// takes one pointer until the first child comes; then it points at one heap block holding the
// size, the capacity and the entries.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace host {

class ChildList {
public:
    ChildList() = default;
    ChildList(const ChildList& o) {
        if (o.empty()) return;
        b_ = allocate(o.b_->size);
        std::copy(o.begin(), o.end(), items(b_));
        b_->size = o.b_->size;
    }
    ChildList(ChildList&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    // By value: copies and moves both end in a swap.
    ChildList& operator=(ChildList o) noexcept {
        std::swap(b_, o.b_);
        return *this;
    }
    ~ChildList() { ::operator delete(b_); }

    const std::uint32_t* begin() const { return b_ ? items(b_) : nullptr; }
    const std::uint32_t* end() const { return b_ ? items(b_) + b_->size : nullptr; }
    std::size_t size() const { return b_ ? b_->size : 0; }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t i) const { return items(b_)[i]; }
    std::vector<std::uint32_t> copy() const { return {begin(), end()}; }

    void push_back(std::uint32_t i) {
        if (!b_ || b_->size == b_->cap) {
            // By half again rather than doubling, as children often come one by one. The
            // first block holds four: the heap's smallest piece has room for them anyway.
            const std::uint32_t n = static_cast<std::uint32_t>(size());
            Block* b = allocate(std::max<std::uint32_t>(4, n + n / 2 + 1));
            if (b_) std::copy(begin(), end(), items(b));
            b->size = n;
            ::operator delete(b_);
            b_ = b;
        }
        items(b_)[b_->size++] = i;
    }
    // Room for n entries in all (children made together take one block).
    void reserve(std::size_t n) {
        if (n <= (b_ ? b_->cap : 0)) return;
        Block* b = allocate(static_cast<std::uint32_t>(n));
        if (b_) std::copy(begin(), end(), items(b));
        b->size = static_cast<std::uint32_t>(size());
        ::operator delete(b_);
        b_ = b;
    }
    // Removes the first entry equal to i, if any.
    void remove(std::uint32_t i) {
        if (!b_) return;
        std::uint32_t* first = items(b_);
        std::uint32_t* last = first + b_->size;
        std::uint32_t* at = std::find(first, last, i);
        if (at == last) return;
        std::move(at + 1, last, at);
        --b_->size;
    }

private:
    struct Block {
        std::uint32_t size = 0, cap = 0;
    };
    static std::uint32_t* items(Block* b) { return reinterpret_cast<std::uint32_t*>(b + 1); }
    static Block* allocate(std::uint32_t cap) {
        void* p = ::operator new(sizeof(Block) + cap * sizeof(std::uint32_t));
        Block* b = new (p) Block;
        b->cap = cap;
        return b;
    }

    Block* b_ = nullptr;
};

}  // namespace host
