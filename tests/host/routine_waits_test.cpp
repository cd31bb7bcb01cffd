// Waits that end in one pass resume in the order they began, whatever their lengths; a stopped
// routine's wait resumes nothing, not even a later routine in the same record; and owners hear
// of coming resumes (aboutToResume) only in the stages they ask for, and never once destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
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

// The hints for routines in records, and for a routine the record runs in itself ("Doze").
struct HintsForRecords {
    static constexpr const char* kRoutine = "Nap";
};
struct HintsInTheRecord {
    static constexpr std::string_view kOwnRoutine = "Doze";
    static constexpr const char* kRoutine = "Doze";
};

template <class Where>
struct HinterOf final : Behaviour<HinterOf<Where>>, Where {
    using Behaviour<HinterOf<Where>>::world;
    int index = 0;
    int answers[2] = {0, 0};  // to stages 0 and 1
    std::vector<Object*>* destroyOnWake = nullptr;  // on waking, destroys the object
    int destroyAhead = 0;                           // this many places later in it
    int aboutToResume(int stage) const override {
        gLog.push_back("h" + std::to_string(index) + ":" + std::to_string(stage));
        return stage < 2 ? answers[stage] : 0;
    }
    void wake() {
        gLog.push_back("r" + std::to_string(index));
        if (destroyAhead > 0) {
            gLog.push_back("x" + std::to_string(index + destroyAhead));
            world().destroy((*destroyOnWake)[static_cast<std::size_t>(index + destroyAhead)]);
        }
    }
    Routine Nap() {
        co_await Wait{0.05f};
        wake();
    }
    // In pieces: the first wait names what the next piece reads when `names` is set.
    bool names = false;
    Step Doze(int piece) {
        if (piece == 0) return Step::after(0.05f, names ? &index : nullptr);
        wake();
        return Step::end();
    }
    static constexpr auto messages = host::messages(on("Nap", &HinterOf::Nap), on("Doze", &HinterOf::Doze));
};
using Hinter = HinterOf<HintsForRecords>;

template <class T>
class RoutineHints : public ::testing::Test {};
struct HintKindName {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, HinterOf<HintsInTheRecord>> ? "InTheRecord" : "InARoutineRecord";
    }
};
using HintKinds = ::testing::Types<HinterOf<HintsForRecords>, HinterOf<HintsInTheRecord>>;
TYPED_TEST_SUITE(RoutineHints, HintKinds, HintKindName);

// Per owner, the stages of the hints it got before its resume; -1 marks a hint after it (or
// after its destruction).
std::vector<std::vector<int>> hintsByOwner(int owners) {
    std::vector<std::vector<int>> by(static_cast<std::size_t>(owners));
    std::vector<bool> over(static_cast<std::size_t>(owners), false);
    for (const std::string& e : gLog) {
        const int who = std::stoi(e.substr(1));
        if (e[0] == 'h') by[static_cast<std::size_t>(who)].push_back(over[static_cast<std::size_t>(who)] ? -1 : e.back() - '0');
        else over[static_cast<std::size_t>(who)] = true;
    }
    return by;
}

}  // namespace

TEST(RoutineWaits, OwnersHearOfResumesInTheStagesTheyAskFor) {
    constexpr int kOwners = 40;  // all resume in one pass
    struct Case {
        const char* what;
        int answer0, answer1;
        std::vector<int> stages;
    };
    const Case cases[] = {
        {"nothing more after stage 0", 0, 0, {0}},
        {"stage 1 only", 1, 0, {0, 1}},
        {"all three", 1, 2, {0, 1, 2}},
        {"stage 2 straight after 0", 2, 0, {0, 2}},
        {"an answer that is no later stage ends it", 1, 1, {0, 1}},
        {"an answer past the last stage ends it", 5, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        gLog.clear();
        for (int i = 0; i < kOwners; ++i) {
            auto& h = w.createObject("H").addComponent<Hinter>();
            h.index = i;
            h.answers[0] = c.answer0;
            h.answers[1] = c.answer1;
            h.startRoutine("Nap");
        }
        for (int i = 0; i < 4; ++i) w.advance(0.02);
        ASSERT_EQ(std::count_if(gLog.begin(), gLog.end(), [](const std::string& e) { return e[0] == 'r'; }), kOwners);
        int hinted = 0;
        for (const std::vector<int>& got : hintsByOwner(kOwners)) {
            if (got.empty()) continue;  // resumed too soon in the pass to be told
            ++hinted;
            EXPECT_EQ(got, c.stages);
        }
        EXPECT_GT(hinted, kOwners / 2);
    }
}

TYPED_TEST(RoutineHints, APieceThatNamesWhatItReadsNextSparesItsOwnerTheHints) {
    using Hinter = TypeParam;
    constexpr int kOwners = 40;
    World w;
    gLog.clear();
    for (int i = 0; i < kOwners; ++i) {
        auto& h = w.createObject("H").addComponent<Hinter>();
        h.index = i;
        h.answers[0] = 1;
        h.names = i % 2 == 1;
        h.startRoutine("Doze");
    }
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    ASSERT_EQ(std::count_if(gLog.begin(), gLog.end(), [](const std::string& e) { return e[0] == 'r'; }), kOwners);
    const auto by = hintsByOwner(kOwners);
    int hinted = 0;
    for (int i = 0; i < kOwners; ++i) {
        SCOPED_TRACE("owner " + std::to_string(i));
        if (i % 2 == 1) {
            EXPECT_TRUE(by[static_cast<std::size_t>(i)].empty());
        } else if (!by[static_cast<std::size_t>(i)].empty()) {
            ++hinted;
            EXPECT_EQ(by[static_cast<std::size_t>(i)], (std::vector<int>{0, 1}));
        }
    }
    EXPECT_GT(hinted, kOwners / 4);
}

TYPED_TEST(RoutineHints, ADestroyedOwnerHearsNoMore) {
    using Hinter = TypeParam;
    constexpr int kOwners = 40, kAhead = 10;
    World w;
    gLog.clear();
    std::vector<Object*> objects;
    for (int i = 0; i < kOwners; ++i) objects.push_back(&w.createObject("H"));
    for (int i = 0; i < kOwners; ++i) {
        auto& h = objects[static_cast<std::size_t>(i)]->addComponent<Hinter>();
        h.index = i;
        h.answers[0] = 1;
        h.answers[1] = 2;
        // Owners 10 to 19 destroy owners 20 to 29 as they resume, so some die between their
        // stages and some before any.
        if (i >= kAhead && i < 2 * kAhead) {
            h.destroyOnWake = &objects;
            h.destroyAhead = kAhead;
        }
        h.startRoutine(Hinter::kRoutine);
    }
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    const auto by = hintsByOwner(kOwners);
    for (int i = 0; i < kOwners; ++i) {
        SCOPED_TRACE("owner " + std::to_string(i));
        const auto& got = by[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::count(got.begin(), got.end(), -1), 0);
        const bool destroyed = i >= 2 * kAhead && i < 3 * kAhead;
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "r" + std::to_string(i)), destroyed ? 0 : 1);
    }
    EXPECT_EQ(w.routineCount(), 0u);
}
