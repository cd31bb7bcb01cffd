/*
 * Keeps two stacks of steps, each with its newest entry at the back: undo moves an entry from
 * done_ to undone_, redo moves it back, and record adds to done_ and empties undone_. The byte
 * total follows each of these changes, and trim uses it to drop entries. Serial numbers of
 * net-changing steps tell whether the net matches its last save. The handle table holds weak
 * pointers, so a handle lives as long as someone outside the table holds it.
 */
#include "editor/history/history.h"

#include "editor/manager_script.h"
#include "host/input/input.h"
#include "host/platform/status_messages.h"

namespace editor {

void History::post(const std::string& text) const { world_.service<host::StatusMessages>().post(text); }

std::uint64_t History::topNetSerial() const {
    // If step 3 changed the net and step 4 only moved a gizmo, the answer is 3, so tool moves do
    // not count as unsaved changes.
    for (auto it = done_.rbegin(); it != done_.rend(); ++it)
        if (it->step->changesNet()) return it->serial;
    return floorSerial_;
}

void History::record(std::unique_ptr<Step> step) {
    if (replaying_ || !step) return;
    const std::uint64_t press = host::Input::of(world_).primaryPresses();
    for (Entry& e : undone_) bytes_ -= e.bytes;
    const bool hadRedo = !undone_.empty();
    undone_.clear();
    if (open_ && !hadRedo && !done_.empty() && done_.back().press == press && done_.back().step->absorb(*step)) {
        Entry& top = done_.back();
        bytes_ -= top.bytes;
        top.bytes = top.step->bytes();
        bytes_ += top.bytes;
        return;
    }
    Entry e;
    e.bytes = step->bytes();
    e.step = std::move(step);
    e.serial = ++serial_;
    e.press = press;
    bytes_ += e.bytes;
    done_.push_back(std::move(e));
    open_ = true;
    trim();
}

void History::trim() {
    while (done_.size() + undone_.size() > kMaxSteps || (bytes_ > kMaxBytes && done_.size() + undone_.size() > 1)) {
        // The farthest redo goes before any undo; of the undos, the oldest.
        std::deque<Entry>& from = undone_.size() > 0 && done_.size() <= 1 ? undone_ : done_;
        if (from.empty()) break;
        Entry& e = from.front();
        // Remembering the serial keeps topNetSerial's answer the same when the last net-changing
        // step is dropped.
        if (&from == &done_ && e.step->changesNet()) floorSerial_ = e.serial;
        bytes_ -= e.bytes;
        from.pop_front();
    }
}

bool History::replay(Entry& e, bool undoing) {
    ManagerScript* ms = world_.findComponent<ManagerScript>();
    // A selected neuron re-tags its synapses' targets and fills the panel: both must follow
    // what the step changes.
    if (ms) {
        ms->Selektor(nullptr);
        ms->WindowS = false;
    }
    // Anything the step's own work tries to record is ignored while this is set.
    replaying_ = true;
    const bool ok = undoing ? e.step->undo(*this) : e.step->redo(*this);
    replaying_ = false;
    open_ = false;
    if (ok && ms && ms->alive())
        if (host::Object* f = e.step->focus(); f && f->compareTag("Neiron")) ms->Selektor(f);
    // The step may now hold more or less than before, so its share of the total is measured again.
    bytes_ -= e.bytes;
    e.bytes = e.step->bytes();
    bytes_ += e.bytes;
    return ok;
}

bool History::undo() { return step(true); }
bool History::redo() { return step(false); }

bool History::step(bool undoing) {
    const char* verb = undoing ? "Undo" : "Redo";
    if (busy()) {
        post(std::string(verb) + " waits: a net is still being opened");
        return false;
    }
    std::deque<Entry>& from = undoing ? done_ : undone_;
    std::deque<Entry>& to = undoing ? undone_ : done_;
    while (!from.empty()) {
        Entry e = std::move(from.back());
        from.pop_back();
        const std::string what = e.step->what();
        if (replay(e, undoing)) {
            post((undoing ? "Undone: " : "Redone: ") + what);
            to.push_back(std::move(e));
            return true;
        }
        // replay has already renewed this size, so exactly the entry's share is removed. The entry
        // is dropped for good and the next one tried.
        bytes_ -= e.bytes;
        post(std::string(verb) + " skipped \"" + what + "\": what it changed is gone");
    }
    return false;
}

void History::clear() {
    done_.clear();
    undone_.clear();
    bytes_ = 0;
    // Floor and mark both become 0, so modified() is false; serial_ runs on.
    floorSerial_ = 0;
    savedAt_ = 0;
    open_ = false;
}

// ---- handles

HandlePtr History::handle(host::Object* o) {
    if (!o) return nullptr;
    auto& slot = handles_[key(o->id())];
    if (HandlePtr h = slot.lock()) return h;
    auto h = std::make_shared<Handle>();
    h->ref = *o;
    slot = h;
    // Handles of dropped steps leave expired entries: sweep them once the table has doubled.
    if (handles_.size() > 2 * handlesSwept_ + 1024) {
        std::erase_if(handles_, [](const auto& kv) { return kv.second.expired(); });
        handlesSwept_ = handles_.size();
    }
    return h;
}

void History::moved(host::ObjectId former, host::Object& now) {
    auto it = handles_.find(key(former));
    if (it == handles_.end()) return;
    HandlePtr h = it->second.lock();
    // Erased before the insertion below, which could invalidate the iterator.
    handles_.erase(it);
    if (!h) return;
    h->ref = now;
    handles_[key(now.id())] = h;
}

// The callback must not add or move handles, since that may change the table during the walk.
void History::forEachHandle(const std::function<void(host::Object&, const HandlePtr&)>& f) const {
    for (const auto& [k, weak] : handles_)
        if (HandlePtr h = weak.lock())
            if (host::Object* o = h->get()) f(*o, h);
}

}  // namespace editor
