// The script runner's actions (fire a neuron, shift an area's thresholds, start an area's
// plasticity period), their order, and switching scripts off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/scripts/manager_scripting.h"
#include "host/platform/log.h"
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

// Shared by the tests here and alive between them, so SetUp has to empty it. Lines stand in order
// of arrival, which lets a test check the order of the actions as well as their number.
std::vector<std::string> heard;

// Writes every script message that reaches its object into `heard`.
struct Ear final : Behaviour<Ear> {
    void ActiveNeiron() { heard.push_back(object().name() + " fire"); }
    // std::to_string writes a float with six decimals, so a shift of 0.25 is expected below as
    // "0.250000".
    void AddTActual(float T) { heard.push_back(object().name() + " shift " + std::to_string(T)); }
    void plasticSetTime(Vec2 v) {
        heard.push_back(object().name() + " plastic " + std::to_string(v.x) + " " + std::to_string(v.y));
    }
    static constexpr auto messages =
        host::messages(host::on("ActiveNeiron", &Ear::ActiveNeiron), host::on("AddTActual", &Ear::AddTActual),
                       host::on("plasticSetTime", &Ear::plasticSetTime));
};

// Members are initialised in the order they are declared: the world, the templates, the areas and
// then the neurons. The neuron() helper reads w and neuronTemplate, so a neuron declared above
// them would be built from objects that do not exist yet.
struct Actions : ::testing::Test {
    World w;
    ManagerScripting& ms = w.createObject("Manager").addComponent<ManagerScripting>();
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& neuronTemplate = sim::makeNeuronTemplate(w);
    Object& area = sim::makeArea(w, box, {0, 0, 0}, {30, 30, 10}, "layer");
    Object& otherArea = sim::makeArea(w, box, {100, 0, 0}, {30, 30, 10}, "other");
    Object& n1 = neuron("Neiron1", &area);
    Object& n2 = neuron("Neiron2", &area);
    // Belongs to the area but gets another tag in SetUp, so actions on the whole area must pass it
    // by.
    Object& selected = neuron("Neiron3", &area);
    Object& elsewhere = neuron("Neiron4", &otherArea);
    Object& loose = neuron("Neiron5", nullptr);
    Object& trigger = neuron("Neiron6", nullptr);

    void SetUp() override {
        heard.clear();
        log::clearCapture();
        selected.setTag("SelectSinaps");
        // The trigger stays active, so a record made by script() meets its condition in each step
        // and the test depends on the action alone.
        trigger.getComponent<NeironScript>()->ActionN(true);
    }
    Object& neuron(std::string name, Object* in) {
        Object& o = w.instantiate(neuronTemplate, {0, 0, 0}, Quat::identity());
        o.setName(std::move(name));
        // A null area leaves the neuron's Area unset, as for loose and trigger.
        if (in) o.getComponent<NeironScript>()->Area = *in;
        o.addComponent<Ear>();
        return o;
    }
    // A record that fires whenever `trigger` is active.
    ScriptNet& script(int action) {
        ScriptNet& s = ms.ListScript.emplace_back();
        s.TypeActivator = 1;
        s.ANeiron = trigger;
        s.TypeAct = action;
        return s;
    }
    float bonus(Object& o) { return o.getComponent<NeironScript>()->bonusThreshold(); }
};

}  // namespace

TEST_F(Actions, FireNeuronStimulatesItAsIfFromASynapse) {
    ScriptNet& s = script(1);
    // The runner is stepped directly, without advancing the world, so what is heard comes from the
    // records alone.
    ms.fixedUpdate();
    EXPECT_TRUE(heard.empty());  // no neuron chosen yet
    s.ActNeiron = n1;
    ms.fixedUpdate();
    EXPECT_EQ(heard, (std::vector<std::string>{"Neiron1 fire"}));
    auto& n = *n1.getComponent<NeironScript>();
    EXPECT_TRUE(n.IgnoreInput());  // its firing routine started
    EXPECT_TRUE(n.ActionN());
    // A deleted target reads as none.
    w.destroy(n1);
    heard.clear();
    ms.fixedUpdate();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(log::capturedContains("error"));
}

