// A system's timed state machines (a WakeSource) keep the timing and order of coroutines: each
// step runs when the wait before it ends, in the order all waits began, and they are counted
// and stopped through their component as routines are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/world.h"

using namespace host;

namespace {

// Steps from coroutines and state machines go into this one list, so their relative order can be
// compared. Each test clears it before starting.
std::vector<std::string> gLog;

struct Twin;

// Runs "Steps" (the same steps as Twin::Coro) for each Twin: one at a time per twin.
class Stepper final : public WakeSource {
public:
    // Registering here lets the scheduler ask for due steps from then on.
    explicit Stepper(World& w) : w_(w), waits_(World::kFixedStep) { w.scheduler().addWakeSource(*this); }
    void start(Twin& t);
    bool running(const Twin& t) const { return state(t).step >= 0; }
    // Only the state is reset; the queued wait stays behind and is passed over by runDue() when it
    // comes up.
    void stop(const Twin& t) { state(t) = {}; }

    // Collects the waits that have ended and returns the number of the first, or kNone. The
    // scheduler can then place these steps among the coroutines that are due.
    std::uint64_t takeDue(double now, std::uint64_t lastSeq) override {
        waits_.takeDue(now, lastSeq, due_);
        next_ = 0;
        return due_.empty() ? kNone : due_[0].seq;
    }
    std::uint64_t runDue(std::uint64_t before) override;
    std::size_t running() const override {
        std::size_t n = 0;
        for (const auto& s : states_) n += s.step >= 0;
        return n;
    }

private:
    // A step of -1 means not running. The wait member holds the number of the wait the twin is in,
    // which tells a current queue entry from an outdated one.
    struct State {
        int step = -1;
        std::uint64_t wait = 0;
    };
    struct Key {
        double wake;
        std::uint64_t seq;
        Twin* twin;
    };
    State& state(const Twin& t) const;
    void runStep(Twin& t);

    World& w_;
    WaitQueue<Key> waits_;
    TrivialVector<Key> due_;
    std::size_t next_ = 0;
    // Mutable because the const lookup adds missing entries.
    mutable std::vector<State> states_;
};

// Offers the same steps as a coroutine and through the Stepper. The index picks the state in the
// Stepper, so twins that use it at the same time need different ones.
struct Twin final : Behaviour<Twin> {
    std::string tag;
    int index = 0;
    bool stopInStep1 = false;
    void note(int step) { gLog.push_back(tag + std::to_string(step) + "@" + std::to_string(world().frameCount())); }
    Routine Coro() {
        note(0);
        co_await Wait{0.05f};
        note(1);
        co_await Wait{0};
        note(2);
        co_await Wait{0.03f};
        note(3);
    }
    void Steps() { world().service<Stepper>().start(*this); }
    // Looks the service up without creating it, so merely asking adds no Stepper to the world. An
    // empty name stands for every routine.
    int systemRoutines(std::string_view name) const override {
        auto* s = world().findService<Stepper>();
        return s && (name.empty() || name == "Steps") && s->running(*this) ? 1 : 0;
    }
    void stopSystemRoutines(std::string_view name) override {
        if (auto* s = world().findService<Stepper>(); s && (name.empty() || name == "Steps")) s->stop(*this);
    }
    static constexpr auto messages = host::messages(on("Coro", &Twin::Coro), on("Steps", &Twin::Steps));
};

Stepper::State& Stepper::state(const Twin& t) const {
    // Growing can move the entries, so a reference from an earlier call holds only until a higher
    // index is first looked up.
    if (states_.size() <= static_cast<std::size_t>(t.index)) states_.resize(static_cast<std::size_t>(t.index) + 1);
    return states_[static_cast<std::size_t>(t.index)];
}

void Stepper::start(Twin& t) {
    State& s = state(t);
    // Starting a twin that is already running changes nothing.
    if (s.step >= 0) return;
    // Set before the start is reported, so the twin already counts as running then. The second
    // look at the step leaves out the first step if the twin was stopped during the report.
    s.step = 0;
    w_.scheduler().routineStarted(t, "Steps");
    if (s.step == 0) runStep(t);
}

void Stepper::runStep(Twin& t) {
    // The same waits as in Twin::Coro; the two must agree for their logs to match.
    static constexpr float kWaits[] = {0.05f, 0, 0.03f};
    State& s = state(t);
    const int step = s.step;
    t.note(step);
    if (step == 1 && t.stopInStep1) t.stopAllRoutines();
    // Stopping set the step to -1. Going on would store the next step and queue a wait, bringing
    // the stopped routine back to life.
    if (s.step != step) return;  // stopped in its step
    if (step == 3) {
        s = {};
        return;
    }
    s.step = step + 1;
    // The number is taken after the step's work, from the scheduler's own count, so it orders this
    // wait among those of the coroutines.
    s.wait = w_.scheduler().nextWaitNumber();
    waits_.add(w_.time() + kWaits[step], s.wait).twin = &t;
}

// Runs due steps only up to the given number, so a coroutine whose wait began in between gets its
// turn. Returns the number of the next step left, or kNone.
std::uint64_t Stepper::runDue(std::uint64_t before) {
    while (next_ < due_.size() && due_[next_].seq < before) {
        const Key k = due_[next_++];
        // Skips entries left over from a stopped routine: their number no longer matches the
        // state.
        if (state(*k.twin).wait == k.seq && state(*k.twin).step > 0) runStep(*k.twin);
    }
    return next_ < due_.size() ? due_[next_].seq : kNone;
}

}  // namespace

