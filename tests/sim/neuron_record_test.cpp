// The neuron template, the two properties with side effects, numbering and synapse making.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/world.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

using namespace host;
using sim::AreaScript;
using sim::NeironScript;
using sim::SinapsScript;

namespace {

// Per-test fixture: a world of its own, a synapse template and a neuron template in it. Members
// are initialised in declaration order, so the world must come first and synT before neuronT,
// which is built with its address.
struct Net {
    World w;
    Object& synT = sim::makeSynapseTemplate(w);
    Object& neuronT = sim::makeNeuronTemplate(w, &synT);

    // Copies the template, then writes the type through TypeIndexNeiron, so the sprite already has
    // that type's colour. No world step has run on return: the neuron's start step is still to
    // come at the next advance.
    NeironScript& make(int type, Vec3 pos = {}) {
        Object& o = w.instantiate(neuronT, pos, Quat::identity());
        auto& n = *o.getComponent<NeironScript>();
        n.TypeIndexNeiron(type);
        return n;
    }
    AreaScript& makeArea() { return w.createObject("Area").addComponent<AreaScript>(); }
    // Links by hand: sets the neuron's area and counts it in amount, but leaves NeironActionList
    // alone. Entries there come from later ActionN calls.
    static void join(NeironScript& n, AreaScript& a) {
        n.Area = a.object();
        ++a.amount;
    }
};

Color32 spriteColor(const NeironScript& n) { return toColor32(n.sprite()->color); }

// Counts the matches instead of stopping at the first, so a neuron listed twice gives 2 and fails
// a check for 1.
std::size_t listed(const AreaScript& a, const NeironScript& n) {
    return static_cast<std::size_t>(std::count_if(a.NeironActionList.begin(), a.NeironActionList.end(),
                                                  [&](const Ref<Object>& r) { return r.get() == &n.object(); }));
}

}  // namespace

TEST(NeuronTemplate, CarriesTheDocumentDefaults) {
    Net net;
    const auto& t = *net.neuronT.getComponent<NeironScript>();
    EXPECT_TRUE(net.neuronT.isTemplate());
    EXPECT_EQ(net.neuronT.name(), "Neiron");
    EXPECT_EQ(net.neuronT.tag(), "Neiron");
    EXPECT_FLOAT_EQ(t.AnswerTime, 0.05f);
    EXPECT_FLOAT_EQ(t.DempferBonusThreshold(), 0.005f);
    EXPECT_FLOAT_EQ(t.TimeEvaluation, 2);
    EXPECT_EQ(t.LimitRecurrence, 2);
    EXPECT_FLOAT_EQ(t.AdaptationTime, 2);
    EXPECT_FLOAT_EQ(t.MaxForceSinaps, 10);
    EXPECT_FLOAT_EQ(t.MaxFocus, 45);
    EXPECT_FALSE(t.PlasticityDinamic);
    EXPECT_FLOAT_EQ(t.Plasticity, 0.5f);
    EXPECT_FLOAT_EQ(t.BasicPlasticity, 0.5f);
    // A few of the settings that stay at their start values.
    host::World other;
    // A component added without any template, in a separate world, supplies the start values, so
    // the checks below need no literals and keep holding if a start value is changed.
    const NeironScript& fresh = other.createObject("fresh").addComponent<NeironScript>();
    EXPECT_EQ(t.MaxAdder(), fresh.MaxAdder());
    EXPECT_EQ(t.thresholdTop(), fresh.thresholdTop());
    EXPECT_EQ(t.thresholdDown(), fresh.thresholdDown());
    EXPECT_EQ(t.TimeCharge, fresh.TimeCharge);
    EXPECT_EQ(t.timeIgnore, fresh.timeIgnore);
    EXPECT_EQ(t.NewNeironDinamic, fresh.NewNeironDinamic);
    EXPECT_EQ(t.TypeIndexNeiron(), 0);

    EXPECT_EQ(spriteColor(t), sim::colors::Summator);
    ASSERT_NE(t.directionLine(), nullptr);
    EXPECT_FALSE(t.directionLine()->visible);
    auto* col = net.neuronT.getComponent<SphereCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_LT(col->radius, 2.0f);
    EXPECT_EQ(t.prefabSinaps.get(), &net.synT);
}

