// The script runner's activators: a neuron's active flag, the count of an area's active list,
// and an area's novelty level in new and hunger mode, with the countdown in 32-bit floats.
#include <gtest/gtest.h>

#include <string>

#include "editor/scripts/manager_scripting.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/templates.h"

using namespace host;
using editor::ManagerScripting;
using editor::ScriptNet;
using sim::AreaScript;
using sim::NeironScript;

namespace {

// Counts the stimuli that reach its object, beside the neuron's own record.
struct Hits final : Behaviour<Hits> {
    int count = 0;
    void ActiveNeiron() { ++count; }
    static constexpr auto messages = host::messages(host::on("ActiveNeiron", &Hits::ActiveNeiron));
};

struct Conditions : ::testing::Test {
    World w;
    ManagerScripting& ms = w.createObject("Manager").addComponent<ManagerScripting>();
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& neuronTemplate = sim::makeNeuronTemplate(w);
    Object& area = sim::makeArea(w, box, {0, 0, 0}, {30, 30, 10}, "layer");
    AreaScript& rec = *area.getComponent<AreaScript>();
    Object& target = neuron("Neiron99", nullptr);
    Hits& hits = target.addComponent<Hits>();

    Object& neuron(std::string name, Object* in) {
        Object& o = w.instantiate(neuronTemplate, {0, 0, 0}, Quat::identity());
        o.setName(std::move(name));
        if (in) o.getComponent<NeironScript>()->Area = *in;
        return o;
    }
    // A record whose action fires the target neuron.
    ScriptNet& script(int activator) {
        ScriptNet& s = ms.ListScript.emplace_back();
        s.TypeActivator = activator;
        s.TypeAct = 1;
        s.ActNeiron = target;
        return s;
    }
    // One physics step of the runner; whether the action fired in it.
    bool step() {
        int before = hits.count;
        ms.fixedUpdate();
        return hits.count > before;
    }
    void setActive(int n) {
        rec.NeironActionList.clear();
        for (int k = 0; k < n; ++k) neuron("Neiron" + std::to_string(k + 1), &area).getComponent<NeironScript>()->ActionN(true);
        ASSERT_EQ(rec.NeironActionList.size(), static_cast<std::size_t>(n));
    }
};

}  // namespace

TEST_F(Conditions, FreshRecordNeverFires) {
    ScriptNet& s = ms.ListScript.emplace_back();
    EXPECT_EQ(s.TypeActivator, 0);
    EXPECT_EQ(s.TypeAct, 0);
    EXPECT_EQ(s.IndexANeiron, "1");
    EXPECT_TRUE(s.controller);
    EXPECT_TRUE(s.hunger);
    // Even with an action target set, kind 0 holds no condition.
    s.TypeAct = 1;
    s.ActNeiron = target;
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(step());
}

TEST_F(Conditions, WatchedNeuronFiresTheActionInEveryStepItIsActive) {
    Object& watched = neuron("Neiron1", &area);
    ScriptNet& s = script(1);
    EXPECT_FALSE(step());  // no neuron chosen yet
    s.ANeiron = watched;
    EXPECT_FALSE(step());
    watched.getComponent<NeironScript>()->ActionN(true);
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    watched.getComponent<NeironScript>()->ActionN(false);
    EXPECT_FALSE(step());
    // A deleted neuron reads as none.
    watched.getComponent<NeironScript>()->ActionN(true);
    w.destroy(watched);
    EXPECT_FALSE(step());
}

TEST_F(Conditions, ActiveCountIsComparedStrictly) {
    struct Case {
        bool controller;
        float limit;
        int active;
        bool fires;
    };
    const Case cases[] = {
        {true, 3, 4, true}, {true, 3, 3, false}, {true, 3, 0, false}, {true, 2.5f, 3, true},
        {false, 3, 2, true}, {false, 3, 3, false}, {false, 3, 4, false}, {false, 0, 0, false},
    };
    ScriptNet& s = script(2);
    setActive(5);
    EXPECT_FALSE(step());  // no area chosen yet
    s.AArea = area;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.controller ? ">" : "<") << c.limit << " with " << c.active);
        s.controller = c.controller;
        s.threshold = c.limit;
        setActive(c.active);
        EXPECT_EQ(step(), c.fires);
    }
}

TEST_F(Conditions, NewModeFiresAboveTheNoveltyLimit) {
    ScriptNet& s = script(3);
    s.hunger = false;
    s.threshold = 50;
    rec.LevelOriginality = 80;
    EXPECT_FALSE(step());  // no area chosen yet
    s.AArea = area;
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    rec.LevelOriginality = 50;
    EXPECT_FALSE(step());
    rec.LevelOriginality = 10;
    EXPECT_FALSE(step());
}

TEST_F(Conditions, HungerWithDelayOneFirstFiresAtTheHundredAndFirstStepBelow) {
    ScriptNet& s = script(3);
    s.AArea = area;
    s.threshold = 20;
    s.delay = s.delayStep = 1;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rec.LevelOriginality = 5;
        int first = 0;
        for (int k = 1; k <= 120 && !first; ++k)
            if (step()) first = k;
        EXPECT_EQ(first, 101);
        EXPECT_LE(s.delayStep, 0);
        // Then in every step until the novelty reaches the limit again.
        for (int k = 0; k < 30; ++k) EXPECT_TRUE(step());
        rec.LevelOriginality = 20;
        EXPECT_FALSE(step());
        EXPECT_EQ(s.delayStep, 1);  // the countdown restarts from the waiting time
    }
}

TEST_F(Conditions, HungerCountdownRefillsWheneverNoveltyIsAtOrAboveTheLimit) {
    ScriptNet& s = script(3);
    s.AArea = area;
    s.threshold = 20;
    s.delay = s.delayStep = 0.5f;
    rec.LevelOriginality = 0;
    for (int k = 0; k < 40; ++k) EXPECT_FALSE(step());
    rec.LevelOriginality = 60;
    EXPECT_FALSE(step());
    EXPECT_EQ(s.delayStep, 0.5f);
    rec.LevelOriginality = 0;
    int first = 0;
    for (int k = 1; k <= 80 && !first; ++k)
        if (step()) first = k;
    EXPECT_EQ(first, 51);  // in 32-bit floats 50 steps of 0.01 leave a small positive remainder of 0.5
}

TEST_F(Conditions, HungerWithDelayZeroFiresInTheFirstStepBelow) {
    ScriptNet& s = script(3);
    s.AArea = area;
    s.threshold = 20;
    rec.LevelOriginality = 30;
    EXPECT_FALSE(step());
    rec.LevelOriginality = 19.9f;
    EXPECT_TRUE(step());
    EXPECT_EQ(s.delayStep, 0);  // a countdown at 0 is not lowered further
}