TEST(WakeSource, ItsStepsRunWithTheTimingAndOrderOfTheSameCoroutine) {
    World w;
    std::vector<std::string> started;
    w.setRoutineObserver([&](Component&, std::string_view name) { started.emplace_back(name); });
    auto& a = w.createObject("A").addComponent<Twin>();
    auto& b = w.createObject("B").addComponent<Twin>();
    auto& c = w.createObject("C").addComponent<Twin>();
    // The tag "c" marks the coroutines and "s" the state machine between them.
    a.tag = "c";
    b.tag = "s";
    c.tag = "c";
    b.index = 1;
    gLog.clear();
    a.startRoutine("Coro");
    send(b.object(), "Steps");
    c.startRoutine("Coro");
    EXPECT_EQ(b.runningRoutines("Steps"), 1);
    EXPECT_EQ(w.routineCount(), 3u);
    // Frames end at multiples of 0.02. The wait of 0.05 is over in frame 3 (0.06), the wait of 0
    // in the next frame, and 0.08 + 0.03 = 0.11 in frame 6 (0.12).
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    // Started in turn they stay in turn: the state machine's steps between the two coroutines'.
    const std::vector<std::string> expected = {"c0@0", "s0@0", "c0@0", "c1@3", "s1@3", "c1@3", "c2@4", "s2@4",
                                               "c2@4", "c3@6", "s3@6", "c3@6"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(w.routineCount(), 0u);
    EXPECT_EQ(started, (std::vector<std::string>{"Coro", "Steps", "Coro"}));
}

TEST(WakeSource, StoppingEndsItsStepsAsItEndsCoroutines) {
    struct Case {
        const char* what;
        bool stopByName, stopInStep;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{"stopped by name while waiting", true, false, {"s0@0"}},
                          Case{"stops itself in a step", false, true, {"s0@0", "s1@3"}}}) {
        SCOPED_TRACE(c.what);
        World w;
        auto& t = w.createObject("T").addComponent<Twin>();
        t.tag = "s";
        t.stopInStep1 = c.stopInStep;
        gLog.clear();
        t.Steps();
        w.advance(0.02);
        // One frame has passed, short of the first wait of 0.05, so just step 0 has been logged.
        if (c.stopByName) t.stopRoutine("Steps");
        // Runs well past all the waits, so a step that wrongly survived the stop would show in the
        // log.
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(t.runningRoutines(""), 0);
        EXPECT_EQ(w.routineCount(), 0u);
    }
}
