#pragma once
// The attributes an element is read for, found in one walk over its attributes. The names are
// given in the order the writer writes them, so a file in that order is matched by a cursor
// that only moves forward; any other order, an attribute named twice or one that is not on
// the list falls back to a lookup by name, which finds what a search by name finds (the first
// attribute of the name).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace netfiles {

class AttributeSlots {
public:
    explicit AttributeSlots(std::vector<const char*> names) : names_(std::move(names)), found_(names_.size()) {
        for (std::size_t i = 0; i < names_.size(); ++i) slotOf_.emplace(names_[i], i);
    }

    // Finds the attributes of e: slot i holds the one named names[i], or none.
    void find(pugi::xml_node e) {
        std::fill(found_.begin(), found_.end(), pugi::xml_attribute{});
        std::size_t next = 0;
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            while (next < names_.size() && (names_[next][0] != name[0] || std::strcmp(names_[next], name) != 0))
                ++next;
            if (next == names_.size()) return byName(e);
            found_[next++] = a;
        }
    }

    pugi::xml_attribute operator[](std::size_t i) const { return found_[i]; }

private:
    void byName(pugi::xml_node e) {
        std::fill(found_.begin(), found_.end(), pugi::xml_attribute{});
        for (pugi::xml_attribute a : e.attributes()) {
            const auto it = slotOf_.find(a.name());
            if (it != slotOf_.end() && !found_[it->second]) found_[it->second] = a;
        }
    }

    std::vector<const char*> names_;
    std::unordered_map<std::string_view, std::size_t> slotOf_;
    std::vector<pugi::xml_attribute> found_;
};

}  // namespace netfiles
