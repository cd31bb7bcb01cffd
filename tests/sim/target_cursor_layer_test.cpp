// Making a layer with the target cursor: the two grids, adoption, and the summator wiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "host/physics/collider.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/net_registry.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/target_cam_script.h"
#include "sim/templates.h"

using namespace host;
using sim::AreaScript;
using sim::NeironScript;
using sim::SinapsScript;
using sim::TargetCamScript;

namespace {

// One object plays both registries. Both bases have a GlobalArea, so that name must be qualified
// by its base, while EndIndexNeiron and hitArea are reached without it.
struct Manager final : Behaviour<Manager>, sim::NetRegistry, sim::AreaRegistry {};

// A neuron template without a collider, so grid neurons never block each other and every
// grid position that is free of other colliders gets its neuron.
Object& makeGhostNeuronTemplate(World& w) {
    Object& t = w.createTemplate("Ghost");
    t.setTag("Neiron");
    t.addComponent<NeironScript>();
    t.addComponent<SpriteRenderer>();
    t.addComponent<LineRenderer>();
    return t;
}

// Members are built in the order they are declared, and that order matters: the world comes first
// because the rest are made in it, the synapse template before the neuron template that takes its
// address, and the cursor before the reference to its script.
struct Layer : ::testing::Test {
    // Fixed so that a test can replay the world's random stream from a second generator with the
    // same seed.
    static constexpr std::uint64_t kSeed = 7;
    World w{kSeed};
    Manager& manager = w.createObject("Manager").addComponent<Manager>();
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& synapse = sim::makeSynapseTemplate(w);
    Object& neuron = sim::makeNeuronTemplate(w, &synapse);
    Object& global = sim::makeGlobalArea(w);
    Object& cursor = sim::buildTargetCursor(w);
    TargetCamScript& cam = *cursor.getComponent<TargetCamScript>();

    // Both GlobalArea fields get the same object, since each registry holds its own. The cursor
    // gets its templates here, so a test that wants another neuron template replaces prefabNeiron
    // afterwards.
    void SetUp() override {
        manager.NetRegistry::GlobalArea = global;
        manager.AreaRegistry::GlobalArea = global;
        sim::bindTargetCursor(w, box, neuron, synapse);
    }

    // Puts a neuron in place before the layer is made. The area's amount is raised by hand along
    // with the Area reference, so the counts that adoption moves start out right. No IndexNeiron
    // is given, which is how madeOfType tells these neurons from the ones the cursor makes.
    Object& existing(Vec3 p, const char* tag = "Neiron", Object* area = nullptr) {
        Object& o = w.instantiate(neuron, p, Quat::identity());
        o.setTag(tag);
        if (area) {
            o.getComponent<NeironScript>()->Area = *area;
            area->getComponent<AreaScript>()->amount += 1;
        }
        return o;
    }

    // Keeps the order of findAllWithTag. Re-tagged neurons are left out, and so are those without
    // a number above zero.
    std::vector<NeironScript*> madeOfType(int type) {
        std::vector<NeironScript*> out;
        for (Object* o : w.findAllWithTag("Neiron")) {
            auto* n = o->getComponent<NeironScript>();
            if (n && n->IndexNeiron > 0 && n->TypeIndexNeiron() == type) out.push_back(n);
        }
        return out;
    }
};

// Both ends are included when the step lands on them: steps(-14, 14, 4) gives -14, -10, -6, -2, 2,
// 6, 10, 14, eight values.
std::vector<int> steps(int from, int to, int by) {
    std::vector<int> v;
    for (int i = from; i <= to; i += by) v.push_back(i);
    return v;
}

// The grid value a coordinate was drawn around, or INT32_MIN when none lies within reach.
int cellOf(float x, const std::vector<int>& grid, float reach) {
    // Grid values lie 4 apart and the reach used is 1, so at most one can match: -13.2 belongs to
    // -14, while -12 is 2 away from both neighbours and gives INT32_MIN.
    for (int g : grid)
        if (std::fabs(x - static_cast<float>(g)) <= reach) return g;
    return INT32_MIN;
}

}  // namespace

