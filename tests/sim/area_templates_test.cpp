/*
 * Checks the box and ball templates, the global area, and the areas copied from the templates by
 * makeArea. The tests cover what a template carries, how a copy gets its dimensions from its
 * scale, which points count as inside, and when the colour is applied. Areas have colliders but
 * sit on a layer that ordinary physics queries skip, while the global area does without a collider
 * that a query could find.
 */
#include <gtest/gtest.h>

#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"

using namespace host;
using sim::AreaScript;

TEST(AreaTemplates, BoxAndBallAreUnitVolumesOutOfOrdinaryQueries) {
    World w;
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& ball = sim::makeBallAreaTemplate(w);
    for (Object* t : {&box, &ball}) {
        EXPECT_TRUE(t->isTemplate());
        EXPECT_EQ(t->tag(), "Area");
        EXPECT_EQ(t->layer(), layers::IgnoreRaycast);
        ASSERT_NE(t->getComponent<MeshRenderer>(), nullptr);
        EXPECT_NE(t->getComponent<MeshRenderer>()->mesh, nullptr);
        ASSERT_NE(t->getComponent<AreaScript>(), nullptr);
        EXPECT_FALSE(t->getComponent<AreaScript>()->Global);
    }
    // Unit size makes the scale of a copy equal to its dimensions; the ball has radius 0.5, hence
    // diameter 1, for the same reason.
    EXPECT_EQ(box.getComponent<BoxCollider>()->size, (Vec3{1, 1, 1}));
    EXPECT_FALSE(box.getComponent<AreaScript>()->BallBool);
    EXPECT_EQ(ball.getComponent<SphereCollider>()->radius, 0.5f);
    EXPECT_TRUE(ball.getComponent<AreaScript>()->BallBool);

    // A copy scaled to 20 fills the probe spheres around it, yet they stay free.
    Object& a = sim::makeArea(w, box, {0, 0, 0}, {20, 20, 20}, "layer");
    // The default mask leaves out the IgnoreRaycast layer. The second query, with all layers,
    // proves that the collider is there and was merely skipped.
    EXPECT_FALSE(PhysicsWorld::of(w).checkSphere({0, 0, 0}, 3));
    EXPECT_TRUE(PhysicsWorld::of(w).checkSphere({0, 0, 0}, 3, layers::everything));
    // The templates carry the tag "Area" too, yet the search by tag must return the copy and not
    // one of them.
    EXPECT_EQ(w.findWithTag("Area"), &a);
}

// Checks the shape of the spike tables rather than their exact values: Spike1 climbs to one peak,
// falls to 0 at index 15 and is positive before that, and Spike2 is its negative.
TEST(AreaTemplates, SpikeTablesAreAFeltBumpAndItsMirror) {
    World w;
    for (Object* o : {&sim::makeBoxAreaTemplate(w), &sim::makeBallAreaTemplate(w), &sim::makeGlobalArea(w)}) {
        const AreaScript& a = *o->getComponent<AreaScript>();
        float peak = 0;
        int peakAt = 0;
        for (int i = 0; i < 16; ++i) {
            if (i < 15) {
                EXPECT_GT(a.Spike1[i], 0.0f) << i;
            }
            // The strict comparison keeps the first index of a flat top, and the checks below
            // allow equal neighbours on both sides of it.
            if (a.Spike1[i] > peak) {
                peak = a.Spike1[i];
                peakAt = i;
            }
            EXPECT_EQ(a.Spike2[i], -a.Spike1[i]) << i;
        }
        EXPECT_EQ(a.Spike1[15], 0.0f);
        // Requires a peak of at least the square root of 3, about 1.73, without taking a root.
        EXPECT_GE(peak * peak, 3.0f);
        for (int i = 1; i <= peakAt; ++i) EXPECT_GE(a.Spike1[i], a.Spike1[i - 1]) << i;
        for (int i = peakAt + 1; i < 16; ++i) EXPECT_LE(a.Spike1[i], a.Spike1[i - 1]) << i;
    }
}

TEST(AreaTemplates, GlobalAreaIsASceneObjectThatHoldsEverything) {
    World w;
    Object& g = sim::makeGlobalArea(w);
    EXPECT_FALSE(g.isTemplate());
    EXPECT_NE(g.tag(), "Area");
    EXPECT_EQ(w.findWithTag("Area"), nullptr);
    const AreaScript& a = *g.getComponent<AreaScript>();
    EXPECT_TRUE(a.Global);
    // The second point lies a million units out, so no bounds of ordinary size could contain it.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1e6f, -1e6f, 3}}) EXPECT_TRUE(a.contains(p));
    // Even with all layers the query finds nothing, so the global area cannot block a probe.
    EXPECT_FALSE(PhysicsWorld::of(w).checkSphere({0, 0, 0}, 3, layers::everything));
}

