/*
 * Puts sphere and box colliders into a World and checks what the PhysicsWorld queries find: sphere
 * checks and overlaps, raycasts, and colliders near a ray. Each test makes its own World and takes
 * the PhysicsWorld from it, so no colliders carry over. No test advances a frame, so a move, a
 * layer change or a destroy has to show in the very next query.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "host/physics/collider.h"

using namespace host;

TEST(Physics, SphereQueriesSkipIgnoreRaycastAndTemplates) {
    World w;
    auto& phys = PhysicsWorld::of(w);
    Object& a = w.createObject("A");
    a.setPosition({0, 0, 0});
    a.addComponent<SphereCollider>().radius = 0.5f;
    Object& area = w.createObject("Area");
    area.setLayer(layers::IgnoreRaycast);
    area.setLocalScale({30, 30, 30});
    area.addComponent<BoxCollider>();
    Object& t = w.createTemplate("T");
    t.addComponent<SphereCollider>();
    // The query radius 3 and the collider's 0.5 reach 3.5 together, so a centre 3.4 away touches
    // and one 3.6 away does not.
    EXPECT_TRUE(phys.checkSphere({3.4f, 0, 0}, 3));
    EXPECT_FALSE(phys.checkSphere({3.6f, 0, 0}, 3));
    EXPECT_EQ(phys.overlapSphere({5, 5, 5}, 3).size(), 0u);
    EXPECT_EQ(phys.overlapSphere({5, 5, 5}, 3, layers::everything).size(), 1u);
    a.setPosition({100, 0, 0});
    // With A moved off, a hit here could only come from Area, which encloses the origin, or from
    // the template, and neither may count.
    EXPECT_FALSE(phys.checkSphere({0, 0, 0}, 3));
    EXPECT_TRUE(phys.checkSphere({100, 2, 0}, 3));
    // The bounds follow the object's scale: a box scaled to 30 around the origin ends at 30 / 2 =
    // 15.
    Bounds b = area.getComponent<BoxCollider>()->bounds();
    EXPECT_FLOAT_EQ(b.max.x, 15);
}

TEST(Physics, ARunOfCopiesWithAColliderIsFoundWhereItWasPlaced) {
    World w;
    auto& phys = PhysicsWorld::of(w);
    Object& t = w.createTemplate("T");
    t.addComponent<SphereCollider>().radius = 0.5f;
    Object& parent = w.createObject("P");
    parent.setPosition({20, 0, 0});
    std::vector<Object*> run;
    // The position is a world one: under a parent at x = 20 both copies must be found at 40, not
    // at 60.
    w.instantiateRun(t, {40, 0, 0}, {}, parent, 2, run);
    EXPECT_EQ(phys.overlapSphere({40, 0, 0}, 1).size(), 2u);
    EXPECT_FALSE(phys.checkSphere({0, 0, 0}, 3));
    // A copy made in a run must be tracked like any other object when it moves later.
    run[0]->setPosition({0, 0, 0});
    EXPECT_TRUE(phys.checkSphere({0, 0, 0}, 1));
}

TEST(Physics, RaycastFindsNearestAlongTheRay) {
    World w;
    auto& phys = PhysicsWorld::of(w);
    for (int i = 0; i < 50; ++i) {
        Object& o = w.createObject("N" + std::to_string(i));
        o.setPosition({static_cast<float>(i * 7), 0, 0});
        o.addComponent<SphereCollider>();
    }
    // The first sphere's surface is at x = -0.5, so the distance is 20 - 0.5 = 19.5. That is also
    // why the limit of 10 below finds nothing.
    auto hit = phys.raycast({-20, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "N0");
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4);
    auto back = phys.raycast({500, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object->name(), "N49");
    EXPECT_FALSE(phys.raycast({-20, 5, 0}, {1, 0, 0}));
    EXPECT_FALSE(phys.raycast({-20, 0, 0}, {1, 0, 0}, 10));
    // The destroyed object's collider must be gone at once; the next sphere on the ray then
    // answers.
    w.destroy(w.find("N0"));
    EXPECT_EQ(phys.raycast({-20, 0, 0}, {1, 0, 0})->object->name(), "N1");
}

TEST(Physics, NearRayFindsEveryColliderWithinTheRadiusOfTheRayAndNoOther) {
    World w;
    auto& phys = PhysicsWorld::of(w);
    // Spheres of radius 0.5 at growing distances from the x axis, one far along it, one on
    // the layer ordinary queries leave out, and one too big for the grid's cells.
    struct At {
        const char* name;
        Vec3 p;
    } at[] = {{"on", {10, 0, 0}}, {"near", {30, 1.4f, 0}}, {"edge", {50, 0, -1.9f}}, {"off", {70, 2.6f, 0}},
              {"far", {400, 0, 0}}, {"behind", {-10, 0, 0}}, {"hidden", {20, 0, 1}}};
    // A collider counts when its surface is within the radius, so its centre may be radius + 0.5
    // off the axis: 2 for a radius of 1.5, which takes "edge" at 1.9 and leaves "off" at 2.6.
    for (const At& a : at) {
        Object& o = w.createObject(a.name);
        o.setPosition(a.p);
        o.addComponent<SphereCollider>().radius = 0.5f;
    }
    w.find("hidden")->setLayer(layers::IgnoreRaycast);
    Object& big = w.createObject("big");
    big.setPosition({200, 40, 0});
    // The box reaches from y = 40 - 39 = 1 upwards and from x = 160 to 240: within 1.5 of the axis
    // but not within 0.4, and beyond a ray of length 100.
    big.setLocalScale({80, 78, 80});
    big.addComponent<BoxCollider>();
    // The direction has length 2 on purpose: distances must not scale with it, or a limit of 100
    // would reach x = 200 and find "big".
    auto names = [&](float maxDistance, float radius, std::uint32_t mask = layers::ordinary) {
        std::set<std::string> out;
        for (Collider* c : phys.nearRay({0, 0, 0}, {2, 0, 0}, maxDistance, radius, mask)) out.insert(c->object().name());
        return out;
    };
    using S = std::set<std::string>;
    EXPECT_EQ(names(1000, 1.5f), (S{"on", "near", "edge", "far", "big"}));
    EXPECT_EQ(names(1000, 0.4f), (S{"on", "far"}));
    EXPECT_EQ(names(100, 1.5f), (S{"on", "near", "edge"}));
    // "behind" stays out even here: its surface is 9.5 from the ray's start.
    EXPECT_EQ(names(100, 9), (S{"on", "near", "edge", "off"})) << "a radius wider than a cell";
    EXPECT_EQ(names(25, 1.5f, layers::everything), (S{"on", "hidden"}));
    // A zero direction gives no ray, so nothing is near it.
    EXPECT_TRUE(phys.nearRay({0, 0, 0}, {0, 0, 0}, 1000, 1).empty());
}

TEST(Physics, PositionsFarOutOrNotANumberAreAnsweredAsAnyOther) {
    // Cells of such positions would not fit an int; the grid keeps them aside.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    World w;
    auto& phys = PhysicsWorld::of(w);
    const Vec3 places[] = {{1e10f, 0, 0}, {0, -9e9f, 0}, {0, 0, 3e38f}, {nan, 0, 0}, {inf, 0, 0}, {0, 0, 0}};
    for (const Vec3& p : places) {
        Object& o = w.createObject("N");
        o.setPosition(p);
        o.addComponent<SphereCollider>().radius = 0.5f;
    }
    EXPECT_TRUE(phys.checkSphere({1e10f, 0, 0}, 1));
    EXPECT_TRUE(phys.checkSphere({0, -9e9f, 0}, 1));
    EXPECT_TRUE(phys.checkSphere({0, 0, 0}, 1));
    EXPECT_FALSE(phys.checkSphere({50, 0, 0}, 1));
    EXPECT_FALSE(phys.checkSphere({nan, 0, 0}, 1));
    // The three are those at 1e10, -9e9 and 0; 3e38 is finite too but far past the radius.
    EXPECT_EQ(phys.overlapSphere({0, 0, 0}, 2e10f).size(), 3u);  // the finite ones within reach
    EXPECT_EQ(phys.overlapSphere({-1e20f, 0, 0}, 1).size(), 0u);
    // Colliders at NaN and infinity must not spoil the search for the sphere at the origin, met at
    // 5 - 0.5 = 4.5.
    auto hit = phys.raycast({-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_FALSE(phys.raycast({nan, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(phys.raycast({0, 5, 0}, {nan, 1, 0}));
    EXPECT_TRUE(phys.nearRay({nan, 0, 0}, {1, 0, 0}, 1000, 1).empty());
    EXPECT_TRUE(phys.nearRay({0, 5, 0}, {nan, 1, 0}, 1000, 1).empty());
    EXPECT_EQ(phys.nearRay({-5, 0.8f, 0}, {1, 0, 0}, 100, 1).size(), 1u);
    // Moving back in and out again.
    Object& far = w.createObject("Far");
    far.setPosition({2e10f, 0, 0});
    far.addComponent<SphereCollider>().radius = 0.5f;
    EXPECT_FALSE(phys.checkSphere({20, 0, 0}, 1));
    far.setPosition({20, 0, 0});
    EXPECT_TRUE(phys.checkSphere({20, 0, 0}, 1));
    // An entry left behind in the grid at x = 20 would make the next check true.
    far.setPosition({-2e10f, 0, 0});
    EXPECT_FALSE(phys.checkSphere({20, 0, 0}, 1));
}
