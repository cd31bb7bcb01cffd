/*
 * Turns names and tags into small numbers and keeps lists of object slots that answer searches by
 * them. Adding appends a slot and raises the list's live count; removing only clears the object's
 * mark and lowers the count, so a list holds stale entries until compact sweeps them. Searches of
 * a list therefore pass its entries through listed, which asks the object itself whether it still
 * belongs. Name numbers belong to one index, while tag numbers are shared by the process.
 */
#include "host/core/name_index.h"

#include <algorithm>
#include <mutex>

#include "host/core/object_store.h"

namespace host {

namespace {
std::mutex gTagMutex;
std::vector<std::string>& tagNames() {
    static std::vector<std::string> names{"Untagged"};
    return names;
}
std::unordered_map<std::string, std::uint16_t>& tagIds() {
    static std::unordered_map<std::string, std::uint16_t> ids{{"Untagged", 0}};
    return ids;
}
}  // namespace

NameIndex::NameIndex(const ObjectStore& objects) : objects_(objects) {
    intern("");  // number 0, the name of an object not yet named
}

std::uint16_t NameIndex::internTag(std::string_view tag) {
    // The lookup and both inserts happen under one lock, so two threads interning the same new tag
    // get one number. That number is the table's size before the append: the first tag after
    // "Untagged" gets 1.
    std::lock_guard lock(gTagMutex);
    auto& ids = tagIds();
    auto it = ids.find(std::string(tag));
    if (it != ids.end()) return it->second;
    auto id = static_cast<std::uint16_t>(tagNames().size());
    tagNames().emplace_back(tag);
    ids.emplace(std::string(tag), id);
    return id;
}

const std::string& NameIndex::tagName(std::uint16_t id) { return tagNames()[id]; }

std::uint32_t NameIndex::intern(std::string name) {
    const auto [it, fresh] = ids_.try_emplace(std::move(name), static_cast<std::uint32_t>(text_.size()));
    if (fresh) text_.push_back(&it->first);  // a map's keys stay where they are
    return it->second;
}

void NameIndex::reserve(std::size_t n) {
    ids_.reserve(ids_.size() + n);
    text_.reserve(text_.size() + n);
    byName_.reserve(byName_.size() + n);
}

NameIndex::Index& NameIndex::named(std::uint32_t name) {
    // Grows to cover all names interned so far, not just this one, so a run of new names costs one
    // resize. The resize can move the lists, so a reference from here must not be kept across
    // another call.
    if (name >= byName_.size()) byName_.resize(text_.size());
    return byName_[name];
}

void NameIndex::add(Object& o) {
    addName(o);
    indexAdd(byTag_, tagName(o.tag_), o);
}

void NameIndex::addName(Object& o) {
    o.inNames_ = true;
    Index& e = named(o.name_);
    e.name = o.name_;
    e.items.push_back(o.id_.index);
    ++e.live;
}

void NameIndex::remove(Object& o) {
    removeName(o, o.name_);
    indexRemove(byTag_, tagName(o.tag_), o);
}

// Takes the number as an argument because after a rename o.name_ already holds the new one. The
// mark makes a second removal do nothing, which keeps live exact.
void NameIndex::removeName(Object& o, std::uint32_t name) {
    if (!o.inNames_) return;
    o.inNames_ = false;
    if (name >= byName_.size()) return;
    Index& e = byName_[name];
    --e.live;
    // With 100 live entries the sweep waits until the list holds 217 items, with none until it
    // holds 17, so its cost is spread over many removals.
    if (e.items.size() > 2 * e.live + 16) compact(e, true);
}

void NameIndex::indexAdd(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o) {
    o.inTags_ = true;
    if (o.tag_ == 0) {
        ++untagged_;
        return;
    }
    Index& e = idx[key];
    e.tag = o.tag_;
    e.items.push_back(o.id_.index);
    ++e.live;
}

void NameIndex::indexRemove(std::unordered_map<std::string, Index>& idx, const std::string& key, Object& o) {
    if (!o.inTags_) return;
    o.inTags_ = false;
    // Looks at the tag being left, not at o.tag_, which is already the new one when tagChanged
    // calls this.
    if (key == tagName(0)) {
        --untagged_;
        return;
    }
    auto it = idx.find(key);
    if (it == idx.end()) return;
    Index& e = it->second;
    --e.live;
    if (e.items.size() > 2 * e.live + 16) compact(e, false);
}

Object* NameIndex::listed(const Index& e, std::uint32_t slot, bool name) const {
    Object* o = objects_.at(slot);
    if (!o) return nullptr;
    // The mark alone is not enough: the object may now be listed under another name, or the slot
    // may hold a different object.
    return (name ? o->inNames_ && o->name_ == e.name : o->inTags_ && o->tag_ == e.tag) ? o : nullptr;
}

void NameIndex::compact(Index& e, bool name) const {
    std::erase_if(e.items, [&](std::uint32_t slot) { return !listed(e, slot, name); });
    std::sort(e.items.begin(), e.items.end());
    e.items.erase(std::unique(e.items.begin(), e.items.end()), e.items.end());
    if (e.items.capacity() > 2 * e.items.size() + 16) e.items.shrink_to_fit();
}

void NameIndex::nameChanged(Object& o, std::uint32_t old) {
    if (o.template_ || o.dead_) return;
    removeName(o, old);
    addName(o);
}

void NameIndex::tagChanged(Object& o, std::uint16_t old) {
    if (o.template_ || o.dead_) return;
    indexRemove(byTag_, tagName(old), o);
    indexAdd(byTag_, tagName(o.tag_), o);
}

Object* NameIndex::find(std::string_view name) const {
    auto id = ids_.find(std::string(name));
    // A name can be interned with no object listed under it, as the empty name is at construction;
    // its number may then lie past the end of byName_.
    if (id == ids_.end() || id->second >= byName_.size()) return nullptr;
    const Index& e = byName_[id->second];
    Object* best = nullptr;
    for (auto idx : e.items) {
        Object* o = listed(e, idx, true);
        // List order says nothing about age, since renames append and compact sorts by slot, so
        // the lowest serial decides. A repeated slot does no harm here.
        if (o && (!best || o->serial_ < best->serial_)) best = o;
    }
    return best;
}

std::vector<Object*> NameIndex::tagged(std::string_view tag) const {
    std::vector<Object*> out;
    if (tag == tagName(0)) {
        out.reserve(untagged_);
        for (std::uint32_t i = 0; i < objects_.slots(); ++i)
            if (Object* o = objects_.at(i); o && o->inTags_ && o->tag_ == 0) out.push_back(o);
        return out;
    }
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    out.reserve(it->second.live);
    for (auto idx : it->second.items)
        if (Object* o = listed(it->second, idx, false)) out.push_back(o);
    // A slot listed twice (left and came back) is found twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Object* NameIndex::findWithTag(std::string_view tag) const {
    Object* best = nullptr;
    for (Object* o : tagged(tag))
        if (!best || o->serial_ < best->serial_) best = o;
    return best;
}

std::vector<Object*> NameIndex::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out = tagged(tag);
    // The objects arrive ordered by address, so creation order has to be restored by serial.
    std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    return out;
}

std::size_t NameIndex::countWithTag(std::string_view tag) const {
    if (tag == tagName(0)) return untagged_;
    auto it = byTag_.find(std::string(tag));
    return it == byTag_.end() ? 0 : it->second.live;
}

}  // namespace host
