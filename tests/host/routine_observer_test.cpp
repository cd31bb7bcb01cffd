// The world's routine observer sees every routine start, before the routine's first step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/world.h"

namespace {

struct Pulse final : host::Behaviour<Pulse> {
    int steps = 0;
    host::Routine Beat() {
        ++steps;
        co_await host::Wait{0.1f};
        ++steps;
    }
    static constexpr auto messages = host::messages(host::on("Beat", &Pulse::Beat));
};

TEST(RoutineObserver, SeesEachStartBeforeItsFirstStep) {
    host::World w;
    Pulse& p = w.createObject("P").addComponent<Pulse>();
    std::vector<std::string> seen;
    w.setRoutineObserver([&](host::Component& owner, std::string_view name) {
        EXPECT_EQ(&owner, &p);
        EXPECT_EQ(p.steps, static_cast<int>(seen.size()));  // this start has not run yet
        seen.emplace_back(name);
    });
    p.startRoutine("Beat");
    host::send(p.object(), "Beat");
    EXPECT_EQ(seen, (std::vector<std::string>{"Beat", "Beat"}));
    EXPECT_EQ(p.steps, 2);
    for (int i = 0; i < 10; ++i) w.advance(0.02);  // resuming is not a start
    EXPECT_EQ(seen.size(), 2u);
    w.setRoutineObserver(nullptr);
    p.startRoutine("Beat");
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
