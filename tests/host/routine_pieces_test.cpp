// Routines in pieces keep the timing and order of coroutines: each piece runs when the wait
// before it ends, in the order the waits began, and stopping ends them the same way. All of
// it holds as well for a routine its owner runs in itself (kOwnRoutine).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "host/core/world.h"
#include "host/platform/log.h"

using namespace host;

namespace {

// Shared by the tests in this file, so each clears it before the starts it wants to record.
std::vector<std::string> gLog;

struct RecordPieces {};
// As a base class this puts kOwnRoutine into the component, which is what makes the record itself
// run "Pieces"; RecordPieces leaves the name undeclared.
struct OwnPieces {
    static constexpr std::string_view kOwnRoutine = "Pieces";
};

// Holds one routine written twice, as a coroutine and as pieces with the same waits, so their logs
// can be compared. The base depends on Where, so names from it need the using declarations to be
// found unqualified.
template <class Where>
struct TwinsOf final : Behaviour<TwinsOf<Where>>, Where {
    using Behaviour<TwinsOf<Where>>::world;
    using Behaviour<TwinsOf<Where>>::stopAllRoutines;
    std::string tag;
    bool stopInPiece1 = false, throwInPiece1 = false;
    // An entry is tag, piece and frame: "p1@3" is piece 1 of the owner tagged p, run in frame 3.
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
    // Each call runs one piece and returns the wait before the next. The note comes first, so a
    // piece that stops or throws is still in the log.
    Step Pieces(int piece) {
        note(piece);
        // The piece carries on after this and still returns a wait; that wait must not bring piece
        // 2.
        if (piece == 1 && stopInPiece1) stopAllRoutines();
        if (piece == 1 && throwInPiece1) throw std::runtime_error("boom");
        switch (piece) {
            case 0: return Step::after(0.05f);
            case 1: return Step::after(0);
            case 2: return Step::after(0.03f);
            default: return Step::end();
        }
    }
    static constexpr auto messages = host::messages(on("Coro", &TwinsOf::Coro), on("Pieces", &TwinsOf::Pieces));
};

template <class T>
class RoutinePieces : public ::testing::Test {};
using Kinds = ::testing::Types<TwinsOf<RecordPieces>, TwinsOf<OwnPieces>>;
// Gives the two typed variants readable names in the test output instead of numbers.
struct KindName {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, TwinsOf<OwnPieces>> ? "InTheRecord" : "InARoutineRecord";
    }
};
TYPED_TEST_SUITE(RoutinePieces, Kinds, KindName);

// Drops the frame from each entry, "p1@3" becoming "p1", for tests that care only which pieces
// ran.
std::vector<std::string> piecesOnly() {
    std::vector<std::string> pieces;
    for (const std::string& s : gLog) pieces.push_back(s.substr(0, s.find('@')));
    return pieces;
}

}  // namespace

// At 0.02 a frame, the 0.05 wait from frame 0 ends in frame 3 (0.06), the zero wait in frame 4,
// and the 0.03 wait two frames later in frame 6.
TYPED_TEST(RoutinePieces, RunWithTheTimingAndOrderOfTheSameCoroutine) {
    using Twins = TypeParam;
    World w;
    std::vector<std::string> started;
    // The observer is told of starts only, so the later pieces must add no names.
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

// One component serves the three cases in turn, so a stop or an exception must also leave it fit
// to start again.
TYPED_TEST(RoutinePieces, StopAndExceptionsEndThemAsTheyEndCoroutines) {
    using Twins = TypeParam;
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
        // Without this, the text of an earlier exception could satisfy the check at the end of the
        // loop.
        log::clearCapture();
        t.stopInPiece1 = c.stopInPiece;
        t.throwInPiece1 = c.throwInPiece;
        t.startRoutine("Pieces");
        w.advance(0.02);
        // Frame 1 has run by now and piece 1 is due in frame 3, so only p0 is logged.
        if (c.stopByName) t.stopRoutine("Pieces");
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        EXPECT_EQ(piecesOnly(), c.log);
        EXPECT_EQ(t.runningRoutines("Pieces"), 0);
        EXPECT_EQ(w.routineCount(), 0u);
        EXPECT_EQ(log::capturedContains("boom"), c.throwInPiece);
    }
}

// ---- a routine its owner runs in itself

using Own = TwinsOf<OwnPieces>;

