// Sections: coroutine frames · starting and stopping · the routine pass · timed calls.
#include "host/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "host/core/world.h"
#include "host/platform/log.h"

namespace host {

namespace {
// Writes the line of a routine ended by the exception being handled now.
void logRoutineException() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        log::error("routine stopped by an exception");
    }
}
}  // namespace

// ---- coroutine frames

void Routine::promise_type::unhandled_exception() { logRoutineException(); }

#if defined(__SANITIZE_ADDRESS__)
#define NG_PLAIN_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NG_PLAIN_FRAMES 1
#endif
#endif

namespace {
// Free lists of routine frames in 64-byte size classes up to 2 KiB.
constexpr std::size_t kFrameClass = 64, kFrameClasses = 32;
struct FrameLists {
    void* head[kFrameClasses] = {};
    ~FrameLists() {
        for (std::size_t c = 0; c < kFrameClasses; ++c)
            while (void* h = head[c]) {
                head[c] = *static_cast<void**>(h);
                bulkFree(h, c * kFrameClass, kFrameClass);
            }
    }
};
thread_local FrameLists tFrames;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#ifndef NG_PLAIN_FRAMES
    const std::size_t c = (size + kFrameClass - 1) / kFrameClass;
    if (c < kFrameClasses) {
        void*& h = tFrames.head[c];
        if (h) {
            void* p = h;
            h = *static_cast<void**>(p);
            return p;
        }
        return bulkAllocate(c * kFrameClass, kFrameClass);
    }
#endif
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
#ifndef NG_PLAIN_FRAMES
    const std::size_t c = (size + kFrameClass - 1) / kFrameClass;
    if (c < kFrameClasses) {
        *static_cast<void**>(p) = tFrames.head[c];
        tFrames.head[c] = p;
        return;
    }
#endif
    ::operator delete(p, size);
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.world->scheduleWait(p.record, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.world->scheduleWait(p.record, 0);
}

// ---- starting and stopping

Scheduler::Scheduler(World& w) : world_(w), waits_(World::kFixedStep) {}

void Scheduler::clear() {
    for (Record& r : records_)
        if (r.used && r.handle) r.handle.destroy();
    records_.clear();
    freeRecords_.clear();
    live_ = 0;
}

void Scheduler::startRoutine(Component& owner, std::string_view name, const MsgArg& arg) {
    if (!owner.alive()) return;
    for (const MessageEntry& e : owner.messageTable())
        if (e.name == name && e.isRoutine) return startRoutine(owner, e, arg);
    log::error("no routine \"" + std::string(name) + "\" on \"" + owner.object().name() + "\"");
}

void Scheduler::startRoutine(Component& owner, const MessageEntry& e, const MsgArg& arg) {
    if (!owner.alive()) return;
    Routine r;
    if (!e.call(&owner, arg, &r)) {
        log::error("routine \"" + std::string(e.name) + "\" on \"" + owner.object().name() +
                   "\": the argument does not fit");
        return;
    }
    std::uint32_t idx;
    if (!freeRecords_.empty()) {
        idx = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        idx = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    // A free record is unused, idle, not dead and waits for nothing (see freeRoutine).
    Record& rec = records_[idx];
    rec.handle = r.release();
    rec.owner = &owner;
    rec.entry = &e;
    rec.prev = -1;
    rec.next = owner.routineHead_;
    rec.used = true;
    if (owner.routineHead_ >= 0) records_[static_cast<std::size_t>(owner.routineHead_)].prev = static_cast<std::int32_t>(idx);
    owner.routineHead_ = static_cast<std::int32_t>(idx);
    rec.handle.promise().world = &world_;
    rec.handle.promise().record = idx;
    ++live_;
    if (observer_) {
        // Held as running while the observer hears of it: one that stops it only marks it, so
        // its record is not handed to another routine before this one is let go.
        rec.running = true;
        observer_(owner, e.name);
        Record& now = records_[idx];  // the vector may have grown
        now.running = false;
        if (now.dead) {
            releaseRoutine(now, idx);
            return;
        }
    }
    resumeRoutine(idx);
}

void Scheduler::releaseRoutine(Record& rec, std::uint32_t r) {
    if (rec.prev >= 0) records_[static_cast<std::size_t>(rec.prev)].next = rec.next;
    else rec.owner->routineHead_ = rec.next;
    if (rec.next >= 0) records_[static_cast<std::size_t>(rec.next)].prev = rec.prev;
    rec.seq = 0;
    rec.used = false;
    rec.dead = false;
    freeRecords_.push_back(r);
    --live_;
    if (rec.handle) rec.handle.destroy();
    rec.handle = {};
}

void Scheduler::freeRoutine(std::uint32_t r) {
    Record& rec = records_[r];
    if (!rec.used) return;
    if (rec.running) {
        rec.seq = 0;      // its pending resume, if any, is dropped
        rec.dead = true;  // and it is destroyed when its resume returns
        return;
    }
    releaseRoutine(rec, r);
}

void Scheduler::resumeRoutine(std::uint32_t r) {
    ++depth_;
    records_[r].running = true;
    const Routine::Handle h = records_[r].handle;
    h.resume();
    const bool done = h.done();
    Record& rec = records_[r];  // the vector may have grown
    --depth_;
    rec.running = false;
    if (done || rec.dead) releaseRoutine(rec, r);
}

void Scheduler::scheduleWait(std::uint32_t record, double seconds) {
    const std::uint64_t seq = nextWaitNumber();
    waits_.add(world_.time() + seconds, seq).record = record;
    records_[record].seq = seq;
}

void Scheduler::stopRoutine(Component& owner, std::string_view name) {
    for (std::int32_t r = owner.routineHead_; r >= 0;) {
        const std::int32_t next = records_[static_cast<std::size_t>(r)].next;
        if (records_[static_cast<std::size_t>(r)].name() == name) freeRoutine(static_cast<std::uint32_t>(r));
        r = next;
    }
    owner.stopSystemRoutines(name);
}

void Scheduler::stopAllRoutines(Component& owner) {
    for (std::int32_t r = owner.routineHead_; r >= 0;) {
        const std::int32_t next = records_[static_cast<std::size_t>(r)].next;
        freeRoutine(static_cast<std::uint32_t>(r));
        r = next;
    }
    owner.stopSystemRoutines("");
}

int Scheduler::runningRoutines(const Component& owner, std::string_view name) const {
    int n = owner.systemRoutines(name);
    for (std::int32_t r = owner.routineHead_; r >= 0; r = records_[static_cast<std::size_t>(r)].next) {
        const Record& rec = records_[static_cast<std::size_t>(r)];
        if (!rec.dead && (name.empty() || rec.name() == name)) ++n;
    }
    return n;
}

std::size_t Scheduler::routineCount() const {
    std::size_t n = live_;
    for (const WakeSource* s : sources_) n += s->running();
    return n;
}

// ---- the routine pass

void Scheduler::runSourcesBefore(std::uint64_t before) {
    // The sources this pass began with (one made during it takes part from the next).
    const std::size_t n = nextOf_.size();
    for (;;) {
        // The source whose next wake-up comes first runs up to the next one of any other.
        std::size_t first = n;
        std::uint64_t best = before;
        for (std::size_t i = 0; i < n; ++i)
            if (nextOf_[i] < best) best = nextOf_[first = i];
        if (first == n) return;
        std::uint64_t limit = before;
        for (std::size_t i = 0; i < n; ++i)
            if (i != first) limit = std::min(limit, nextOf_[i]);
        nextOf_[first] = sources_[first]->runDue(limit);
    }
}

void Scheduler::runRoutines(double time) {
    // What is due now, resumed in the order the waits began; a routine that waits again
    // during this pass is due at the earliest in the next frame. By index and from a member:
    // a resumed routine may start others, but never runs in this pass.
    const double now = time + kWaitSlack;
    waits_.takeDue(now, frameSeq_, due_);
    nextOf_.resize(sources_.size());
    for (std::size_t i = 0; i < sources_.size(); ++i) nextOf_[i] = sources_[i]->takeDue(now, frameSeq_);
    // The records and frames lie apart: each is asked for some resumes ahead (a hint).
    constexpr std::size_t kRecordAhead = 16, kFrameAhead = 8;
    const std::size_t n = due_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kRecordAhead < n) __builtin_prefetch(&records_[due_[i + kRecordAhead].record]);
        if (i + kFrameAhead < n) {
            const Record& ahead = records_[due_[i + kFrameAhead].record];
            if (ahead.seq == due_[i + kFrameAhead].seq) {
                __builtin_prefetch(ahead.handle.address());
                __builtin_prefetch(ahead.owner);
            }
        }
        const WaitKey k = due_[i];
        if (!nextOf_.empty()) runSourcesBefore(k.seq);
        if (records_[k.record].seq == k.seq) resumeRoutine(k.record);
    }
    if (!nextOf_.empty()) runSourcesBefore(WakeSource::kNone);
    waits_.recycle(due_);
}

// ---- timed calls

void Scheduler::invoke(Component& owner, std::string_view name, double seconds) {
    calls_.push({world_.time() + seconds, ++seq_, owner.object().id(), &owner, std::string(name)});
}

void Scheduler::runTimedCalls(double time) {
    while (!calls_.empty() && calls_.top().due <= time + kWaitSlack) {
        TimedCall call = calls_.top();
        calls_.pop();
        Object* o = world_.resolve(call.object);
        if (!o) continue;
        const auto& cs = o->components();
        if (std::find(cs.begin(), cs.end(), call.owner) == cs.end() || !call.owner->alive()) continue;
        bool found = false;
        for (const MessageEntry& e : call.owner->messageTable()) {
            if (e.name != call.name) continue;
            found = true;
            if (e.isRoutine) startRoutine(*call.owner, e, {});
            else e.call(call.owner, {}, nullptr);
            break;
        }
        if (!found) log::error("timed call \"" + call.name + "\" has no operation on \"" + o->name() + "\"");
    }
}

}  // namespace host