TEST(NeuronTemplate, CopiesDesignateThemselvesAsTheirGrowthTemplate) {
    Net net;
    auto& n = net.make(2, {1, 2, 3});
    EXPECT_FALSE(n.object().isTemplate());
    // The reference names the copy itself, not neuronT it was made from, whereas prefabSinaps
    // below still names the shared synapse template.
    EXPECT_EQ(n.prefabNeiron.get(), &n.object());
    EXPECT_EQ(n.prefabSinaps.get(), &net.synT);
    EXPECT_EQ(n.object().position(), (Vec3{1, 2, 3}));
    // neuronT carries the same tag, so getting the copy back also shows that the tag search passes
    // templates over.
    EXPECT_EQ(net.w.findWithTag("Neiron"), &n.object());
    // The copy is found by the physics queries.
    EXPECT_TRUE(PhysicsWorld::of(net.w).checkSphere({1, 2, 3}, 0.1f));
}

TEST(NeuronType, WritesInRangeStoreAndColourOthersChangeNothing) {
    Net net;
    auto& n = net.make(1);
    struct Case {
        int write;
        int type;
        Color32 colour;
    };
    // The rows run in order on one neuron, and an out-of-range write expects the type the row
    // before it left: 4 and -1 come after 3 and keep 3, 100 comes after 2 and keeps 2. Moving a
    // row changes what its neighbours must expect.
    const Case cases[] = {
        {0, 0, sim::colors::Summator}, {3, 3, sim::colors::White},   {4, 3, sim::colors::White},
        {-1, 3, sim::colors::White},   {1, 1, sim::colors::Module},  {2, 2, sim::colors::Associative},
        {100, 2, sim::colors::Associative},
    };
    for (const Case& c : cases) {
        n.TypeIndexNeiron(c.write);
        EXPECT_EQ(n.TypeIndexNeiron(), c.type) << "write " << c.write;
        EXPECT_EQ(spriteColor(n), c.colour) << "write " << c.write;
    }
}

TEST(NeuronType, RewritingTheTypeRestoresItsColourWhileFiring) {
    Net net;
    auto& n = net.make(2);
    // Paints the sprite directly, so the stored type is still 2. Writing 2 again must therefore
    // repaint even though the value does not change; an early return on equal values would leave
    // it red.
    n.sprite()->color = sim::colors::Red.toColor();
    n.TypeIndexNeiron(2);
    EXPECT_EQ(spriteColor(n), sim::colors::Associative);
}

TEST(NeuronActive, KeepsTheAreaListAndTheDirectionLine) {
    Net net;
    auto& a = net.makeArea();
    auto& n = net.make(2);
    auto& other = net.make(2);
    Net::join(n, a);
    Net::join(other, a);

    n.ActionN(true);
    // The repeated write must not add a second entry: n once and other once make the size of 2
    // checked below.
    n.ActionN(true);
    other.ActionN(true);
    EXPECT_TRUE(n.ActionN());
    EXPECT_EQ(listed(a, n), 1u);
    EXPECT_EQ(a.NeironActionList.size(), 2u);
    EXPECT_TRUE(n.directionLine()->visible);

    n.ActionN(false);
    EXPECT_FALSE(n.ActionN());
    EXPECT_EQ(listed(a, n), 0u);
    EXPECT_EQ(listed(a, other), 1u);
    EXPECT_FALSE(n.directionLine()->visible);
    // Switching off a neuron that is no longer listed must leave the other's entry in place, hence
    // the size of 1.
    n.ActionN(false);
    EXPECT_EQ(a.NeironActionList.size(), 1u);
}

TEST(NeuronActive, WithoutAnAreaOnlyTheFlagChanges) {
    Net net;
    auto& n = net.make(2);
    // The line is set to the opposite of what ActionN would give it with an area, here and again
    // before the call with true, so an unwanted write would show.
    n.directionLine()->visible = true;  // shown by the editor's selection
    n.ActionN(false);
    EXPECT_FALSE(n.ActionN());
    EXPECT_TRUE(n.directionLine()->visible);
    n.directionLine()->visible = false;
    n.ActionN(true);
    EXPECT_TRUE(n.ActionN());
    EXPECT_FALSE(n.directionLine()->visible);

    // An area that has been destroyed reads as none.
    auto& a = net.makeArea();
    // Joined before the area is destroyed, so n is left holding a reference to an area that is
    // gone. Its flag is still true from above, which makes the change to false visible.
    Net::join(n, a);
    net.w.destroy(a.object());
    n.ActionN(false);
    EXPECT_FALSE(n.ActionN());
    EXPECT_FALSE(n.directionLine()->visible);
}

