// Components destroyed before their start step never start, and their pool slots are used again.
#include <gtest/gtest.h>

#include "host/core/world.h"

namespace {

struct Starter final : host::Behaviour<Starter> {
    static inline int started = 0;
    void start() override { ++started; }
};

TEST(Reclaim, AComponentDestroyedBeforeItsStartNeverStarts) {
    host::World w;
    Starter::started = 0;
    host::Object& kept = w.createObject("kept");
    kept.addComponent<Starter>();
    for (int i = 0; i < 50; ++i) w.destroy(w.createObject("gone").addComponent<Starter>().object());
    w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(Starter::started, 1);
    // The released slots are used again.
    for (int i = 0; i < 50; ++i) w.createObject("again").addComponent<Starter>();
    w.advance(0.02);
    EXPECT_EQ(Starter::started, 51);
}

}  // namespace
