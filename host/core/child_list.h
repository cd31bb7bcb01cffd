#pragma once
// The children of one object by slot index, in order. Most objects have none, so the list
// takes one pointer until the first child comes.
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class ChildList {
public:
    ChildList() = default;
    ChildList(const ChildList& o) : v_(o.v_ ? std::make_unique<std::vector<std::uint32_t>>(*o.v_) : nullptr) {}
    ChildList(ChildList&&) noexcept = default;
    ChildList& operator=(const ChildList& o) {
        v_ = o.v_ ? std::make_unique<std::vector<std::uint32_t>>(*o.v_) : nullptr;
        return *this;
    }
    ChildList& operator=(ChildList&&) noexcept = default;

    const std::uint32_t* begin() const { return v_ ? v_->data() : nullptr; }
    const std::uint32_t* end() const { return v_ ? v_->data() + v_->size() : nullptr; }
    std::size_t size() const { return v_ ? v_->size() : 0; }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t i) const { return (*v_)[i]; }
    std::vector<std::uint32_t> copy() const { return v_ ? *v_ : std::vector<std::uint32_t>{}; }

    void push_back(std::uint32_t i) {
        if (!v_) v_ = std::make_unique<std::vector<std::uint32_t>>();
        // By half again rather than doubling, as a neuron's synapses come one by one.
        if (v_->size() == v_->capacity()) v_->reserve(v_->size() + v_->size() / 2 + 1);
        v_->push_back(i);
    }
    // Removes the first entry equal to i, if any.
    void remove(std::uint32_t i) {
        if (!v_) return;
        for (std::size_t k = 0; k < v_->size(); ++k)
            if ((*v_)[k] == i) {
                v_->erase(v_->begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
    }

private:
    std::unique_ptr<std::vector<std::uint32_t>> v_;
};

}  // namespace host