// A cursor scale with the grid offsets expected from the cursor's position: cols and rows for the
// associative neurons, sumCols and sumRows for the summators.
struct GridCase {
    Vec3 scale;
    std::vector<int> cols, rows, sumCols, sumRows;
};

TEST_F(Layer, GridsFollowTheCursorScale) {
    // The values fit grids that start 1 (associative, step 4) or 3 (summators, step 10) inside the
    // half extent cut to a whole number, and end within the same margin. For 25.5 the half is
    // 12.75, cut to 12: columns run from -11 to 9, as 13 would pass 11, and summators stand at -9
    // and 1, as 11 would pass 9.
    const GridCase cases[] = {
        {{30, 30, 10}, steps(-14, 14, 4), steps(-14, 14, 4), {-12, -2, 8}, {-12, -2, 8}},
        {{20, 20, 10}, {-9, -5, -1, 3, 7}, {-9, -5, -1, 3, 7}, {-7, 3}, {-7, 3}},
        {{25.5f, 20, 10}, {-11, -7, -3, 1, 5, 9}, {-9, -5, -1, 3, 7}, {-9, 1}, {-7, 3}},
        {{10, 15, 10}, {-4, 0, 4}, {-6, -2, 2, 6}, {-2}, {-4}},
    };
    Object& ghost = makeGhostNeuronTemplate(w);
    cam.prefabNeiron = ghost;
    // Off zero on every axis, so a grid laid around the world's origin instead of the cursor would
    // fail.
    const Vec3 origin{100, -40, 7};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale.x << " x " << c.scale.y);
        // Neurons of the previous scale must go first, or they would be counted in this one's
        // cells.
        for (Object* o : w.findAllWithTag("Neiron")) w.destroy(*o);
        cursor.setPosition(origin);
        // The grids run along the world axes whatever the cursor's rotation.
        cursor.setRotation(angleAxis(90, {0, 0, 1}));
        cursor.setLocalScale(c.scale);
        cam.RunNewArea();

        std::map<std::pair<int, int>, int> cells;
        for (NeironScript* n : madeOfType(2)) {
            Vec3 d = n->object().position() - origin;
            int i = cellOf(d.x, c.cols, 1), j = cellOf(d.y, c.rows, 1);
            ASSERT_NE(i, INT32_MIN) << d.x;
            ASSERT_NE(j, INT32_MIN) << d.y;
            EXPECT_LE(std::fabs(d.z), 1.5f);
            EXPECT_EQ(n->Area.get(), cam.cloneArea.get());
            ++cells[{i, j}];
        }
        // The number of distinct cells shows that no place is missing, and the count of 1 in each
        // shows that none is filled twice.
        EXPECT_EQ(cells.size(), c.cols.size() * c.rows.size());
        for (auto& [cell, count] : cells) EXPECT_EQ(count, 1);

        std::set<std::pair<int, int>> sums;
        for (NeironScript* n : madeOfType(0)) {
            Vec3 d = n->object().position() - origin;
            // Summators stand exactly 20 above the cursor in z and belong to no area, unlike the
            // associative neurons, which are spread up to 1.5 either way.
            EXPECT_EQ(d.z, 20);
            EXPECT_FALSE(n->Area);
            EXPECT_EQ(n->thresholdTop, 3);
            sums.insert({static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y))});
        }
        std::set<std::pair<int, int>> expected;
        for (int i : c.sumCols)
            for (int j : c.sumRows) expected.insert({i, j});
        EXPECT_EQ(sums, expected);
    }
}

