#pragma once
// The children of one element by name, found in one walk: a net's root holds a hundred
// thousand "N" elements, and a lookup by name for each kind would pass over all of them
// again. Each kind is then read from its first element to its last, over their siblings, in
// document order (as a search by name finds them).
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

// The elements named `name` from `first` to `last` (both of them, or none).
class NamedRun {
public:
    NamedRun(pugi::xml_node first, pugi::xml_node last, const char* name) : first_(first), last_(last), name_(name) {}
    struct Iterator {
        pugi::xml_node n, last;
        const char* name;
        Iterator& operator++() {
            n = n == last ? pugi::xml_node() : nextNamed(n, name);
            return *this;
        }
        bool operator!=(const Iterator& o) const { return n != o.n; }
        pugi::xml_node operator*() const { return n; }
    };
    Iterator begin() const { return {first_, last_, name_}; }
    Iterator end() const { return {pugi::xml_node(), last_, name_}; }

private:
    pugi::xml_node first_, last_;
    const char* name_;
};

// The first and the last child of each of `N` names, in one walk over the children.
template <std::size_t N>
class FirstChildren {
public:
    FirstChildren(pugi::xml_node parent, const char* const (&names)[N]) : names_(names) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            const char* name = c.name();
            for (std::size_t i = 0; i < N; ++i)
                if (sameName(name, names[i])) {
                    if (!first_[i]) first_[i] = c;
                    last_[i] = c;
                    ++count_[i];
                    break;
                }
        }
    }
    // The children named names[i], in document order.
    NamedRun operator[](std::size_t i) const { return {first_[i], last_[i], names_[i]}; }
    std::size_t count(std::size_t i) const { return count_[i]; }

private:
    const char* const (&names_)[N];
    pugi::xml_node first_[N], last_[N];
    std::size_t count_[N] = {};
};

}  // namespace netfiles
