/*
 * Exercises growth through Compass, which probes a point 5 units ahead of a neuron along its
 * direction and, where growth is allowed and the spot is free, makes a neuron 6 units ahead, joins
 * it to the grower and charges it in the same call. A test takes a grower with a held direction
 * from a Net, calls Compass or lets frames run until it is called, and then looks the new neuron
 * up by position. The area bounds where the probe may lie and the registry numbers what is grown,
 * so the tests read both to see what one call did.
 */
#include <climits>

#include <gtest/gtest.h>

#include "host/platform/log.h"
#include "tests/sim/compass_fixture.h"

using namespace host;
using sim::AreaScript;
using sim::NeironScript;
using sim::SinapsScript;

namespace {
// A grower whose direction is held (no pull, a previous direction) and whose learning is
// plain: Plasticity 1, MaxForceSinaps 100, no dynamics.
NeironScript& grower(Net& net, Vec3 pos, Vec3 direction, Object* area = nullptr) {
    NeironScript& g = net.neuron(pos, 2, area);
    // With no active neighbour to pull on it, Compass keeps this direction. The tests pass unit
    // vectors, so the probe lies at pos + 5 × direction and a grown neuron at pos + 6 × direction.
    g.VectorTrend = direction;
    g.PlasticityDinamic = false;
    g.FocusDinamic = false;
    g.Plasticity = 1;
    g.MaxForceSinaps = 100;
    // The limit must exceed the learned force of 100, or the sum that a grown neuron receives
    // would be clamped and could not be compared with that force.
    g.MaxAdder = 1000;
    return g;
}

// Finds a neuron by where it lies, since Compass hands back no reference to what it grew. Returns
// null when no tagged object is there, so callers assert on the result before they use it.
NeironScript* grownAt(Net& net, Vec3 p) {
    for (Object* o : net.w.findAllWithTag("Neiron"))
        if (approxEqual(o->position(), p)) return o->getComponent<NeironScript>();
    return nullptr;
}
}  // namespace

TEST(Growth, InTheGlobalAreaGrowsWhereverTheProbeIsFree) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    g.Compass();
    ASSERT_EQ(net.neuronCount(), 2u);
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Area.get(), &net.global);
    // The grower already counts as 1 in the global area, so one growth makes it 2.
    EXPECT_EQ(net.areaOf(net.global).amount, 2);
    // Connected in the same finding and strengthened at once: it lies straight ahead.
    ASSERT_EQ(g.hitSinaps.size(), 1u);
    auto* s = g.hitSinaps[0]->getComponent<SinapsScript>();
    EXPECT_EQ(s->NeironTarget.get(), &n->object());
    EXPECT_EQ(s->TypeSinaps, 0);
    // One learning step is MaxForceSinaps × Plasticity = 100 × 1, which takes the new synapse from
    // 0 to its maximum in a single finding.
    EXPECT_FLOAT_EQ(s->Force, 100);
    EXPECT_EQ(s->object().parent(), &g.object());
    // And the transfer that follows delivers it.
    EXPECT_FLOAT_EQ(n->Adder, 100);

    // Far out in any direction the global area still grows.
    Net far;
    grower(far, {5000, -3000, 200}, normalized({-1, 2, 3})).Compass();
    EXPECT_EQ(far.neuronCount(), 2u);
}

TEST(Growth, WhatLiesAtTheProbePoint) {
    struct Case {
        const char* what;
        Vec3 obstacle;
        bool neuron;      // tagged "Neiron", else a bare collider
        bool volume;      // on Ignore Raycast, like an area
        bool grows, connects;
    };
    // Distances are measured from the probe at (5, 0, 0), not from the grower: the neuron at 7 is
    // 2 away, the one at 8.6 is 3.6 away, and the rock at (5, 2, 0) is 2 away.
    const Case cases[] = {
        {"a neuron within 3 is connected to instead", {7, 0, 0}, true, false, false, true},
        {"a neuron just beyond 3 leaves room", {8.6f, 0, 0}, true, false, true, false},
        {"any collider blocks growth", {5, 2, 0}, false, false, false, false},
        {"an area volume does not count", {5, 0, 0}, false, true, true, false},
    };
    for (const Case& c : cases) {
        Net net;
        NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
        Object* obstacle;
        if (c.neuron) {
            obstacle = &net.neuron(c.obstacle).object();
        } else {
            obstacle = &net.w.createObject("Rock");
            obstacle->setPosition(c.obstacle);
            if (c.volume) obstacle->setLayer(layers::IgnoreRaycast);
            obstacle->addComponent<SphereCollider>().radius = 0.5f;
        }
        // Taken after the obstacle is placed, because an obstacle that is itself a neuron must not
        // be counted as growth.
        std::size_t before = net.neuronCount();
        g.Compass();
        EXPECT_EQ(net.neuronCount() - before, c.grows ? 1u : 0u) << c.what;
        bool toObstacle = false;
        for (auto& r : g.hitSinaps) toObstacle |= r->getComponent<SinapsScript>()->NeironTarget.get() == obstacle;
        EXPECT_EQ(toObstacle, c.connects) << c.what;
        // A grown neuron brings one synapse and a connected neighbour another, so the size also
        // rules out synapses to anything else, such as the rock.
        EXPECT_EQ(g.hitSinaps.size(), (c.grows ? 1u : 0u) + (c.connects ? 1u : 0u)) << c.what;
    }
}

