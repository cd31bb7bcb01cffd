#pragma once
// The children of one element by name, found in one walk: a net's root holds a hundred
// thousand "N" elements, and a lookup by name for each kind would pass over all of them
// again. Each kind is then read from its first element on, over its siblings, in document
// order (as a search by name finds them).
#include <cstddef>

#include <pugixml.hpp>

namespace netfiles {

inline bool sameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The next sibling of n named `name` (none at the end).
inline pugi::xml_node nextNamed(pugi::xml_node n, const char* name) {
    for (n = n.next_sibling(); n; n = n.next_sibling())
        if (sameName(n.name(), name)) return n;
    return {};
}

// The elements named `name` from `first` (one of them, or none) on.
class NamedRun {
public:
    NamedRun(pugi::xml_node first, const char* name) : first_(first), name_(name) {}
    struct Iterator {
        pugi::xml_node n;
        const char* name;
        Iterator& operator++() {
            n = nextNamed(n, name);
            return *this;
        }
        bool operator!=(const Iterator& o) const { return n != o.n; }
        pugi::xml_node operator*() const { return n; }
    };
    Iterator begin() const { return {first_, name_}; }
    Iterator end() const { return {pugi::xml_node(), name_}; }

private:
    pugi::xml_node first_;
    const char* name_;
};

// The first child of each of `N` names, in one walk over the children.
template <std::size_t N>
class FirstChildren {
public:
    FirstChildren(pugi::xml_node parent, const char* const (&names)[N]) : names_(names) {
        std::size_t left = N;
        for (pugi::xml_node c = parent.first_child(); c && left > 0; c = c.next_sibling())
            for (std::size_t i = 0; i < N; ++i)
                if (!first_[i] && sameName(c.name(), names[i])) {
                    first_[i] = c;
                    --left;
                    break;
                }
    }
    // The children named names[i], in document order.
    NamedRun operator[](std::size_t i) const { return {first_[i], names_[i]}; }

private:
    const char* const (&names_)[N];
    pugi::xml_node first_[N];
};

}  // namespace netfiles