TEST_F(Layer, AreaIsNamedSizedNumberedAndRegistered) {
    // A start other than zero shows that numbering goes on from the counter: the first neuron made
    // must get 41.
    manager.EndIndexNeiron = 40;
    cursor.setPosition({5, 6, 7});
    cam.RunNewArea();

    Object* area = cam.cloneArea.get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name(), "Area(layer)");
    EXPECT_EQ(area->position(), (Vec3{5, 6, 7}));
    EXPECT_EQ(area->localScale(), (Vec3{30, 30, 10}));
    auto& rec = *area->getComponent<AreaScript>();
    EXPECT_EQ(rec.Name, "layer");
    EXPECT_EQ(rec.S, 30);
    EXPECT_EQ(rec.H, 30);
    EXPECT_EQ(rec.L, 10);
    ASSERT_EQ(manager.hitArea.size(), 1u);
    EXPECT_EQ(manager.hitArea[0].get(), area);
    EXPECT_EQ(cam.ManagerGame.get(), &manager.object());

    auto assoc = madeOfType(2);
    auto sums = madeOfType(0);
    // Three columns by three rows at scale 30: -12, -2 and 8 each way.
    EXPECT_EQ(sums.size(), 9u);
    EXPECT_GT(assoc.size(), 40u);  // neighbours may crowd a few grid places out
    // Only the associative neurons count towards the area, since the summators have none.
    EXPECT_EQ(rec.amount, static_cast<int>(assoc.size()));
    for (NeironScript* n : assoc)
        EXPECT_EQ(n->object().getComponent<SpriteRenderer>()->color, sim::colors::Associative.toColor());
    for (NeironScript* n : sums) EXPECT_EQ(n->object().getComponent<SpriteRenderer>()->color, sim::colors::Summator.toColor());

    // Numbers continue after the counter, the associative grid first, and name the objects.
    std::vector<int> numbers;
    // The numbers are compared unsorted below, so this also checks that the lookup gives neurons
    // in the order they were numbered.
    for (Object* o : w.findAllWithTag("Neiron")) {
        int idx = o->getComponent<NeironScript>()->IndexNeiron;
        numbers.push_back(idx);
        EXPECT_EQ(o->name(), "Neiron" + std::to_string(idx));
    }
    std::vector<int> want;
    for (int k = 41; k <= 40 + static_cast<int>(assoc.size() + sums.size()); ++k) want.push_back(k);
    EXPECT_EQ(numbers, want);
    EXPECT_EQ(manager.EndIndexNeiron, want.back());
    // The summators come in number order, so being below the first of them means being below them
    // all.
    for (NeironScript* n : assoc) EXPECT_LT(n->IndexNeiron, sums.front()->IndexNeiron);

    // A second layer is appended after the first and becomes the cursor's latest.
    cursor.setPosition({200, 0, 0});
    cam.RunNewArea();
    ASSERT_EQ(manager.hitArea.size(), 2u);
    EXPECT_EQ(manager.hitArea[1].get(), cam.cloneArea.get());
    EXPECT_NE(cam.cloneArea.get(), area);
}

TEST_F(Layer, TheCounterNeverWraps) {
    // Two numbers are left: two neurons are made, the other places get none.
    manager.EndIndexNeiron = INT32_MAX - 2;
    cam.RunNewArea();
    std::vector<int> numbers;
    for (Object* o : w.findAllWithTag("Neiron")) numbers.push_back(o->getComponent<NeironScript>()->IndexNeiron);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{INT32_MAX - 1, INT32_MAX}));
    // The counter stops on the largest int. One more increment would overflow a signed value.
    EXPECT_EQ(manager.EndIndexNeiron, INT32_MAX);
}