// For a box, S, H and L take the x, y and z of the scale. For a ball, R is half the scale, 24 *
// 0.5 = 12, and S stays 0.
TEST(AreaTemplates, MakeAreaSizesFromTheScale) {
    World w;
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& ball = sim::makeBallAreaTemplate(w);
    Object& b = sim::makeArea(w, box, {1, 2, 3}, {20, 30, 40}, "Area brain");
    EXPECT_EQ(b.name(), "Area(Area brain)");
    EXPECT_EQ(b.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(b.localScale(), (Vec3{20, 30, 40}));
    const AreaScript& ab = *b.getComponent<AreaScript>();
    EXPECT_EQ(ab.Name, "Area brain");
    EXPECT_EQ(ab.S, 20);
    EXPECT_EQ(ab.H, 30);
    EXPECT_EQ(ab.L, 40);
    Object& r = sim::makeArea(w, ball, {0, 0, 0}, {24, 24, 24}, "ball");
    EXPECT_EQ(r.getComponent<AreaScript>()->R, 12);
    EXPECT_EQ(r.getComponent<AreaScript>()->S, 0);
}

// The box spans 0 to 20 in x, -5 to 5 in y and -2 to 2 in z, so (20, 5, 2) is a corner and shows
// that the border counts as inside. The ball is tested by the cube around it, -5 to 5 on each
// axis.
TEST(AreaBounds, InsideMeansTheColliderBoundsForBallsToo) {
    World w;
    Object& box = sim::makeArea(w, sim::makeBoxAreaTemplate(w), {10, 0, 0}, {20, 10, 4}, "box");
    Object& ball = sim::makeArea(w, sim::makeBallAreaTemplate(w), {0, 0, 0}, {10, 10, 10}, "ball");
    struct Case {
        Object* area;
        Vec3 p;
        bool inside;
    };
    const Case cases[] = {
        {&box, {10, 0, 0}, true},      {&box, {20, 5, 2}, true},       {&box, {20.01f, 0, 0}, false},
        {&box, {10, 0, 2.5f}, false},  {&ball, {0, 0, 0}, true},       {&ball, {4.9f, 4.9f, 4.9f}, true},
        {&ball, {5.1f, 0, 0}, false},  {&ball, {0, -5.2f, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.area->getComponent<AreaScript>()->contains(c.p), c.inside)
            << c.area->name() << " " << c.p.x << "," << c.p.y << "," << c.p.z;
    // (4.9, 4.9, 4.9) is 8.5 from the centre: outside the ball, inside its bounding box.
    EXPECT_GT(magnitude({4.9f, 4.9f, 4.9f}), 5.0f);
}

TEST(AreaColour, StartStepColoursAllButTheGlobalArea) {
    World w;
    Object& box = sim::makeArea(w, sim::makeBoxAreaTemplate(w), {0, 0, 0}, {10, 10, 10}, "box");
    Object& g = sim::makeGlobalArea(w);
    // Both areas get the same colour values, so any difference afterwards comes from the global
    // area being treated apart.
    for (Object* o : {&box, &g}) {
        auto& a = *o->getComponent<AreaScript>();
        a.ColorR = 0.2f;
        a.ColorG = 0.4f;
        a.ColorB = 0.6f;
    }
    // Taken before the first step, since that is when a wrong change to the global area would
    // happen.
    Color globalLook = g.getComponent<MeshRenderer>()->material.color;
    w.advance(0.02);
    // The area supplies red, green and blue only; the alpha of 0.25 is added when the colour is
    // applied.
    EXPECT_EQ(box.getComponent<MeshRenderer>()->material.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(g.getComponent<MeshRenderer>()->material.color, globalLook);

    // "Start" reapplies a colour set later, as loading does.
    box.getComponent<AreaScript>()->ColorR = 1;
    EXPECT_TRUE(send(box, "Start"));
    EXPECT_EQ(box.getComponent<MeshRenderer>()->material.color, (Color{1, 0.4f, 0.6f, 0.25f}));
    // The message is accepted by the global area as well, but its look stays as it was.
    EXPECT_TRUE(send(g, "Start"));
    EXPECT_EQ(g.getComponent<MeshRenderer>()->material.color, globalLook);
}
