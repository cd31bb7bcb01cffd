/*
 * Checks that an entry block and an exit block write themselves into the scene's start registry
 * during their start step, and that a missing registry costs a log message each and nothing more.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/platform/log.h"
#include "sim/receptors/blok_enter_script.h"
#include "sim/receptors/blok_exit_script.h"
#include "sim/start_registry.h"

using namespace host;

namespace {
// The smallest component that carries the registry, so the blocks have something to find.
struct StartObject : Behaviour<StartObject>, sim::StartRegistry {};
}  // namespace

TEST(Blocks, RegisterWithTheStartObjectAtTheirStartStep) {
    World w;
    auto& start = w.createObject("Main Camera").addComponent<StartObject>();
    Object& enter = w.createObject("BlokEnter");
    enter.addComponent<sim::BlokEnterScript>();
    Object& exit = w.createObject("BlokExit");
    exit.addComponent<sim::BlokExitScript>();
    // Adding the components registers nothing yet; that waits for the step below.
    EXPECT_FALSE(start.EntryOject);
    w.advance(0.02);
    EXPECT_EQ(start.EntryOject.get(), &enter);
    EXPECT_EQ(start.OutputOject.get(), &exit);
}

TEST(Blocks, WithoutAStartObjectLogAndGoOn) {
    World w;
    w.createObject("BlokEnter").addComponent<sim::BlokEnterScript>();
    w.createObject("BlokExit").addComponent<sim::BlokExitScript>();
    host::log::clearCapture();
    w.advance(0.02);
    EXPECT_TRUE(host::log::capturedContains("no start object to register the entry block"));
    EXPECT_TRUE(host::log::capturedContains("no start object to register the exit block"));
}