TEST_F(Layer, OccupiedGridPlaceGetsNoNeuronButItsDrawsAreMade) {
    Object& ghost = makeGhostNeuronTemplate(w);
    cam.prefabNeiron = ghost;
    // Any collider counts as an obstacle, whatever its object.
    Object& rock = w.createObject("Rock");
    rock.setPosition({-14, -14, 0});
    // Almost a point, yet it takes the whole place, though the neuron's own position may be drawn
    // up to 1 away in x and y.
    rock.addComponent<SphereCollider>().radius = 0.01f;
    cam.RunNewArea();

    std::set<std::pair<int, int>> cells;
    for (NeironScript* n : madeOfType(2)) {
        Vec3 p = n->object().position();
        cells.insert({cellOf(p.x, steps(-14, 14, 4), 1), cellOf(p.y, steps(-14, 14, 4), 1)});
    }
    EXPECT_EQ(cells.count({-14, -14}), 0u);
    // Eight columns by eight rows, less the blocked place.
    EXPECT_EQ(cells.size(), 63u);

    // Three draws for each of the 64 places, blocked or not.
    Random reference(kSeed);
    for (int k = 0; k < 64 * 3; ++k) reference.value();
    // The next outputs agree only if the world has used exactly 192 draws, so making the
    // templates, the area and the summators must draw nothing. Skipping the draws of a blocked
    // place would shift every later position.
    EXPECT_EQ(w.random().engine()(), reference.engine()());
}

TEST_F(Layer, NeuronsInsideTheBoxJoinTheNewArea) {
    AreaScript& g = *global.getComponent<AreaScript>();
    Object& other = sim::makeArea(w, box, {0, 0, 100}, {10, 10, 10}, "other");
    // The box is 30 x 30 x 10 around the cursor, so its faces are at 15, 15 and 5. The neuron at y
    // = -15 lies right on a face and still joins, while the one at z = 5.5 does not.
    Object& fromGlobal = existing({3, 3, 4}, "Neiron", &global);
    Object& fromOther = existing({-13, 12, -4.9f}, "Neiron", &other);
    Object& loose = existing({0, -15, 0});
    Object& outside = existing({0, 0, 5.5f}, "Neiron", &global);
    // Well inside the box, so only its tag keeps it out.
    Object& selected = existing({-3, 3, 0}, "SelectSinaps", &global);
    ASSERT_EQ(g.amount, 3);

    cam.RunNewArea();
    Object* area = cam.cloneArea.get();
    auto areaOf = [](Object& o) { return o.getComponent<NeironScript>()->Area.get(); };
    EXPECT_EQ(areaOf(fromGlobal), area);
    EXPECT_EQ(areaOf(fromOther), area);
    EXPECT_EQ(areaOf(loose), area);
    EXPECT_EQ(areaOf(outside), &global);
    EXPECT_EQ(areaOf(selected), &global);
    // Of the three counted in the global area only one moves. The neuron outside and the re-tagged
    // one stay.
    EXPECT_EQ(g.amount, 2);
    EXPECT_EQ(other.getComponent<AreaScript>()->amount, 0);
    // Three adopted neurons plus the new associative ones. The loose neuron adds one here without
    // taking one from any other area.
    EXPECT_EQ(area->getComponent<AreaScript>()->amount, 3 + static_cast<int>(madeOfType(2).size()));
}

TEST_F(Layer, AnActiveNeuronTakesItsActiveEntryToTheNewArea) {
    AreaScript& g = *global.getComponent<AreaScript>();
    auto& n = *existing({3, 3, 4}, "Neiron", &global).getComponent<NeironScript>();
    n.ActionN(true);
    ASSERT_EQ(g.NeironActionList.size(), 1u);
    cam.RunNewArea();
    AreaScript& made = *cam.cloneArea.get()->getComponent<AreaScript>();
    EXPECT_TRUE(g.NeironActionList.empty());
    ASSERT_EQ(made.NeironActionList.size(), 1u);
    EXPECT_EQ(made.NeironActionList[0].get(), &n.object());
    // Switching off must clear the entry from the area the neuron is in now. An entry left behind
    // in the old list would not be found by this call.
    n.ActionN(false);
    EXPECT_TRUE(made.NeironActionList.empty());
    EXPECT_TRUE(g.NeironActionList.empty());
}

