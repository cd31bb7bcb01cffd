#pragma once
// A list of components in the order they were added, kept as runs: a component that lies one
// step past the last run's end (by the same stride) lengthens it. Components made one after
// another in a pool lie at a fixed stride, so a million components waiting for their
// start step take a few runs instead of a million pointers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class Component;

class ComponentRuns {
public:
    bool empty() const { return runs_.empty(); }

    void push_back(Component* c) {
        const auto a = reinterpret_cast<std::uintptr_t>(c);
        if (!runs_.empty()) {
            Run& r = runs_.back();
            if (r.count == 1 && a > r.first) {
                r.stride = a - r.first;
                r.count = 2;
                return;
            }
            if (r.count > 1 && a == r.first + r.stride * r.count) {
                ++r.count;
                return;
            }
        }
        runs_.push_back({a, 0, 1});
    }

    // Calls f on every component in order, including those pushed while it runs (they come
    // after the others).
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t k = 0; k < runs_.size(); ++k)
            for (std::size_t i = 0; i < runs_[k].count; ++i) f(runs_[k].at(i));
    }

    // Keeps, in order, the components for which drop(c) is false.
    template <class P>
    void removeIf(P&& drop) {
        ComponentRuns kept;
        forEach([&](Component* c) {
            if (!drop(c)) kept.push_back(c);
        });
        runs_.swap(kept.runs_);
    }

private:
    struct Run {
        std::uintptr_t first;
        std::uintptr_t stride;
        std::size_t count;
        Component* at(std::size_t i) const { return reinterpret_cast<Component*>(first + stride * i); }
    };
    std::vector<Run> runs_;
};

}  // namespace host