TEST(NeuronNumber, SetsIndexAndName) {
    Net net;
    auto& a = net.make(0);
    auto& b = net.make(0);
    sim::setNeuronNumber(a.object(), 41);
    sim::setNeuronNumber(b.object(), 42);
    EXPECT_EQ(a.IndexNeiron, 41);
    EXPECT_EQ(a.object().name(), "Neiron41");
    EXPECT_EQ(net.w.find("Neiron41"), &a.object());
    EXPECT_EQ(net.w.find("Neiron42"), &b.object());
    // Renumbering replaces the name, so the lookup under the old number must now find nothing.
    sim::setNeuronNumber(a.object(), 7);
    EXPECT_EQ(net.w.find("Neiron41"), nullptr);
    EXPECT_EQ(net.w.find("Neiron7"), &a.object());
}

TEST(SynapseMaking, PlacesAChildAtTheSourceAndListsIt) {
    Net net;
    Object& holder = net.w.createObject("Holder");
    // The parent is both moved and turned, so the source's local and world poses differ and a
    // synapse placed with the wrong one would fail the comparisons below.
    holder.setPosition({10, 0, 0});
    holder.setRotation(angleAxis(90, {0, 1, 0}));
    Object& src = net.w.instantiate(net.neuronT, {3, 4, 5}, angleAxis(30, {0, 0, 1}), &holder);
    auto& tgt = net.make(0, {0, 9, 0});

    Object& s1 = sim::addSynapse(net.w, src, net.synT, &tgt.object(), 2.5f);
    // Covers the other arguments: no target, a negative force and an explicit type 2. The call
    // above omits the type and so keeps the template's 0.
    Object& s2 = sim::addSynapse(net.w, src, net.synT, nullptr, -1, 2);
    auto& n = *src.getComponent<NeironScript>();
    ASSERT_EQ(n.hitSinaps.size(), 2u);
    EXPECT_EQ(n.hitSinaps[0].get(), &s1);
    EXPECT_EQ(n.hitSinaps[1].get(), &s2);
    for (Object* s : {&s1, &s2}) {
        EXPECT_EQ(s->parent(), &src);
        EXPECT_FALSE(s->isTemplate());
        Vec3 d = s->position() - src.position();
        // A squared distance, so 1e-8 allows an offset of just under 1e-4.
        EXPECT_LT(sqrMagnitude(d), 1e-8f);
        Quat q = s->rotation(), r = src.rotation();
        // q and -q are the same rotation, so the absolute value of the dot product is compared
        // with 1.
        EXPECT_NEAR(std::fabs(q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w), 1.0f, 1e-5f);
    }
    auto& a = *s1.getComponent<SinapsScript>();
    auto& b = *s2.getComponent<SinapsScript>();
    EXPECT_EQ(a.NeironTarget().get(), &tgt.object());
    EXPECT_EQ(a.Force(), 2.5f);
    EXPECT_EQ(a.TypeSinaps(), 0);  // the template's
    EXPECT_FALSE(b.NeironTarget());
    EXPECT_EQ(b.Force(), -1.0f);
    EXPECT_EQ(b.TypeSinaps(), 2);

    // The synapses die with their source.
    net.w.destroy(src);
    EXPECT_FALSE(Ref<Object>(s1));
}

