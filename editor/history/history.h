#pragma once
// The editor's undo history, a world service (w.service<editor::History>()): every change the
// editor makes to the net is recorded here as a small step that holds what it needs to reverse
// itself (handles, old and new values), never a copy of the net; "New" and "Open" record the
// document they discard. It survives scene changes, so undoing "New" brings the former net back.
//
// Steps refer to scene objects through handles: a handle follows its object when an undo makes
// the object anew (a deleted neuron brought back), so older steps still find it. An undo
// reverses the user's change and leaves alone what the running net did since; a step whose
// object is gone is skipped with a message.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/core/world.h"

namespace editor {

class History;

// A scene object as steps know it.
struct Handle {
    host::Ref<host::Object> ref;
    host::Object* get() const { return ref.get(); }
};
using HandlePtr = std::shared_ptr<Handle>;

inline host::Object* objectOf(const HandlePtr& h) { return h ? h->get() : nullptr; }

class Step {
public:
    virtual ~Step() = default;
    // What the user did, for messages and tooltips: "Delete neuron 12".
    virtual std::string what() const = 0;
    // Reverse and repeat the change. False, with nothing changed, when it can no longer be
    // done (its object is gone).
    virtual bool undo(History& h) = 0;
    virtual bool redo(History& h) = 0;
    // The memory the step keeps, itself included.
    virtual std::size_t bytes() const = 0;
    // False for a step that moves only the editor's tools (a gizmo), not the net.
    virtual bool changesNet() const { return true; }
    // A step of the same drag: this one takes `later`'s result and keeps its own start.
    virtual bool absorb(const Step& later) {
        (void)later;
        return false;
    }
    // The neuron to show in the panel after an undo or redo (none by default).
    virtual host::Object* focus() const { return nullptr; }
};

class History {
public:
    // Steps kept; older ones are dropped. Above the bytes limit the oldest go too (a step that
    // keeps a whole document can be large), the newest always stays.
    static constexpr std::size_t kMaxSteps = 250;
    static constexpr std::size_t kMaxBytes = std::size_t(512) << 20;

    explicit History(host::World& w) : world_(w) {}
    host::World& world() const { return world_; }

    // Records a change the editor has just made. Ignored while a step is undone or redone. A
    // step made while the same press of the primary button lasts (a slider dragged) merges
    // into the previous one when that one absorbs it. Clears what could be redone.
    void record(std::unique_ptr<Step> step);
    template <class S, class... A>
    void record(A&&... a) {
        record(std::make_unique<S>(std::forward<A>(a)...));
    }

    // Undoes the newest step (skipping, with a message each, those that can no longer be
    // undone); false when nothing was undone. Nothing while busy().
    bool undo();
    bool redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // What undo() and redo() would do next ("" when nothing).
    std::string nextUndo() const { return done_.empty() ? "" : done_.back().step->what(); }
    std::string nextRedo() const { return undone_.empty() ? "" : undone_.back().step->what(); }
    // Whether a step is being undone or redone now.
    bool replaying() const { return replaying_; }
    // While this says so (a net is being opened), undo and redo wait.
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }
    bool busy() const { return busy_ && busy_(); }

    // ---- handles
    // The handle of an object (made on first use); none for none.
    HandlePtr handle(host::Object* o);
    HandlePtr handle(const host::Ref<host::Object>& r) { return handle(r.get()); }
    // An undo made an object anew: its handle (if any step has one) follows it.
    void moved(host::ObjectId former, host::Object& now);
    // Visits every object some step has a handle of (while it lives).
    void forEachHandle(const std::function<void(host::Object&, const HandlePtr&)>& f) const;

    // ---- changes not saved
    // Whether the net has changes that the last save or load does not hold.
    bool modified() const { return savedAt_ != topNetSerial(); }
    // The net as it is now was written to its file.
    void markSaved() {
        ++saves_;
        savedAt_ = topNetSerial();
    }
    // The net as it is now has nothing to save (it was just read, or made empty).
    void markClean() { savedAt_ = topNetSerial(); }
    // Files written so far: a net taken away and brought back keeps its mark only while none was.
    std::uint64_t saves() const { return saves_; }
    // The net as it is now is held by no file.
    void markModified() { savedAt_ = kNever; }
    // The mark itself, for a net taken away and brought back whole ("New" undone).
    std::uint64_t savedMark() const { return savedAt_; }
    void setSavedMark(std::uint64_t mark) { savedAt_ = mark; }

    // ---- for benchmarks and tests
    std::size_t steps() const { return done_.size() + undone_.size(); }
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        std::unique_ptr<Step> step;
        std::uint64_t serial = 0;
        std::uint64_t press = 0;  // the primary button's press it was made in
        std::size_t bytes = 0;
    };
    static constexpr std::uint64_t kNever = UINT64_MAX;
    static std::uint64_t key(host::ObjectId id) { return std::uint64_t(id.index) << 32 | id.tag; }
    std::uint64_t topNetSerial() const;
    void trim();
    // undo() or redo().
    bool step(bool undoing);
    // Runs one step's undo or redo with the selection cleared; false when it was skipped.
    bool replay(Entry& e, bool undoing);
    void post(const std::string& text) const;

    host::World& world_;
    std::deque<Entry> done_, undone_;
    std::uint64_t serial_ = 0;
    std::uint64_t savedAt_ = 0, saves_ = 0;
    // The newest net-changing step dropped from the bottom: the net's state then.
    std::uint64_t floorSerial_ = 0;
    std::size_t bytes_ = 0;
    bool replaying_ = false;
    // Whether the newest step may still absorb the next (no undo or redo since it was made).
    bool open_ = false;
    std::function<bool()> busy_;
    std::unordered_map<std::uint64_t, std::weak_ptr<Handle>> handles_;
    std::size_t handlesSwept_ = 0;
};

}  // namespace editor
