#pragma once
// Memory for the big, long-lived stores (object slots, component pools and their dense cells).
// Blocks are carved from large regions that ask the system for huge pages: records reached at
// random across hundreds of megabytes then miss the address-translation caches far less often.
// Freed blocks are kept for the next block of the same size; regions live as long as the
// process. Sanitizer builds use the ordinary heap so misuse stays visible.
#include <cstddef>
#include <memory>
#include <utility>

namespace host {

void* bulkAllocate(std::size_t bytes, std::size_t align);
void bulkFree(void* p, std::size_t bytes, std::size_t align) noexcept;

// n default-initialized T (as new T[n]) in bulk memory; owns them.
template <class T>
class BulkArray {
public:
    BulkArray() = default;
    explicit BulkArray(std::size_t n) : p_(static_cast<T*>(bulkAllocate(n * sizeof(T), alignof(T)))), n_(n) {
        std::uninitialized_default_construct_n(p_, n);
    }
    BulkArray(BulkArray&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
    BulkArray& operator=(BulkArray&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
            n_ = std::exchange(o.n_, 0);
        }
        return *this;
    }
    ~BulkArray() { reset(); }

    T& operator[](std::size_t i) const { return p_[i]; }
    T* get() const { return p_; }

private:
    void reset() noexcept {
        if (!p_) return;
        std::destroy_n(p_, n_);
        bulkFree(p_, n_ * sizeof(T), alignof(T));
        p_ = nullptr;
        n_ = 0;
    }
    T* p_ = nullptr;
    std::size_t n_ = 0;
};

// A standard allocator over bulk memory, for containers read at random on the step's path.
template <class T>
struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(bulkAllocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { bulkFree(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const BulkAllocator<U>&) const {
        return true;
    }
};

}  // namespace host
