#pragma once
// A growable array of a trivially copyable type whose append is a few inline instructions
// (growth, rare once the array is reused, is out of line): for lists that take thousands of
// entries in each step.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

template <class T>
class TrivialVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    TrivialVector() = default;
    TrivialVector(const TrivialVector&) = delete;
    TrivialVector& operator=(const TrivialVector&) = delete;
    TrivialVector(TrivialVector&& o) noexcept { swap(o); }
    TrivialVector& operator=(TrivialVector&& o) noexcept {
        TrivialVector(std::move(o)).swap(*this);
        return *this;
    }
    ~TrivialVector() { std::free(begin_); }

    void swap(TrivialVector& o) noexcept {
        std::swap(begin_, o.begin_);
        std::swap(end_, o.end_);
        std::swap(cap_, o.cap_);
    }

    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    std::size_t capacity() const { return static_cast<std::size_t>(cap_ - begin_); }
    T* begin() { return begin_; }
    T* end() { return end_; }
    const T* begin() const { return begin_; }
    const T* end() const { return end_; }
    T& operator[](std::size_t i) { return begin_[i]; }
    const T& operator[](std::size_t i) const { return begin_[i]; }
    T& front() { return *begin_; }
    T& back() { return end_[-1]; }

    // A new last entry, not initialized: the caller writes all of it.
    T& append() {
        if (end_ == cap_) [[unlikely]]
            grow(size() + 1);
        return *end_++;
    }
    void push_back(const T& v) {
        const T copy = v;  // v may be an entry, which growing moves
        append() = copy;
    }
    // Appends [from, to), which must not lie in this array.
    void append(const T* from, const T* to) {
        const std::size_t n = static_cast<std::size_t>(to - from);
        if (n > static_cast<std::size_t>(cap_ - end_)) grow(size() + n);
        if (n) std::memcpy(static_cast<void*>(end_), from, n * sizeof(T));
        end_ += n;
    }
    void clear() { end_ = begin_; }
    // Keeps the first n entries (n at most size()).
    void truncate(std::size_t n) { end_ = begin_ + n; }

private:
    [[gnu::noinline]] void grow(std::size_t atLeast) {
        std::size_t cap = capacity() < 16 ? 16 : capacity() * 2;
        while (cap < atLeast) cap *= 2;
        const std::size_t n = size();
        void* p = std::realloc(static_cast<void*>(begin_), cap * sizeof(T));
        if (!p) throw std::bad_alloc();
        begin_ = static_cast<T*>(p);
        end_ = begin_ + n;
        cap_ = begin_ + cap;
    }

    T* begin_ = nullptr;
    T* end_ = nullptr;
    T* cap_ = nullptr;
};

}  // namespace host
