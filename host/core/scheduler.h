#pragma once
// Timed routines and timed calls. A routine is a coroutine with a record here; a wait resumes
// it in the routine pass of the first frame at or after the wait's end, never in the frame it
// began, and routines due in one pass resume in the order their waits began. A system that
// runs timed state machines of its own (thousands starting each step, where a routine
// each would cost too much) joins that order as a WakeSource.
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/core/messages.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/core/trivial_vector.h"
#include "host/core/wait_queue.h"

namespace host {

class World;

// Waits kept by a system, woken among the routines. Their numbers come from the scheduler
// (nextWaitNumber) and their ends are the world's time when they begin plus their seconds, as
// a routine's are; each pass the scheduler takes what is due from every source and runs it
// among the due routines by number.
class WakeSource {
public:
    static constexpr std::uint64_t kNone = UINT64_MAX;
    // Takes the wake-ups due at `now` among the waits numbered up to `lastSeq`; returns the
    // number of the first, or kNone.
    virtual std::uint64_t takeDue(double now, std::uint64_t lastSeq) = 0;
    // Runs the wake-ups taken and not yet run that are numbered below `before`, in order;
    // returns the number of the next one left, or kNone.
    virtual std::uint64_t runDue(std::uint64_t before) = 0;
    // The routines it runs now (for World::routineCount).
    virtual std::size_t running() const = 0;

protected:
    ~WakeSource() = default;
};

class Scheduler {
public:
    // Wait durations are 32-bit floats: 0.1f is a little above 0.1, and frame times add up in
    // doubles, so a wait ends when the clock is within this much of its end.
    static constexpr double kWaitSlack = 1e-6;

    explicit Scheduler(World& w);
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void startRoutine(Component& owner, std::string_view name, const MsgArg& arg);
    void startRoutine(Component& owner, const MessageEntry& entry, const MsgArg& arg);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    int runningRoutines(const Component& owner, std::string_view name) const;
    std::size_t routineCount() const;
    void invoke(Component& owner, std::string_view name, double seconds);
    // A routine's wait (from its awaiter).
    void scheduleWait(std::uint32_t record, double seconds);

    void addWakeSource(WakeSource& s) { sources_.push_back(&s); }
    // The number of a wait that begins now.
    std::uint64_t nextWaitNumber() { return ++seq_; }

    // Called at every routine start, just before the routine's first step; none by default.
    using RoutineObserver = std::function<void(Component& owner, std::string_view name)>;
    void setRoutineObserver(RoutineObserver observer) { observer_ = std::move(observer); }
    // Tells the observer of a routine that a system starts (see WakeSource).
    void routineStarted(Component& owner, std::string_view name) {
        if (observer_) observer_(owner, name);
    }

    // The frame: its waits begun from now on are due in a later frame.
    void beginFrame() { frameSeq_ = seq_; }
    // The routine pass at world time `now`, then the timed calls due.
    void runRoutines(double now);
    void runTimedCalls(double now);
    // A routine is running (what it destroys is reclaimed later).
    bool resuming() const { return depth_ > 0; }
    // Ends every routine at once, without running any further (the world is going).
    void clear();

private:
    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        const MessageEntry* entry = nullptr;  // the routine's entry in its owner's message table
        std::int32_t prev = -1, next = -1;    // the owner's other routines
        // Of its pending wait, 0 for none: a key resumes the routine only while it matches, so
        // stopping (or ending) a routine drops its resume by clearing this. Numbers are never
        // reused, so a later routine in the same record never matches an old key.
        std::uint64_t seq = 0;
        bool used = false, dead = false, running = false;
        std::string_view name() const { return entry ? entry->name : std::string_view{}; }
    };
    struct WaitKey {
        double wake;
        std::uint64_t seq;
        std::uint32_t record;
    };
    struct TimedCall {
        double due;
        std::uint64_t seq;
        ObjectId object;
        Component* owner;
        std::string name;
        bool operator>(const TimedCall& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void freeRoutine(std::uint32_t r);
    // Frees the record of a routine that is not running.
    void releaseRoutine(Record& rec, std::uint32_t r);
    // Runs a routine up to its next wait.
    void resumeRoutine(std::uint32_t r);
    // Runs every source's wake-ups numbered below `before`, in order among them all.
    void runSourcesBefore(std::uint64_t before);

    World& world_;
    std::vector<Record, BulkAllocator<Record>> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::size_t live_ = 0;
    WaitQueue<WaitKey> waits_;
    TrivialVector<WaitKey> due_;
    std::vector<WakeSource*> sources_;
    std::vector<std::uint64_t> nextOf_;  // per source, during a pass: its next wake-up's number
    std::priority_queue<TimedCall, std::vector<TimedCall>, std::greater<>> calls_;
    std::uint64_t seq_ = 0;
    // seq_ when this frame began: a wait numbered above it began in this frame, so it is due
    // in the next frame at the earliest.
    std::uint64_t frameSeq_ = 0;
    int depth_ = 0;  // resumes under way (nested when a routine starts another)
    RoutineObserver observer_;
};

}  // namespace host