TEST(Growth, ConnectsOnceToEachNeighbourInTheProbeSphere) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    // Both neighbours lie within 3 of the probe at (5, 0, 0): this one about 1.41 away, the next
    // about 1.73.
    NeironScript& b = net.neuron({6, 1, 0});
    NeironScript& c = net.neuron({4, -1, 1});
    net.synapse(g, c, 5, 2);  // already reached, by a synapse of another type
    g.Compass();
    // The second finding meets the same two neighbours and must add nothing, or the list would
    // grow with every firing.
    g.Compass();
    ASSERT_EQ(g.hitSinaps.size(), 2u);
    // The synapse made by hand keeps index 0, and the only new one, to b, is appended after it.
    // That c's synapse is still of type 2 shows it was neither replaced nor doubled by one of type
    // 0.
    EXPECT_EQ(g.hitSinaps[1]->getComponent<SinapsScript>()->NeironTarget.get(), &b.object());
    EXPECT_EQ(g.hitSinaps[0]->getComponent<SinapsScript>()->TypeSinaps, 2);
}

TEST(Growth, InsideABoxOrBallOnlyWhileTheProbeStaysInTheBounds) {
    struct Case {
        bool ball;
        Vec3 pos, direction;
        bool grows;
    };
    // Makes (d, d, d) a unit vector, so the diagonal probe is also exactly 5 away.
    const float d = 1 / std::sqrt(3.0f);
    // The area is 20 wide about the origin, so its bounds reach 10 on each axis. On the diagonal
    // the probe comes to 3 + 5d ≈ 5.89 per axis, about 10.2 from the centre: beyond the ball's
    // radius of 10 but within its bounding box, and so accepted.
    const Case cases[] = {
        {false, {0, 0, 0}, {1, 0, 0}, true},      // probe at 5 of 10
        {false, {4, 0, 0}, {1, 0, 0}, true},      // probe at 9: the new neuron lies at the edge
        {false, {5.5f, 0, 0}, {1, 0, 0}, false},  // probe at 10.5: outside
        {false, {0, 0, 0}, {0, -1, 0}, true},
        {false, {0, -6, 0}, {0, -1, 0}, false},
        {true, {3, 3, 3}, {d, d, d}, true},       // in the box's corner, outside the ball itself
        {true, {6, 0, 0}, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Net net;
        Object& templ = c.ball ? sim::makeBallAreaTemplate(net.w) : sim::makeBoxAreaTemplate(net.w);
        Object& area = sim::makeArea(net.w, templ, {0, 0, 0}, {20, 20, 20}, "layer");
        NeironScript& g = grower(net, c.pos, c.direction, &area);
        g.Compass();
        EXPECT_EQ(net.neuronCount(), c.grows ? 2u : 1u) << c.ball << " " << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(net.areaOf(area).amount, c.grows ? 2 : 1);
        if (c.grows) {
            // The new neuron lies one unit beyond the probe. Only the probe is held against the
            // bounds, which is why growth from x = 4 may end exactly on the edge at 10.
            NeironScript* n = grownAt(net, c.pos + 6.0f * c.direction);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->Area.get(), &area);
        }
    }
}

TEST(Growth, RowStopsAtTheEdgeOfItsBox) {
    Net net;
    Object& area = sim::makeArea(net.w, sim::makeBoxAreaTemplate(net.w), {0, 0, 0}, {40, 4, 4}, "row");
    NeironScript* tip = &grower(net, {-18, 0, 0}, {1, 0, 0}, &area);
    // Six growths fill the row and the seventh pass finds no successor, so ten passes are enough
    // for the loop to end by its break.
    for (int i = 0; i < 10; ++i) {
        tip->Compass();
        NeironScript* next = grownAt(net, tip->object().position() + Vec3{6, 0, 0});
        if (!next) break;
        // A grown neuron starts with a zero direction, so it has to be pointed along the row
        // before it can grow the next one.
        next->VectorTrend = {1, 0, 0};
        next->PlasticityDinamic = false;
        tip = next;
    }
    // -18, -12, ... 18: the probe from 12 lies at 17, inside; from 18 at 23, outside.
    EXPECT_EQ(net.neuronCount(), 7u);
    EXPECT_FLOAT_EQ(tip->object().position().x, 18);
    EXPECT_EQ(net.areaOf(area).amount, 7);
}

