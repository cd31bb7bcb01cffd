// Routine frames are reused from free lists: many starts and stops of routines with frames of
// different sizes keep each instance's own state.
#include <gtest/gtest.h>

#include <string>

#include "host/core/world.h"

using namespace host;

namespace {

struct Counter final : Behaviour<Counter> {
    int small = 0, large = 0;
    Routine Small(int n) {
        int mine = n;
        co_await Wait{0.02f};
        small += mine;
    }
    Routine Large(int n) {
        double pad[40] = {};
        pad[39] = n;
        co_await Wait{0.04f};
        large += static_cast<int>(pad[39]);
    }
    static constexpr auto messages = host::messages(on("Small", &Counter::Small), on("Large", &Counter::Large));
};

}  // namespace

TEST(RoutineFrames, ReusedFramesKeepEachInstancesState) {
    World w;
    auto& c = w.createObject("C").addComponent<Counter>();
    int wantSmall = 0, wantLarge = 0;
    for (int round = 0; round < 20; ++round) {
        for (int i = 1; i <= 30; ++i) {
            c.startRoutine("Small", i);
            wantSmall += i;
            c.startRoutine("Large", 2 * i);
            wantLarge += 2 * i;
        }
        if (round % 5 == 4) {  // stopped ones free their frames without running on
            c.startRoutine("Large", 1000);
            c.stopRoutine("Large");
            wantLarge -= [&] {
                int s = 0;
                for (int i = 1; i <= 30; ++i) s += 2 * i;
                return s;
            }();
        }
        for (int f = 0; f < 3; ++f) w.advance(0.02);
    }
    EXPECT_EQ(c.small, wantSmall);
    EXPECT_EQ(c.large, wantLarge);
    EXPECT_EQ(w.routineCount(), 0u);
}