TEST_F(Layer, SummatorsAreFedByEveryNeironWithinFifteenOfTheirFeedPoint) {
    // Outside the box but inside a feed sphere: wired, not adopted.
    Object& behind = existing({-12, -12, -8});
    // A re-tagged neuron in the same sphere is neither adopted nor wired.
    Object& selected = existing({-10, -10, 0}, "SelectSinaps");
    // A quarter turn about z keeps the box's bounds; the synapses take this rotation, not
    // their source neurons'.
    cursor.setRotation(angleAxis(90, {0, 0, 1}));
    cam.RunNewArea();

    // Includes the summators themselves, but none can feed a summator: they stand 20 above the
    // plane of the feed points, and 20 - 0.5 is past 15.
    std::vector<Object*> sources = w.findAllWithTag("Neiron");
    std::set<Object*> summators;
    for (NeironScript* s : madeOfType(0)) summators.insert(&s->object());
    ASSERT_EQ(summators.size(), 9u);

    std::map<Object*, std::set<Object*>> fedBy;
    for (Object* src : w.findAllWithTag("Neiron")) {
        for (auto& r : src->getComponent<NeironScript>()->hitSinaps) {
            Object* syn = r.get();
            ASSERT_NE(syn, nullptr);
            EXPECT_EQ(syn->parent(), src);
            EXPECT_EQ(syn->position(), src->position());
            // Two unit vectors with a dot product of 1 point the same way, and right and up
            // together fix the whole rotation. After the quarter turn an unrotated synapse would
            // give 0.
            EXPECT_NEAR(dot(syn->right(), cursor.right()), 1, 1e-5f);
            EXPECT_NEAR(dot(syn->up(), cursor.up()), 1, 1e-5f);
            auto& rec = *syn->getComponent<SinapsScript>();
            EXPECT_EQ(rec.TypeSinaps, 3);
            EXPECT_EQ(rec.Force, 1);
            fedBy[rec.NeironTarget.get()].insert(src);
        }
    }
    EXPECT_TRUE(selected.getComponent<NeironScript>()->hitSinaps.empty());
    EXPECT_FALSE(selected.getComponent<NeironScript>()->Area);
    EXPECT_FALSE(behind.getComponent<NeironScript>()->Area);

    bool behindWired = false;
    for (Object* s : summators) {
        // The feed point lies 20 below the summator, level with the cursor. For the summator over
        // (-12, -12) the neuron at z = -8 is 8 away, well within reach.
        Vec3 feed = s->position() + Vec3{0, 0, -20};
        std::set<Object*> want;
        for (Object* src : sources)
            if (distance(src->position(), feed) - 0.5f <= 15) want.insert(src);
        EXPECT_EQ(fedBy[s], want);
        // Guards against two empty sets passing as equal.
        EXPECT_FALSE(want.empty());
        behindWired = behindWired || want.count(&behind);
    }
    EXPECT_TRUE(behindWired);
    // Only summators receive synapses.
    for (auto& [target, from] : fedBy) EXPECT_TRUE(summators.count(target));
}

TEST_F(Layer, MissingPiecesStopQuietly) {
    // No editor object: the area is made but nothing registers or fills it.
    Object& m = manager.object();
    // The area does not depend on this object, but the neurons do, so the run stops between the
    // two and logs the missing name.
    w.destroy(m);
    cam.RunNewArea();
    ASSERT_TRUE(cam.cloneArea);
    EXPECT_TRUE(w.findAllWithTag("Neiron").empty());
    EXPECT_TRUE(host::log::capturedContains("Manager"));

    // No box template: nothing at all.
    cam.prefabAreaBox = nullptr;
    // Known to be set by the check above, so finding the same pointer after the run means no new
    // area replaced it.
    Object* last = cam.cloneArea.get();
    cam.RunNewArea();
    EXPECT_EQ(cam.cloneArea.get(), last);
}