TEST(Growth, NumbersAndNamesTheNewNeuronFromTheCounter) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    // The counter holds the last number given out, so the next neuron gets 40 + 1 = 41, as its
    // index and in its name.
    net.registry.EndIndexNeiron = 40;
    g.Compass();
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->IndexNeiron, 41);
    EXPECT_EQ(n->object().name(), "Neiron41");
    EXPECT_EQ(net.registry.EndIndexNeiron, 41);
    EXPECT_EQ(net.w.find("Neiron41"), &n->object());

    // Growing from the grown neuron shows that it draws on the same counter as its parent.
    n->VectorTrend = {1, 0, 0};
    n->Compass();
    EXPECT_NE(net.w.find("Neiron42"), nullptr);
    EXPECT_EQ(net.registry.EndIndexNeiron, 42);
}

TEST(Growth, TheCounterNeverWraps) {
    // The last number is handed out once; then nothing grows and the counter stays.
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    net.registry.EndIndexNeiron = INT32_MAX - 1;
    g.Compass();
    ASSERT_NE(net.w.find("Neiron2147483647"), nullptr);
    const std::size_t neurons = net.w.findAllWithTag("Neiron").size();
    // Turned away because the first grown neuron lies 1 from the old probe point and would block
    // growth by itself. At (0, 5, 0) the spot is free, so only the exhausted counter can be what
    // stops it.
    g.VectorTrend = {0, 1, 0};
    g.Compass();
    EXPECT_EQ(net.w.findAllWithTag("Neiron").size(), neurons);
    EXPECT_EQ(net.registry.EndIndexNeiron, INT32_MAX);
}

TEST(Growth, TheGrownNeuronStartsAtRest) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    g.BasicPlasticity = 0.3f;
    g.MaxFocus = 33;
    g.thresholdTop = 7;
    // Fire it for real, so the copy is taken from a neuron that is active, red, ignoring input,
    // charged and running routines.
    EXPECT_TRUE(send(g.object(), "ActiveNeiron"));
    net.frames(1);
    // These values are transient state of the grower. They are set to something other than the
    // resting values so that a plain copy of them would show up in the checks below.
    g.Adder = 12;
    g.bonusThreshold = 0.5f;
    g.TimeEvaluationBool = true;
    g.LimitEvaluationInt = 3;
    g.noveltyVector = {0, 0, 1};
    // Up to the frame whose routines ran the direction finding, before any later step.
    for (int i = 0; i < 10 && net.neuronCount() < 2; ++i) net.frames(1);
    ASSERT_EQ(net.neuronCount(), 2u);
    EXPECT_TRUE(g.ActionN());  // the grower's charge curve still runs
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->TypeIndexNeiron(), 2);
    EXPECT_EQ(n->sprite()->color, sim::colors::Associative.toColor());
    EXPECT_FALSE(n->ActionN());
    EXPECT_FALSE(n->IgnoreInput);
    EXPECT_FALSE(n->TimeEvaluationBool);
    EXPECT_EQ(n->LimitEvaluationInt, 0);
    EXPECT_EQ(n->Charge, 0);
    // Plasticity and focus restart from BasicPlasticity and MaxFocus, not from the grower's
    // current values; its Plasticity is 1 here.
    EXPECT_FLOAT_EQ(n->Plasticity, 0.3f);
    EXPECT_FLOAT_EQ(n->FocusNeiron, 33);
    EXPECT_EQ(n->VectorTrend, Vec3::zero());
    EXPECT_EQ(n->noveltyVector, Vec3::zero());
    // Both ends of the direction line are put at the new neuron's own position; ends copied from
    // the grower would draw a line from somewhere else.
    EXPECT_EQ(n->directionLine()->positions[0], (Vec3{6, 0, 0}));
    EXPECT_EQ(n->directionLine()->positions[1], (Vec3{6, 0, 0}));
    EXPECT_FALSE(n->directionLine()->visible);
    EXPECT_EQ(n->runningRoutines("PositiveRepolarization"), 0);
    EXPECT_EQ(n->runningRoutines("StartAssociative"), 0);
    auto& list = net.areaOf(net.global).NeironActionList;
    for (auto& r : list) EXPECT_NE(r.get(), &n->object());
    // The transfer's 100 is its only input; settings come from the grower, its own copy.
    EXPECT_FLOAT_EQ(n->Adder, 100);
    EXPECT_FLOAT_EQ(n->thresholdTop, 7);
    // The grower is its own template, and in the copy that reference points to the copy, so later
    // growth does not depend on the grower still existing.
    EXPECT_EQ(n->prefabNeiron.get(), &n->object());

    // Resting, it fires on its next physics step and finds its own way.
    net.frames(1);
    // The 100 delivered by the transfer is far above the copied threshold of 7.
    EXPECT_TRUE(n->ActionN());
}

