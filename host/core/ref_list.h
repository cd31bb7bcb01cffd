#pragma once
// A list of handles that counts its changes: every non-const access (which may change an
// entry) adds one to version(), so a reader can tell whether what it found in the list still
// stands without reading the list again.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/core/ref.h"

namespace host {

template <class T>
class RefList {
public:
    using value_type = Ref<T>;
    using iterator = typename std::vector<Ref<T>>::iterator;
    using const_iterator = typename std::vector<Ref<T>>::const_iterator;

    RefList() = default;
    RefList(std::initializer_list<Ref<T>> l) : v_(l) {}
    RefList(const RefList& o) : v_(o.v_) {}
    RefList& operator=(const RefList& o) {
        ++version_;
        v_ = o.v_;
        return *this;
    }

    std::uint64_t version() const { return version_; }

    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    std::size_t capacity() const { return v_.capacity(); }
    const Ref<T>& operator[](std::size_t i) const { return v_[i]; }
    const Ref<T>& back() const { return v_.back(); }
    const Ref<T>& front() const { return v_.front(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    const_iterator cbegin() const { return v_.cbegin(); }
    const_iterator cend() const { return v_.cend(); }
    const std::vector<Ref<T>>& items() const { return v_; }

    Ref<T>& operator[](std::size_t i) { return (++version_, v_[i]); }
    Ref<T>& back() { return (++version_, v_.back()); }
    Ref<T>& front() { return (++version_, v_.front()); }
    iterator begin() { return (++version_, v_.begin()); }
    iterator end() { return (++version_, v_.end()); }
    void reserve(std::size_t n) { v_.reserve(n); }
    void clear() { (++version_, v_.clear()); }
    void push_back(const Ref<T>& r) {
        ++version_;
        const Ref<T> copy = r;  // r may be one of the entries, which growing moves
        grow();
        v_.push_back(copy);
    }
    template <class... A>
    Ref<T>& emplace_back(A&&... a) {
        ++version_;
        const Ref<T> made(static_cast<A&&>(a)...);
        grow();
        return v_.emplace_back(made);
    }
    void pop_back() { (++version_, v_.pop_back()); }
    iterator erase(const_iterator p) { return (++version_, v_.erase(p)); }
    iterator erase(const_iterator a, const_iterator b) { return (++version_, v_.erase(a, b)); }
    iterator insert(const_iterator p, const Ref<T>& r) { return (++version_, v_.insert(p, r)); }
    void resize(std::size_t n) { (++version_, v_.resize(n)); }

private:
    // Lists grow by half again rather than doubling: a list filled one by one then keeps
    // little spare room.
    void grow() {
        if (v_.size() == v_.capacity()) v_.reserve(v_.size() + v_.size() / 2 + 1);
    }
    std::vector<Ref<T>> v_;
    std::uint64_t version_ = 0;
};

}  // namespace host
