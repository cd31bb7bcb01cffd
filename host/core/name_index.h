#pragma once
// Names and tags: the world's one copy of every object name (objects keep its number), the
// process's tags, and the indexes that answer searches by name and tag without a pass over
// all objects. Templates and dead objects are never listed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/object.h"

namespace host {

class ObjectStore;

class NameIndex {
public:
    explicit NameIndex(const ObjectStore& objects);
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // The number of the world's one copy of a name, and its text (number 0 is the empty name).
    std::uint32_t intern(std::string name);
    // Room for n more names (and objects listed under them) without growing the tables.
    void reserve(std::size_t n);
    const std::string& text(std::uint32_t name) const { return *text_[name]; }
    // Tags are numbered for the whole process.
    static std::uint16_t internTag(std::string_view tag);
    static const std::string& tagName(std::uint16_t id);

    // Lists o under its name and tag, and takes it off them.
    void add(Object& o);
    void remove(Object& o);
    void nameChanged(Object& o, std::uint32_t old);
    void tagChanged(Object& o, std::uint16_t old);

    // The first made of the objects with this name or tag.
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;  // in creation order
    std::size_t countWithTag(std::string_view tag) const;

private:
    // The objects under one name or tag, by slot. A removal only lowers `live` and clears
    // the object's mark, so an object keeps no place in the list; entries that no longer
    // hold (the object left, was renamed or died, or its slot came back listed twice) are
    // skipped by the searches and dropped once they are half of the list.
    struct Index {
        std::vector<std::uint32_t> items;
        std::size_t live = 0;
        std::uint32_t name = 0;  // a name index: the name's number
        std::uint16_t tag = 0;   // a tag index: the tag
    };
    // Names are listed by their number, tags by their text.
    Index& named(std::uint32_t name);
    void addName(Object& o);
    void removeName(Object& o, std::uint32_t name);
    void indexAdd(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o);
    void indexRemove(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o);
    // The live object an index entry names while it is still listed there, else nullptr.
    Object* listed(const Index& e, std::uint32_t slot, bool name) const;
    // Drops the entries that no longer hold, and the repeated ones.
    void compact(Index& e, bool name) const;
    // The objects a tag search finds, in no set order.
    std::vector<Object*> tagged(std::string_view tag) const;

    const ObjectStore& objects_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<const std::string*> text_;
    std::vector<Index> byName_;  // by name number
    std::unordered_map<std::string, Index> byTag_;
    // Most objects keep the first tag, "Untagged": they are only counted, and a search for it
    // looks through all objects.
    std::size_t untagged_ = 0;
};

}  // namespace host
