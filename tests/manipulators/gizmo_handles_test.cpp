/*
 * Drives the area gizmo's size handles and the move arrows with simulated mouse input and checks
 * where objects end up, which colours they show and how many size messages arrive. The pointer
 * fixtures turn a world point into a pixel, hand it to the input and advance the world one frame,
 * so state is read only after a frame has run. A drag is a press, one or more moves with the
 * button still down, and a release. The last part builds two like worlds, one with handles and one
 * without, and expects growth and layers to come out the same in both.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "manipulators/gizmo/gizmo_objects.h"
#include "sim/area_templates.h"
#include "sim/net_registry.h"
#include "sim/neiron_script.h"
#include "sim/target_cam_script.h"
#include "sim/templates.h"

using namespace host;
using namespace manipulators;

namespace {

// Counts the size messages that reach the gizmo object and remembers the last value.
struct SizeSpy : Behaviour<SizeSpy> {
    // The three axes share one counter and one last value, so a test must know from the handle it
    // dragged which axis a value belongs to.
    int count = 0;
    float last = 0;
    void ActionX(float v) { ++count, last = v; }
    void ActionY(float v) { ++count, last = v; }
    void ActionZ(float v) { ++count, last = v; }
    static constexpr auto messages = host::messages(host::on("ActionX", &SizeSpy::ActionX),
                                                    host::on("ActionY", &SizeSpy::ActionY),
                                                    host::on("ActionZ", &SizeSpy::ActionZ));
};

Color c32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return Color32{r, g, b, a}.toColor(); }

// A main camera with parallel rays, so the grab offset at a press is exactly zero; by default
// 100 units in front of the origin looking along +z.
struct PointerFixture {
    // The world must stay the first member: the camera object, the camera and the input are
    // initialised from it in the order they are declared.
    World w;
    Object& camObj = w.createObject("Main Camera");
    Camera& cam = camObj.addComponent<Camera>();
    Input& in = Input::of(w);

    PointerFixture() {
        cam.mainCamera = true;
        cam.orthographic = true;
        cam.orthographicSize = 40;
        camObj.setPosition({0, 0, -100});
    }
    // The depth is dropped. With parallel rays, points that differ only along the view direction
    // share a pixel, so a test may name any point on the line of sight.
    Vec2 px(Vec3 world) const {
        Vec3 s = cam.worldToScreenPoint(world);
        return {s.x, s.y};
    }
    void frame() { w.advance(0.02); }
    // The move and the button both fall into one frame, so the press meets whatever lies under the
    // new position. The button stays down until release() is called.
    void pressAt(Vec3 world) {
        in.mouseMove(px(world));
        in.mouseButton(0, true);
        frame();
    }
    // Only moves the pointer. It is a drag while pressAt() has left the button down and a plain
    // hover otherwise, and the tests use it for both.
    void dragTo(Vec3 world) {
        in.mouseMove(px(world));
        frame();
    }
    void release() {
        in.mouseButton(0, false);
        frame();
    }
};

struct GizmoPointer : PointerFixture {
    // The base class is complete before these initialisers run, so the world and its camera
    // already exist. The spy joins the same object as the AreaGizma before the first frame, so no
    // message can come before it listens.
    Object& g = buildAreaGizmo(w);
    AreaGizma& gizma = *g.getComponent<AreaGizma>();
    SizeSpy& spy = g.addComponent<SizeSpy>();
    GizmoPointer() {
        g.setActive(true);
        frame();
    }
    MeshRenderer& mesh(const Ref<Object>& h) { return *h->getComponent<MeshRenderer>(); }
};

TEST(SizeHandle, DraggingPlusXSizesTheBoxSymmetricallyAndRepeatsTheMessage) {
    GizmoPointer f;
    f.pressAt({10, 0, 0});
    EXPECT_TRUE(f.gizma.BoxPX->getComponent<BoxGizmaX>()->ActionMouve());
    f.dragTo({25, 3, 0});  // off-axis pointer motion is ignored
    EXPECT_NEAR(f.gizma.BoxPX->position().x, 25, 1e-3f);
    EXPECT_NEAR(f.gizma.BoxPX->position().y, 0, 1e-3f);
    EXPECT_NEAR(f.gizma.BoxMX->position().x, -25, 1e-3f);
    EXPECT_NEAR(f.gizma.S, 25, 1e-3f);
    // The box is scaled to its full width, twice the half size: 2 * 25 = 50. The other two sizes
    // and the radius keep their starting 10.
    EXPECT_NEAR(f.gizma.ChildBox->localScale().x, 50, 1e-3f);
    EXPECT_EQ(f.gizma.H, 10);
    EXPECT_EQ(f.gizma.L, 10);
    EXPECT_EQ(f.gizma.Radiys, 10);

    int before = f.spy.count;
    f.frame();  // the pointer stands still: the message still comes
    EXPECT_EQ(f.spy.count, before + 1);
    EXPECT_NEAR(f.spy.last, 25, 1e-3f);

    f.release();
    EXPECT_FALSE(f.gizma.BoxPX->getComponent<BoxGizmaX>()->ActionMouve());
    EXPECT_EQ(f.mesh(f.gizma.BoxPX).material.color, c32(255, 255, 0, 100));
    int after = f.spy.count;
    // With the button up this is only a hover, so neither the message count nor the handle may
    // change.
    f.dragTo({40, 0, 0});
    EXPECT_EQ(f.spy.count, after);
    EXPECT_NEAR(f.gizma.BoxPX->position().x, 25, 1e-3f);
}

TEST(SizeHandle, AHandleStopsTenUnitsFromTheCentreOnItsOwnSide) {
    struct Case {
        int handle;  // index into the six handles
        Vec3 press, drag;
        int axis;
        float want;
    };
    const Case cases[] = {
        {0, {10, 0, 0}, {-30, 0, 0}, 0, 10},  // plus X dragged across the centre
        {1, {-10, 0, 0}, {5, 0, 0}, 0, -10},  // minus X
        {2, {0, 10, 0}, {0, 2, 0}, 1, 10},    // plus Y
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one drag from shifting the handles the next case
        // presses.
        GizmoPointer f;
        // The table holds three handles, so a case may use index 0, 1 or 2 only.
        Ref<Object>* hs[] = {&f.gizma.BoxPX, &f.gizma.BoxMX, &f.gizma.BoxPY};
        Object& h = **hs[c.handle];
        f.pressAt(c.press);
        f.dragTo(c.drag);
        Vec3 p = h.position();
        EXPECT_NEAR(c.axis == 0 ? p.x : p.y, c.want, 1e-3f) << c.handle;
        // The message carries a size, not a coordinate: it is +10 even for the minus X handle,
        // which itself stands at -10.
        EXPECT_NEAR(f.spy.last, 10, 1e-3f) << c.handle;
    }
}

TEST(SizeHandle, TheClampFollowsAMovedGizmo) {
    GizmoPointer f;
    f.g.setPosition({5, 0, 0});
    f.frame();
    // The centre is now at x = 5, so the plus X handle waits at 5 + 10 = 15. Dragging it to 0
    // brings it back to that limit, and S stays 10 because it is measured from the centre.
    f.pressAt({15, 0, 0});
    f.dragTo({0, 0, 0});
    EXPECT_NEAR(f.gizma.BoxPX->position().x, 15, 1e-3f);
    EXPECT_NEAR(f.gizma.S, 10, 1e-3f);
}

TEST(SizeHandle, HoverLightsOnlyWhileIdleAndReleaseLeavesItIdle) {
    GizmoPointer f;
    MeshRenderer& m = f.mesh(f.gizma.BoxPY);
    // An odd colour that the handle would not choose itself, so any write before the first hover
    // shows up.
    m.material.color = {0.1f, 0.2f, 0.3f, 1};
    f.dragTo({0, 50, 0});  // nowhere near
    EXPECT_EQ(m.material.color, (Color{0.1f, 0.2f, 0.3f, 1}));  // the material's own until hovered

    f.dragTo({0, 10, 0});
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 255));
    f.dragTo({0, 50, 0});
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 100));

    f.pressAt({0, 10, 0});
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 255));  // a drag keeps the hover colour
    f.release();
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 100));
    f.frame();
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 100));  // still over it, still idle
    // After a release under the pointer the handle stays dim. It lights again only once the
    // pointer has left and come back.
    f.dragTo({0, 50, 0});
    f.dragTo({0, 10, 0});
    EXPECT_EQ(m.material.color, c32(255, 255, 0, 255));
}

TEST(SizeHandle, APressEventOutsideTheButtonDownFrameStartsNoDrag) {
    GizmoPointer f;
    f.pressAt({0, 60, 0});  // button down on empty space, then held
    f.dragTo({10, 0, 0});
    auto* h = f.gizma.BoxPX->getComponent<BoxGizmaX>();
    // The event is sent by hand while the button is already held from an earlier frame. Being held
    // is not enough: the drag needs the frame in which the button went down.
    h->onMouseDown();
    EXPECT_FALSE(h->ActionMouve());
    f.frame();
    EXPECT_EQ(f.spy.count, 0);
}

TEST(SizeHandle, ARayAlongTheDragPlaneLeavesTheHandleWhereItIs) {
    GizmoPointer f;
    // Looking along +x: every ray runs inside the planes of constant z.
    f.camObj.setPosition({-100, 0, 0});
    f.camObj.setRotation(angleAxis(90, {0, 1, 0}));
    f.frame();
    // Seen from the minus X side, this handle is the one nearest to the camera, so the press lands
    // on it and the drag does begin.
    f.pressAt({-10, 0, 0});
    auto* h = f.gizma.BoxMX->getComponent<BoxGizmaX>();
    ASSERT_TRUE(h->ActionMouve());
    // The ray never crosses the drag plane, so there is no point to move to: the handle stays and
    // no size message goes out either.
    f.dragTo({-10, 5, 5});
    EXPECT_NEAR(f.gizma.BoxMX->position().x, -10, 1e-3f);
    EXPECT_EQ(f.spy.count, 0);
}

TEST(SizeHandle, APressWhoseGrabRayMissesWithin1000UnitsTakesTheOldOffset) {
    GizmoPointer f;
    // The pointer events reach 2000 units, the grab ray only 1000.
    f.cam.farClip = 2000;
    // The handles now lie about 1500 units away, within reach of the pointer events but beyond the
    // grab ray.
    f.camObj.setPosition({0, 0, -1500});
    f.frame();
    f.pressAt({10, 0, 0});
    auto* h = f.gizma.BoxPX->getComponent<BoxGizmaX>();
    ASSERT_TRUE(h->ActionMouve());
    // position1 was zero, so the offset is the handle's own position.
    EXPECT_NEAR(h->position1.x, 10, 1e-3f);
    f.dragTo({20, 0, 0});
    // The pointer's point plus the offset kept from the press: 20 + 10 = 30. A grab ray that had
    // hit would have given an offset of 0 and a result of 20.
    EXPECT_NEAR(f.gizma.BoxPX->position().x, 30, 1e-3f);
}

TEST(SizeHandle, PlusZDragsOnTheHorizontalPlane) {
    GizmoPointer f;
    // Looking down: screen up is world +z.
    f.camObj.setPosition({0, 100, 0});
    f.camObj.setRotation(angleAxis(90, {1, 0, 0}));
    f.frame();
    f.pressAt({0, 0, 10});
    f.dragTo({4, 0, 22});
    EXPECT_NEAR(f.gizma.BoxPZ->position().z, 22, 1e-3f);
    EXPECT_NEAR(f.gizma.BoxPZ->position().x, 0, 1e-3f);
    EXPECT_NEAR(f.gizma.BoxMZ->position().z, -22, 1e-3f);
    EXPECT_NEAR(f.gizma.L, 22, 1e-3f);
}

// ---- move arrows

struct ArrowPointer : PointerFixture {
    Object& target = w.createObject("Target");
    ArrowPointer(Vec3 scale = {1, 1, 1}) {
        // The scale goes on before the arrows, so they are built for a parent that is already
        // stretched.
        target.setLocalScale(scale);
        addMoveArrows(w, target);
        frame();
    }
    // Both lookups dereference the child at once, so the name must be that of an existing arrow.
    Object& arrow(const char* name) { return *target.findChild(name); }
    LineRenderer& line(const char* name) { return *target.findChild(name)->getComponent<LineRenderer>(); }
};

TEST(MoveArrow, DraggingXMovesTheParentAlongXOnlyWithoutLimit) {
    ArrowPointer f;
    f.pressAt({6, 0, 0});
    f.dragTo({-20, 7, 0});
    // The parent moves by the pointer's way along the axis: -20 - 6 = -26. Passing the centre does
    // not stop it, unlike a size handle.
    EXPECT_NEAR(f.target.position().x, -26, 1e-3f);
    EXPECT_NEAR(f.target.position().y, 0, 1e-3f);
    EXPECT_NEAR(f.target.position().z, 0, 1e-3f);
    f.release();
    f.dragTo({30, 0, 0});
    EXPECT_NEAR(f.target.position().x, -26, 1e-3f);
}

TEST(MoveArrow, YAndZMoveTheParentOnTheirAxes) {
    {
        ArrowPointer f;
        f.pressAt({0, 6, 0});
        f.dragTo({3, 16, 0});
        EXPECT_NEAR(f.target.position().y, 10, 1e-3f);
        EXPECT_NEAR(f.target.position().x, 0, 1e-3f);
    }
    {
        ArrowPointer f;
        f.camObj.setPosition({0, 100, 0});
        f.camObj.setRotation(angleAxis(90, {1, 0, 0}));
        f.frame();
        f.pressAt({0, 0, 6});
        f.dragTo({5, 0, 16});
        EXPECT_NEAR(f.target.position().z, 10, 1e-3f);
        EXPECT_NEAR(f.target.position().x, 0, 1e-3f);
    }
}

TEST(MoveArrow, ColoursFollowHoverAndDrag) {
    ArrowPointer f;
    LineRenderer& own = f.line("ArrowX");
    LineRenderer& head = f.line("ArrowX2");
    const Color idleStart = c32(255, 0, 0, 100), idleEnd = c32(255, 0, 0, 30), full = c32(255, 0, 0, 255);
    EXPECT_EQ(own.startColor, idleStart);
    EXPECT_EQ(own.endColor, idleEnd);
    EXPECT_EQ(head.startColor, idleStart);

    f.dragTo({6, 0, 0});  // hover: own line only
    EXPECT_EQ(own.startColor, full);
    EXPECT_EQ(own.endColor, full);
    EXPECT_EQ(head.startColor, idleStart);
    f.dragTo({6, 30, 0});
    EXPECT_EQ(own.startColor, idleStart);

    // Hovering lights only the line under the pointer, while dragging lights the second line too.
    // Both must fall back to the idle pair on release.
    f.pressAt({6, 0, 0});  // drag: both lines
    EXPECT_EQ(own.endColor, full);
    EXPECT_EQ(head.startColor, full);
    EXPECT_EQ(head.endColor, full);
    f.release();
    EXPECT_EQ(own.startColor, idleStart);
    EXPECT_EQ(head.endColor, idleEnd);

    LineRenderer& green = f.line("ArrowY");
    EXPECT_EQ(green.startColor, c32(0, 255, 0, 100));
    LineRenderer& blue = f.line("ArrowZ2");
    EXPECT_EQ(blue.endColor, c32(0, 0, 255, 30));
}

TEST(MoveArrow, ArrowsOnAScaledParentKeepTheirWorldSizeAndStillDrag) {
    ArrowPointer f({30, 30, 10});
    Object& x = f.arrow("ArrowX");
    // The arrow's own scale has to cancel the parent's 30, 30, 10, or the collider and the line
    // would stretch with the cursor.
    Vec3 s = x.lossyScale();
    EXPECT_NEAR(s.x, 1, 1e-5f);
    EXPECT_NEAR(s.z, 1, 1e-5f);
    Bounds b = x.getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.max.x - b.min.x, 8, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 1, 1e-3f);
    LineRenderer& l = f.line("ArrowX");
    EXPECT_NEAR(l.positions[1].x - l.positions[0].x, 8, 1e-3f);

    // The cursor widens: the arrows stay as they were.
    f.target.setLocalScale({40, 30, 10});
    f.frame();
    EXPECT_NEAR(x.getComponent<BoxCollider>()->bounds().size().x, 8, 1e-3f);

    f.pressAt({6, 0, 0});
    f.dragTo({16, 0, 0});
    EXPECT_NEAR(f.target.position().x, 10, 1e-3f);
    // The line holds world points, so its start has to follow the parent to x = 10.
    EXPECT_NEAR(l.positions[0].x, 10, 1e-3f);
}

}  // namespace

// ---- handles are never in the way

namespace {
// One component serves as both registries. Each base has its own GlobalArea, which is why
// CursorWorld sets the two by qualified name.
struct Registry final : Behaviour<Registry>, sim::NetRegistry, sim::AreaRegistry {};
}  // namespace

// A world with the cursor and, when asked, its move arrows and an area gizmo about it.
struct CursorWorld {
    World w{3};
    Registry& reg = w.createObject("Manager").addComponent<Registry>();
    // Declaration order matters here: the neuron template is made from the synapse template, so
    // the latter must come first.
    Object& synapse = sim::makeSynapseTemplate(w);
    Object& neuron = sim::makeNeuronTemplate(w, &synapse);
    Object& global = sim::makeGlobalArea(w);
    Object& cursor = sim::buildTargetCursor(w);

    explicit CursorWorld(bool handles) {
        reg.NetRegistry::GlobalArea = global;
        reg.AreaRegistry::GlobalArea = global;
        sim::bindTargetCursor(w, sim::makeBoxAreaTemplate(w), neuron, synapse);
        if (handles) {
            addMoveArrows(w, cursor, {0, 0, 6}, 8);
            buildAreaGizmo(w, "Gizma").setActive(true);
        }
        cursor.setLocalScale({30, 30, 10});
        w.advance(0.02);
    }
    // Grows from a grower whose probe point lies on the z arrow; the neurons afterwards.
    std::size_t grow() {
        Object& g = w.instantiate(neuron, {5, 0, 10}, Quat::identity());
        auto& n = *g.getComponent<sim::NeironScript>();
        n.TypeIndexNeiron(2);
        n.Area = global;
        n.VectorTrend = {-1, 0, 0};
        n.NewNeironDinamic = true;
        n.Compass();
        return w.countWithTag("Neiron");
    }
};

TEST(MoveArrow, NeitherGrowthNorALayerTakesTheHandlesForObstacles) {
    CursorWorld with(true), without(false);
    // Two neurons are the grower and the one it made. The same count without handles shows that
    // the arrow on the probe point changed nothing.
    EXPECT_EQ(with.grow(), 2u);
    EXPECT_EQ(without.grow(), 2u);
    // The same draws give the same layer, arrows and gizmo handles or not.
    with.cursor.getComponent<sim::TargetCamScript>()->RunNewArea();
    without.cursor.getComponent<sim::TargetCamScript>()->RunNewArea();
    // Guards the comparison below: two layers that added nothing would be equal as well.
    EXPECT_GT(without.w.countWithTag("Neiron"), 2u);
    EXPECT_EQ(with.w.countWithTag("Neiron"), without.w.countWithTag("Neiron"));

    // The pointer still finds them.
    auto hit = PhysicsWorld::of(with.w).raycast({0, 0, 10}, {0, 0, -1}, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->layer(), layers::Handles);
}