// The record can run one "Pieces" in itself; a start during that time must become a second,
// independent routine that is counted and stopped under the same name.
TEST(OwnRoutine, ASecondStartWhileItRunsRunsBesideItAndStopsWithIt) {
    World w;
    auto& t = w.createObject("T").addComponent<Own>();
    t.tag = "p";
    gLog.clear();
    t.startRoutine("Pieces");
    w.advance(0.02);
    t.startRoutine("Pieces");
    EXPECT_EQ(t.runningRoutines("Pieces"), 2);
    EXPECT_EQ(t.runningRoutines(""), 2);
    EXPECT_EQ(w.routineCount(), 2u);
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    // The second start came one frame later, so each of its pieces trails the first one's by a
    // frame: p1 in frames 3 and 4.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p0@1", "p1@3", "p1@4", "p2@4", "p2@5", "p3@6", "p3@7"}));
    EXPECT_EQ(w.routineCount(), 0u);

    t.startRoutine("Pieces");
    t.startRoutine("Pieces");
    // One stop by name ends both.
    t.stopRoutine("Pieces");
    EXPECT_EQ(t.runningRoutines("Pieces"), 0);
    EXPECT_EQ(w.routineCount(), 0u);
}

// The first start leaves a wait due in frame 3. If it still resumed the record, the second routine
// would run piece 1 then instead of in frame 5.
TEST(OwnRoutine, AWaitLeftByAStoppedOneResumesNothingLater) {
    struct Case {
        const char* what;
        bool destroy;  // the record goes and a new one (in its place) starts instead
    };
    for (const Case c : {Case{"stopped and started again", false}, Case{"destroyed and made again", true}}) {
        SCOPED_TRACE(c.what);
        World w;
        Own* t = &w.createObject("T").addComponent<Own>();
        t->tag = "p";
        gLog.clear();
        t->startRoutine("Pieces");  // its piece 1 would run in frame 3
        w.advance(0.02);
        if (c.destroy) {
            Own* old = t;
            w.destroy(t->object());
            // Both branches run one frame here, so the second start falls in frame 2 in either
            // case.
            w.advance(0.02);
            t = &w.createObject("T2").addComponent<Own>();
            EXPECT_EQ(t, old);  // the place is reused, so the old wait names the new record
            t->tag = "p";
        } else {
            t->stopRoutine("Pieces");
            EXPECT_EQ(w.routineCount(), 0u);
            w.advance(0.02);
        }
        t->startRoutine("Pieces");  // frame 2: its piece 1 runs in frame 5
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        // Counted from frame 2 the steps are the usual 3, 1 and 2 frames: 5, 6 and 8. No entry
        // stands at frame 3.
        EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p0@2", "p1@5", "p2@6", "p3@8"}));
        EXPECT_EQ(w.routineCount(), 0u);
    }
}

// Mixes the two ways of running pieces; neither may overtake the other when their waits end in the
// same frame.
TEST(OwnRoutine, KeepsItsTurnAmongRoutinesInRecords) {
    World w;
    auto& a = w.createObject("A").addComponent<Own>();
    auto& b = w.createObject("B").addComponent<TwinsOf<RecordPieces>>();
    a.tag = "a";
    b.tag = "b";
    gLog.clear();
    b.startRoutine("Pieces");
    a.startRoutine("Pieces");
    a.startRoutine("Pieces");  // in a record: after b's
    b.startRoutine("Pieces");
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    std::vector<std::string> expected;
    // Four starts make four entries per piece, so the size divided by 4 is the piece number: the
    // fifth entry is added at size 4 and reads "b1@3".
    for (const char* at : {"@0", "@3", "@4", "@6"})
        for (const char* who : {"b", "a", "a", "b"})
            expected.push_back(who + std::to_string(expected.size() / 4) + at);
    EXPECT_EQ(gLog, expected);
}

// The observer is called before piece 0, so a stop from inside it must keep even that piece from
// running.
TEST(OwnRoutine, AnObserverThatStopsItAtItsStartLeavesNothingRunning) {
    World w;
    auto& t = w.createObject("T").addComponent<Own>();
    t.tag = "p";
    // Stays -1 if the observer is not called at all, which a count of 0 could not show.
    int seen = -1;
    w.setRoutineObserver([&](Component& c, std::string_view) {
        seen = c.runningRoutines("Pieces");
        c.stopRoutine("Pieces");
    });
    gLog.clear();
    t.startRoutine("Pieces");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(w.routineCount(), 0u);
    // With the observer left in place the next start would be stopped as well.
    w.setRoutineObserver({});
    t.startRoutine("Pieces");
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    // The single p0 belongs to the second start; the stopped one logged nothing.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p0@0", "p1@3", "p2@4", "p3@6"}));
}
