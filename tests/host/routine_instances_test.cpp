// Each start of a routine is an instance of its own: started in different frames, instances
// keep their own clocks side by side; one that ends early (stopped by name, by itself, by an
// exception, by the routine observer at its start, or with its owner) leaves no wait that
// resumes anything later, not even a routine started afterwards in its place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/platform/log.h"

using namespace host;

namespace {

std::vector<std::string> gLog;

// Steps 0 to 3 with waits of 0.05, 0 and 0.03 s between them: from frame 0 they run in
// frames 0, 3, 4 and 6.
struct Steps final : Behaviour<Steps> {
    std::string tag = "p";
    bool stopInStep1 = false, throwInStep1 = false;
    void note(int step) { gLog.push_back(tag + std::to_string(step) + "@" + std::to_string(world().frameCount())); }
    Routine Run() {
        note(0);
        co_await Wait{0.05f};
        note(1);
        if (stopInStep1) stopAllRoutines();
        if (throwInStep1) throw std::runtime_error("boom");
        co_await Wait{0};
        note(2);
        co_await Wait{0.03f};
        note(3);
    }
    static constexpr auto messages = host::messages(on("Run", &Steps::Run));
};

void advanceFrames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.advance(0.02);
}

}  // namespace

TEST(RoutineInstances, ASecondStartRunsBesideTheFirstOnItsOwnClockAndStopsWithIt) {
    World w;
    auto& t = w.createObject("T").addComponent<Steps>();
    gLog.clear();
    t.startRoutine("Run");
    w.advance(0.02);
    t.startRoutine("Run");
    EXPECT_EQ(t.runningRoutines("Run"), 2);
    EXPECT_EQ(t.runningRoutines(""), 2);
    EXPECT_EQ(w.routineCount(), 2u);
    advanceFrames(w, 10);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p0@1", "p1@3", "p1@4", "p2@4", "p2@5", "p3@6", "p3@7"}));
    EXPECT_EQ(w.routineCount(), 0u);

    t.startRoutine("Run");
    t.startRoutine("Run");
    t.stopRoutine("Run");
    EXPECT_EQ(t.runningRoutines("Run"), 0);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(RoutineInstances, EndingInsideItsOwnStepRunsNothingFurther) {
    struct Case {
        const char* what;
        bool stop, raise;
    };
    for (const Case& c : {Case{"stops itself", true, false}, Case{"throws", false, true}}) {
        SCOPED_TRACE(c.what);
        World w;
        auto& t = w.createObject("T").addComponent<Steps>();
        t.stopInStep1 = c.stop;
        t.throwInStep1 = c.raise;
        gLog.clear();
        log::clearCapture();
        t.startRoutine("Run");
        advanceFrames(w, 10);
        EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p1@3"}));
        EXPECT_EQ(t.runningRoutines("Run"), 0);
        EXPECT_EQ(w.routineCount(), 0u);
        EXPECT_EQ(log::capturedContains("boom"), c.raise);
    }
}

TEST(RoutineInstances, AWaitLeftByOneEndedEarlyResumesNothingLater) {
    struct Case {
        const char* what;
        bool destroy;  // the owner goes and a new one, in its place, starts instead
    };
    for (const Case c : {Case{"stopped and started again", false}, Case{"destroyed and made again", true}}) {
        SCOPED_TRACE(c.what);
        World w;
        Steps* t = &w.createObject("T").addComponent<Steps>();
        gLog.clear();
        t->startRoutine("Run");  // its step 1 would run in frame 3
        w.advance(0.02);
        if (c.destroy) {
            Steps* old = t;
            w.destroy(t->object());
            w.advance(0.02);
            t = &w.createObject("T2").addComponent<Steps>();
            EXPECT_EQ(t, old);  // the place is reused
        } else {
            t->stopRoutine("Run");
            EXPECT_EQ(w.routineCount(), 0u);
            w.advance(0.02);
        }
        t->startRoutine("Run");  // frame 2: its step 1 runs in frame 5
        advanceFrames(w, 10);
        EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p0@2", "p1@5", "p2@6", "p3@8"}));
        EXPECT_EQ(w.routineCount(), 0u);
    }
}

TEST(RoutineInstances, AnObserverThatStopsOneAtItsStartLeavesNothingRunning) {
    World w;
    auto& t = w.createObject("T").addComponent<Steps>();
    int seen = -1;
    w.setRoutineObserver([&](Component& c, std::string_view) {
        seen = c.runningRoutines("Run");
        c.stopRoutine("Run");
    });
    gLog.clear();
    t.startRoutine("Run");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(w.routineCount(), 0u);
    w.setRoutineObserver({});
    t.startRoutine("Run");
    advanceFrames(w, 10);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p1@3", "p2@4", "p3@6"}));
}