TEST(Growth, FromItselfTheGrowerKeepsItsSynapsesAndTheCopiesGo) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    NeironScript& b = net.neuron({0, 20, 0});
    NeironScript& c = net.neuron({0, -20, 0});
    SinapsScript& sb = net.synapse(g, b, 3, 1);
    SinapsScript& sc = net.synapse(g, c, 4, 0);
    // The test rests on this: with the grower as template, instantiating it also copies its child
    // synapses, and those copies have to be removed again.
    ASSERT_EQ(g.prefabNeiron.get(), &g.object());
    g.Compass();
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->hitSinaps.empty());
    EXPECT_EQ(n->object().childCount(), 0u);
    ASSERT_EQ(g.hitSinaps.size(), 3u);
    EXPECT_EQ(g.hitSinaps[0].get(), &sb.object());
    EXPECT_EQ(g.hitSinaps[1].get(), &sc.object());
    EXPECT_TRUE(sb.alive());
    EXPECT_TRUE(sc.alive());
    EXPECT_EQ(g.object().childCount(), 3u);
    // Only the grower's three synapses exist.
    std::size_t synapses = 0;
    // Destroyed copies stay in the pool until the end of the frame, and the synapse template may
    // be in it too, so both are filtered out of the count.
    net.w.pool<SinapsScript>().forEach([&](SinapsScript& s) {
        if (s.alive() && !s.object().isTemplate() && !s.object().dead()) ++synapses;
    });
    net.frames(1);  // the copies are reclaimed at the end of the frame
    EXPECT_EQ(synapses, 3u);
}

TEST(Growth, FromASeparateTemplateTheNewNeuronHasTheTemplatesSettings) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    g.thresholdTop = 7;
    g.prefabNeiron = net.neuronT;
    g.Compass();
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    // The template's threshold of 1 and maximum force of 10 show through, where copying the grower
    // would have given 7 and 100.
    EXPECT_FLOAT_EQ(n->thresholdTop, 1);
    EXPECT_FLOAT_EQ(n->MaxForceSinaps, 10);
    EXPECT_FLOAT_EQ(n->Plasticity, g.BasicPlasticity);
    EXPECT_EQ(n->TypeIndexNeiron(), 2);
}

TEST(Growth, NothingIsGrownOrConnectedWhenItCannotOrMayNot) {
    struct Case {
        const char* what;
        bool growthOn, hasPrefab, hasManager;
        bool logs;
    };
    const Case cases[] = {
        {"growth off", false, true, true, false},
        {"no neuron template", true, false, true, false},
        {"no neuron counter", true, true, false, true},
    };
    for (const Case& c : cases) {
        // The capture is shared between cases, so a message from an earlier one would otherwise
        // satisfy or spoil this check.
        log::clearCapture();
        Net net;
        NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
        g.NewNeironDinamic = c.growthOn;
        if (!c.hasPrefab) g.prefabNeiron = nullptr;
        // The neuron counter goes with the manager. Without a number nothing may be grown, and
        // this is the one case expected to be logged.
        if (!c.hasManager) net.w.destroy(net.manager);
        g.Compass();
        EXPECT_EQ(net.neuronCount(), 1u) << c.what;
        EXPECT_EQ(net.areaOf(net.global).amount, 1) << c.what;
        EXPECT_TRUE(g.hitSinaps.empty()) << c.what;
        EXPECT_EQ(log::capturedContains("NewNeiron"), c.logs) << c.what;
    }
    // Growth off connects to nobody, whatever lies at the probe point.
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    g.NewNeironDinamic = false;
    net.neuron({5, 0, 0});
    g.Compass();
    EXPECT_TRUE(g.hitSinaps.empty());
}

TEST(Growth, AHoldOnTheGrowerIsNotInheritedStuck) {
    Net net;
    NeironScript& g = grower(net, {0, 0, 0}, {1, 0, 0});
    g.plasticSetTime({1, 100});
    ASSERT_TRUE(g.CorunPlasticRun);
    g.Compass();
    NeironScript* n = grownAt(net, {6, 0, 0});
    ASSERT_NE(n, nullptr);
    // The flag marks a running hold, and the routine that would clear it belongs to the grower. A
    // copied flag would make the new neuron ignore every later hold request.
    EXPECT_FALSE(n->CorunPlasticRun);
    n->plasticSetTime({0.25f, 1});
    EXPECT_FLOAT_EQ(n->Plasticity, 0.25f);
}