TEST(NeuronStep, OnlyNeuronsTheClocksVisitAreSteppedAndCopiesStartAfresh) {
    Net net;
    auto& n = net.make(0);
    // Each step takes 0.25 off the sum. Quarters are exact in binary, so the sums can be compared
    // with EXPECT_EQ. The threshold of 100 keeps the neuron from firing meanwhile.
    n.setDampferAdder(0.25f);
    n.setThresholdTop(100);
    net.w.advance(0.02);  // its start step and a first physics step
    n.setAdder(2);
    net.w.advance(0.02);
    EXPECT_EQ(n.Adder(), 1.75f);
    // Disabled, on an inactive object, and back.
    n.setEnabled(false);
    net.w.advance(0.02);
    EXPECT_EQ(n.Adder(), 1.75f);
    n.setEnabled(true);
    // No advance runs between enabling the component and deactivating its object, so no step slips
    // in between the two cases.
    n.object().setActive(false);
    net.w.advance(0.02);
    EXPECT_EQ(n.Adder(), 1.75f);
    n.object().setActive(true);
    net.w.advance(0.02);
    // One step's worth below 1.75: the two steps missed while disabled and inactive are not made
    // up afterwards.
    EXPECT_EQ(n.Adder(), 1.5f);

    // A copy keeps the values but waits for its own start step; one made under an inactive
    // parent or into a template is not stepped at all.
    Object& hidden = net.w.createObject("Hidden");
    hidden.setActive(false);
    auto& under = *net.w.instantiate(n.object(), {}, Quat::identity(), &hidden).getComponent<NeironScript>();
    Object& templ = net.w.createTemplate("T");
    auto& inTemplate = *net.w.instantiate(n.object(), {}, Quat::identity(), &templ).getComponent<NeironScript>();
    auto& copy = *net.w.instantiate(n.object()).getComponent<NeironScript>();
    EXPECT_EQ(copy.Adder(), 1.5f);
    EXPECT_EQ(copy.DampferAdder(), 0.25f);
    net.w.advance(0.02);
    // One advance covers both the copy's start step and its first physics step, so it goes from
    // 1.5 to 1.25 together with the original.
    EXPECT_EQ(copy.Adder(), 1.25f);
    EXPECT_EQ(n.Adder(), 1.25f);
    EXPECT_EQ(under.Adder(), 1.5f);
    EXPECT_EQ(inTemplate.Adder(), 1.5f);
    // Values written to the copy are its own.
    copy.setAdder(3);
    EXPECT_EQ(n.Adder(), 1.25f);
    // Activating the parent lets the neuron under it take its first step, 1.5 to 1.25, while the
    // one inside the template stays at 1.5.
    hidden.setActive(true);
    net.w.advance(0.02);
    EXPECT_EQ(under.Adder(), 1.25f);
    EXPECT_EQ(inTemplate.Adder(), 1.5f);
    EXPECT_EQ(copy.Adder(), 2.75f);
}

TEST(NeuronRecord, ACopyTakesTheOriginalsStepFieldsAndKeepsItsOwn) {
    // The fields the step reads live beside the pool, so a copy (here into another world, and
    // into a slot a destroyed neuron left) must take them from the original's cells.
    Net net;
    auto& n = net.make(1);
    // The values written here differ from the start values checked at the end (0, 30, 1 and
    // false), so a copy that fell back to those would be noticed.
    n.setAdder(0.75f);
    n.setMaxAdder(3);
    n.setThresholdTop(2.5f);
    n.setBonusThreshold(0.25f);
    n.setIgnoreInput(true);
    World other;  // which has made no component yet
    Object& gone = net.make(0).object();  // leaves a slot for the copy to reuse
    net.w.destroy(gone);
    net.w.advance(0.02);
    n.setAdder(0.75f);  // the step damped it
    n.setBonusThreshold(0.25f);
    for (World* w : {&net.w, &other}) {
        Object& copyObj = w->instantiate(n.object());
        auto& c = *copyObj.getComponent<NeironScript>();
        EXPECT_EQ(c.Adder(), 0.75f);
        EXPECT_EQ(c.MaxAdder(), 3);
        EXPECT_EQ(c.thresholdTop(), 2.5f);
        EXPECT_EQ(c.bonusThreshold(), 0.25f);
        EXPECT_TRUE(c.IgnoreInput());
        EXPECT_EQ(c.TypeIndexNeiron(), 1);
        // Writes to the copy must not reach the original's cells, which the second pass of the
        // loop copies from again.
        c.setAdder(-1);
        c.setThresholdTop(7);
        EXPECT_EQ(n.Adder(), 0.75f);
        EXPECT_EQ(n.thresholdTop(), 2.5f);
    }
    // A record made from nothing starts from the start values, in a reused slot too.
    net.w.destroy(net.w.instantiate(n.object()));
    net.w.advance(0.02);
    auto& fresh = net.w.createObject("fresh").addComponent<NeironScript>();
    EXPECT_EQ(fresh.Adder(), 0);
    EXPECT_EQ(fresh.MaxAdder(), 30);
    EXPECT_EQ(fresh.thresholdTop(), 1);
    EXPECT_FALSE(fresh.IgnoreInput());
}
