// Routines in pieces keep the timing and order of coroutines: each piece runs when the wait
// before it ends, in the order the waits began, and stopping ends them the same way.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/platform/log.h"

using namespace host;

namespace {

std::vector<std::string> gLog;

struct Twins final : Behaviour<Twins> {
    std::string tag;
    bool stopInPiece1 = false, throwInPiece1 = false;
    void note(int piece) { gLog.push_back(tag + std::to_string(piece) + "@" + std::to_string(world().frameCount())); }
    Routine Coro() {
        note(0);
        co_await Wait{0.05f};
        note(1);
        co_await Wait{0};
        note(2);
        co_await Wait{0.03f};
        note(3);
    }
    Step Pieces(int piece) {
        note(piece);
        if (piece == 1 && stopInPiece1) stopAllRoutines();
        if (piece == 1 && throwInPiece1) throw std::runtime_error("boom");
        switch (piece) {
            case 0: return Step::after(0.05f);
            case 1: return Step::after(0);
            case 2: return Step::after(0.03f);
            default: return Step::end();
        }
    }
    static constexpr auto messages = host::messages(on("Coro", &Twins::Coro), on("Pieces", &Twins::Pieces));
};

}  // namespace

TEST(RoutinePieces, RunWithTheTimingAndOrderOfTheSameCoroutine) {
    World w;
    std::vector<std::string> started;
    w.setRoutineObserver([&](Component&, std::string_view name) { started.emplace_back(name); });
    auto& a = w.createObject("A").addComponent<Twins>();
    auto& b = w.createObject("B").addComponent<Twins>();
    a.tag = "c";
    b.tag = "p";
    gLog.clear();
    a.startRoutine("Coro");
    b.startRoutine("Pieces");
    a.startRoutine("Coro");
    EXPECT_EQ(b.runningRoutines("Pieces"), 1);
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    // Twins started in turn stay in turn: the pieces routine between the two coroutines.
    const std::vector<std::string> expected = {"c0@0", "p0@0", "c0@0", "c1@3", "p1@3", "c1@3", "c2@4", "p2@4",
                                               "c2@4", "c3@6", "p3@6", "c3@6"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(w.routineCount(), 0u);
    EXPECT_EQ(started, (std::vector<std::string>{"Coro", "Pieces", "Coro"}));
}

TEST(RoutinePieces, StopAndExceptionsEndThemAsTheyEndCoroutines) {
    World w;
    auto& t = w.createObject("T").addComponent<Twins>();
    t.tag = "p";
    struct Case {
        const char* what;
        bool stopByName, stopInPiece, throwInPiece;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{"stopped while waiting", true, false, false, {"p0"}},
                          Case{"stops itself in a piece", false, true, false, {"p0", "p1"}},
                          Case{"a piece throws", false, false, true, {"p0", "p1"}}}) {
        SCOPED_TRACE(c.what);
        gLog.clear();
        log::clearCapture();
        t.stopInPiece1 = c.stopInPiece;
        t.throwInPiece1 = c.throwInPiece;
        t.startRoutine("Pieces");
        w.advance(0.02);
        if (c.stopByName) t.stopRoutine("Pieces");
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        std::vector<std::string> pieces;
        for (const std::string& s : gLog) pieces.push_back(s.substr(0, s.find('@')));
        EXPECT_EQ(pieces, c.log);
        EXPECT_EQ(t.runningRoutines("Pieces"), 0);
        EXPECT_EQ(w.routineCount(), 0u);
        EXPECT_EQ(log::capturedContains("boom"), c.throwInPiece);
    }
}
