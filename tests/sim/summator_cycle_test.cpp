// The summator's firing run by the simulation's cycle keeps what the routine "StartSummator"
// does: its timing, its turn among other routines, a second firing beside it, and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/quiet_net.h"

using namespace host;
using sim::NeironScript;

namespace {

std::vector<std::string> gLog;

// A target that is no neuron: a transfer sends it the named message, which it writes down.
struct Recorder final : Behaviour<Recorder> {
    void AddSummator(float force) {
        gLog.push_back("t" + std::to_string(static_cast<int>(force)) + "@" + std::to_string(world().frameCount()));
    }
    static constexpr auto messages = host::messages(on("AddSummator", &Recorder::AddSummator));
};

struct Firing : QuietNet {
    Object& recorder = w.createObject("Recorder");
    Firing() { recorder.addComponent<Recorder>(); }
    // A summator whose transfer writes `mark` down at the recorder.
    NeironScript& summator(int mark) {
        NeironScript& n = make(0);
        n.AnswerTime = 0.05f;
        n.TimeRepose = 0.03f;
        connect(n, &recorder, static_cast<float>(mark));
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
};

// What a neuron shows in a frame: whether it ignores input, whether it is active, its colour.
std::string shown(const NeironScript& n) {
    return std::string(n.IgnoreInput() ? "I" : "-") + (n.ActionN() ? "A" : "-") +
           std::to_string(toColor32(n.sprite()->color).g);
}

}  // namespace

TEST(SummatorCycle, AFiringHasTheTimingAndTurnOfTheRoutine) {
    Firing f;
    NeironScript& a = f.summator(1);
    NeironScript& b = f.summator(2);
    NeironScript& c = f.summator(3);
    f.frames(1);
    std::vector<std::string> started;
    f.w.setRoutineObserver([&](Component& who, std::string_view name) {
        started.push_back(std::string(name) + (&who == &b ? " b" : ""));
    });
    gLog.clear();
    // a and c fire by the cycle, b by the routine started by name, in that order.
    a.ActiveNeiron();
    send(b.object(), "StartSummator");
    c.ActiveNeiron();
    EXPECT_EQ(started, (std::vector<std::string>{"StartSummator", "StartSummator b", "StartSummator"}));
    EXPECT_EQ(f.w.routineCount(), 3u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shown(a), shown(b)) << "frame " << f.w.frameCount();
        EXPECT_EQ(shown(c), shown(b)) << "frame " << f.w.frameCount();
        f.frames(1);
    }
    // Their transfers come in the order the firings began, in the first frame past AnswerTime.
    EXPECT_EQ(gLog, (std::vector<std::string>{"t1@4", "t2@4", "t3@4"}));
    EXPECT_EQ(f.w.routineCount(), 0u);
    EXPECT_EQ(shown(a), "--255");
}

TEST(SummatorCycle, ASecondFiringWhileOneRunsRunsBesideItAndStopsWithIt) {
    Firing f;
    NeironScript& a = f.summator(1);
    gLog.clear();
    a.ActiveNeiron();
    f.frames(1);
    a.setIgnoreInput(false);
    a.ActiveNeiron();
    EXPECT_EQ(a.runningRoutines("StartSummator"), 2);
    EXPECT_EQ(a.runningRoutines(""), 2);
    EXPECT_EQ(f.w.routineCount(), 2u);
    f.frames(10);
    EXPECT_EQ(gLog, (std::vector<std::string>{"t1@3", "t1@4"}));
    EXPECT_EQ(f.w.routineCount(), 0u);

    a.ActiveNeiron();
    a.setIgnoreInput(false);
    a.ActiveNeiron();
    a.stopRoutine("StartSummator");
    EXPECT_EQ(a.runningRoutines("StartSummator"), 0);
    EXPECT_EQ(f.w.routineCount(), 0u);
}

TEST(SummatorCycle, AWaitLeftByAStoppedFiringResumesNothingLater) {
    struct Case {
        const char* what;
        bool destroy;  // the neuron goes and a new one (with its store id) fires instead
    };
    for (const Case c : {Case{"stopped and fired again", false}, Case{"destroyed and made again", true}}) {
        SCOPED_TRACE(c.what);
        Firing f;
        NeironScript* n = &f.summator(1);
        gLog.clear();
        n->ActiveNeiron();  // its transfer would come in frame 3
        f.frames(1);
        if (c.destroy) {
            const std::uint32_t id = n->storeId();
            f.w.destroy(n->object());
            f.frames(1);
            n = &f.summator(1);
            EXPECT_EQ(n->storeId(), id);  // so the old wait names the new neuron's place
        } else {
            n->StopNeiron();
            EXPECT_EQ(f.w.routineCount(), 0u);
            f.frames(1);
            n->setIgnoreInput(false);
        }
        n->ActiveNeiron();  // frame 2: its transfer comes in frame 5
        f.frames(10);
        EXPECT_EQ(gLog, (std::vector<std::string>{"t1@5"}));
        EXPECT_EQ(f.w.routineCount(), 0u);
    }
}

TEST(SummatorCycle, AnObserverThatStopsItAtItsStartLeavesNothingRunning) {
    Firing f;
    NeironScript& a = f.summator(1);
    int seen = -1;
    f.w.setRoutineObserver([&](Component& who, std::string_view) {
        seen = who.runningRoutines("StartSummator");
        who.stopRoutine("StartSummator");
    });
    gLog.clear();
    a.ActiveNeiron();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(f.w.routineCount(), 0u);
    f.w.setRoutineObserver({});
    a.ActiveNeiron();
    f.frames(10);
    EXPECT_EQ(gLog, (std::vector<std::string>{"t1@3"}));
}