TEST_F(Actions, ModulationShiftsEveryTaggedNeuronOfTheAreaOncePerStep) {
    ScriptNet& s = script(2);
    s.ActMod = 0.25f;
    ms.fixedUpdate();
    EXPECT_TRUE(heard.empty());  // no area chosen yet
    s.ActArea = area;
    ms.fixedUpdate();
    ms.fixedUpdate();
    EXPECT_EQ(heard, (std::vector<std::string>{"Neiron1 shift 0.250000", "Neiron2 shift 0.250000",
                                               "Neiron1 shift 0.250000", "Neiron2 shift 0.250000"}));
    // The shifts add up: two steps with a target area, 0.25 each, give 0.5. The step before the
    // area was chosen adds nothing.
    EXPECT_FLOAT_EQ(bonus(n1), 0.5f);
    EXPECT_FLOAT_EQ(bonus(n2), 0.5f);
    // Each is left out for its own reason: selected by its tag, elsewhere by its area, loose and
    // trigger because they have no area.
    for (Object* o : {&selected, &elsewhere, &loose, &trigger}) EXPECT_EQ(bonus(*o), 0) << o->name();
}

TEST_F(Actions, PlasticityReachesTheAreasTaggedNeuronsWithBothValues) {
    ScriptNet& s = script(3);
    s.ActArea = area;
    s.ActMod = 0.75f;
    s.TimeMod = 4;
    selected.setTag("Neiron");  // the selection has ended: it takes part again
    elsewhere.setTag("SelectSinaps");
    ms.fixedUpdate();
    // The message carries ActMod as x and TimeMod as y.
    EXPECT_EQ(heard, (std::vector<std::string>{"Neiron1 plastic 0.750000 4.000000",
                                               "Neiron2 plastic 0.750000 4.000000",
                                               "Neiron3 plastic 0.750000 4.000000"}));
}

TEST_F(Actions, RecordsFiringInTheSameStepActInListOrder) {
    script(1).ActNeiron = n2;
    ScriptNet& m = script(2);
    m.ActArea = area;
    m.ActMod = 1;
    script(1).ActNeiron = n1;
    ms.fixedUpdate();
    // Neiron2 fires before Neiron1 because its record comes first in the list. The shift of the
    // middle record falls between the two.
    EXPECT_EQ(heard, (std::vector<std::string>{"Neiron2 fire", "Neiron1 shift 1.000000", "Neiron2 shift 1.000000",
                                               "Neiron1 fire"}));
}

TEST_F(Actions, ScriptsOffStopEverythingAndFreezeCountdowns) {
    script(1).ActNeiron = n1;
    ScriptNet& h = ms.ListScript.emplace_back();
    h.TypeActivator = 3;
    h.AArea = area;
    h.threshold = 50;
    // delayStep is the running countdown and delay the value it is refilled from, so both start at
    // 1.
    h.delay = h.delayStep = 1;
    h.TypeAct = 1;
    h.ActNeiron = n2;
    for (int k = 0; k < 40; ++k) ms.fixedUpdate();
    const float left = h.delayStep;
    heard.clear();

    ms.ScriptOnOff = false;
    // About 0.6 of the countdown is left at 0.01 a step, so 200 steps would run it out many times
    // over if it were still going.
    for (int k = 0; k < 200; ++k) ms.fixedUpdate();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(h.delayStep, left);

    // Back on, the countdown goes on from where it stopped: 61 more steps below the limit.
    ms.ScriptOnOff = true;
    int firstN2 = 0;
    for (int k = 1; k <= 100 && !firstN2; ++k) {
        // Emptied before each step, so a match belongs to step k and not to an earlier one.
        heard.clear();
        ms.fixedUpdate();
        for (auto& line : heard)
            if (line == "Neiron2 fire") firstN2 = k;
    }
    // A delay of 1 first fires in step 101 below the limit; 40 of those steps were spent before
    // the pause, which leaves 61.
    EXPECT_EQ(firstN2, 61);
}

TEST_F(Actions, RunnerRunsOnceInEveryPhysicsStep) {
    script(1).ActNeiron = n1;
    w.advance(0.02);  // start step and first physics step
    heard.clear();
    w.advance(0.02);
    w.advance(0.02);
    w.advance(0.06);
    // With a physics step of 0.02, the three calls make 1 + 1 + 3 = 5 steps, and Neiron1 is fired
    // once in each.
    EXPECT_EQ(heard.size(), 5u);
    ms.ScriptOnOff = false;
    w.advance(0.1);
    EXPECT_EQ(heard.size(), 5u);
}
