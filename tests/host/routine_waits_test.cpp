// Waits that end in one pass resume in the order they began, whatever their lengths; a stopped
// routine's wait resumes nothing, not even a later routine in the same record; and a routine
// whose owner an earlier resume of the same pass destroys does not resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"

using namespace host;

namespace {

std::vector<std::string> gLog;

struct Sleeper final : Behaviour<Sleeper> {
    std::string tag;
    Sleeper* stopOnWake = nullptr;  // whose routines to stop (and start a long nap for) on waking
    Routine Nap(float seconds) {
        co_await Wait{seconds};
        gLog.push_back(tag + "@" + std::to_string(world().frameCount()));
        if (stopOnWake) {
            stopOnWake->stopAllRoutines();
            stopOnWake->startRoutine("Nap", 1.0f);  // takes the record just freed
        }
    }
    static constexpr auto messages = host::messages(on("Nap", &Sleeper::Nap));
};

}  // namespace

TEST(RoutineWaits, EndingTogetherTheyResumeInTheOrderTheyBegan) {
    struct Begin {
        const char* tag;
        int afterFrames;  // frames run before it begins
        float seconds;
    };
    struct Case {
        const char* what;
        double frame;
        int frames;
        std::vector<Begin> begins;
        std::vector<std::string> resumed;
    };
    const Case cases[] = {
        {"one long frame ends waits of three lengths", 0.1, 1, {{"a", 0, 0.09f}, {"b", 0, 0.01f}, {"c", 0, 0.05f}},
         {"a@1", "b@1", "c@1"}},
        {"a later, shorter wait ends in the same frame, before one that ends later", 0.02, 7,
         {{"a", 0, 0.1f}, {"b", 3, 0.03f}, {"d", 4, 0.03f}}, {"a@5", "b@5", "d@6"}},
        {"a later wait that ends first goes first", 0.02, 12, {{"a", 0, 0.2f}, {"b", 1, 0.01f}},
         {"b@2", "a@10"}},
        {"a zero wait begun later", 0.02, 4, {{"a", 0, 0.05f}, {"b", 2, 0}, {"c", 2, 0.01f}}, {"a@3", "b@3", "c@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        gLog.clear();
        std::vector<Sleeper*> sleepers;
        for (const Begin& b : c.begins) {
            auto& s = w.createObject(b.tag).addComponent<Sleeper>();
            s.tag = b.tag;
            sleepers.push_back(&s);
        }
        for (int f = 0; f <= c.frames; ++f) {
            for (std::size_t i = 0; i < c.begins.size(); ++i)
                if (c.begins[i].afterFrames == f) sleepers[i]->startRoutine("Nap", c.begins[i].seconds);
            if (f < c.frames) w.advance(c.frame);
        }
        EXPECT_EQ(gLog, c.resumed);
    }
}

TEST(RoutineWaits, AStoppedRoutinesWaitResumesNothing) {
    struct Case {
        const char* what;
        bool stopInPass;  // stopped by a routine resumed just before it, else between frames
    };
    for (const Case& c : {Case{"stopped between frames", false}, Case{"stopped earlier in the same pass", true}}) {
        SCOPED_TRACE(c.what);
        World w;
        gLog.clear();
        auto& first = w.createObject("F").addComponent<Sleeper>();
        auto& victim = w.createObject("V").addComponent<Sleeper>();
        first.tag = "f";
        victim.tag = "v";
        first.startRoutine("Nap", 0.04f);
        victim.startRoutine("Nap", 0.04f);
        if (c.stopInPass) {
            first.stopOnWake = &victim;
        } else {
            victim.stopAllRoutines();
            victim.startRoutine("Nap", 1.0f);  // in the record the stopped one left
        }
        for (int i = 0; i < 5; ++i) w.advance(0.02);
        EXPECT_EQ(gLog, (std::vector<std::string>{"f@2"}));
        EXPECT_EQ(victim.runningRoutines("Nap"), 1);  // the long nap waits on
        EXPECT_EQ(w.routineCount(), 1u);
    }
}

namespace {

// Wakes once, 0.05 s after it starts; some destroy others as they wake.
struct Waker final : Behaviour<Waker> {
    int index = 0;
    std::vector<Object*>* destroyOnWake = nullptr;  // on waking, destroys the object
    int destroyAhead = 0;                           // this many places later in it
    Routine Nap() {
        co_await Wait{0.05f};
        gLog.push_back("r" + std::to_string(index));
        if (destroyAhead > 0) world().destroy((*destroyOnWake)[static_cast<std::size_t>(index + destroyAhead)]);
    }
    static constexpr auto messages = host::messages(on("Nap", &Waker::Nap));
};

}  // namespace

TEST(RoutineWaits, AnOwnerDestroyedEarlierInThePassDoesNotResume) {
    constexpr int kOwners = 40, kAhead = 10;
    World w;
    gLog.clear();
    std::vector<Object*> objects;
    for (int i = 0; i < kOwners; ++i) objects.push_back(&w.createObject("H"));
    for (int i = 0; i < kOwners; ++i) {
        auto& h = objects[static_cast<std::size_t>(i)]->addComponent<Waker>();
        h.index = i;
        // Owners 10 to 19 destroy owners 20 to 29 as they resume, in the same pass.
        if (i >= kAhead && i < 2 * kAhead) {
            h.destroyOnWake = &objects;
            h.destroyAhead = kAhead;
        }
        h.startRoutine("Nap");
    }
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    for (int i = 0; i < kOwners; ++i) {
        const bool destroyed = i >= 2 * kAhead && i < 3 * kAhead;
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "r" + std::to_string(i)), destroyed ? 0 : 1) << "owner " << i;
    }
    EXPECT_EQ(w.routineCount(), 0u);
}
