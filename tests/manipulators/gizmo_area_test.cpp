/*
 * Checks how the area gizmo turns one size per axis into handle positions and shape scales, in box
 * mode and in ball mode. Each test builds its own world and gizmo through the fixture, sets sizes
 * by message or direct call, then reads back the results. A size is a half-extent, so 25 on X
 * means handles at 25 and -25 and a box scale of 50. The box sizes S, H and L are kept apart from
 * the ball size Radiys.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/render/render.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/gizmo_objects.h"

using namespace host;
using namespace manipulators;

namespace {

void expectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Members initialise in declaration order and each needs an earlier one: the world builds the
// gizmo, the gizmo gives the component, the component gives the handles.
struct GizmoFixture {
    World w;
    Object& g = buildAreaGizmo(w);
    AreaGizma& gizma = *g.getComponent<AreaGizma>();
    // Plus before minus, on X, then Y, then Z; expectHandles indexes by this order.
    Object* handles[6] = {gizma.BoxPX.get(), gizma.BoxMX.get(), gizma.BoxPY.get(),
                          gizma.BoxMY.get(), gizma.BoxPZ.get(), gizma.BoxMZ.get()};
    GizmoFixture() { g.setActive(true); }

    // Handle positions expected for half-extents x, y, z.
    void expectHandles(float x, float y, float z) {
        expectVec(handles[0]->localPosition(), {x, 0, 0});
        expectVec(handles[1]->localPosition(), {-x, 0, 0});
        expectVec(handles[2]->localPosition(), {0, y, 0});
        expectVec(handles[3]->localPosition(), {0, -y, 0});
        expectVec(handles[4]->localPosition(), {0, 0, z});
        expectVec(handles[5]->localPosition(), {0, 0, -z});
    }
};

TEST(AreaGizma, FreshGizmoIsATwentyUnitBoxWithHandlesAtTen) {
    GizmoFixture f;
    EXPECT_FALSE(f.gizma.ball);
    EXPECT_EQ(f.gizma.Radiys, 10);
    EXPECT_EQ(f.gizma.S, 10);
    EXPECT_EQ(f.gizma.H, 10);
    EXPECT_EQ(f.gizma.L, 10);
    f.expectHandles(10, 10, 10);
    expectVec(f.gizma.ChildBox->localScale(), {20, 20, 20});
    EXPECT_TRUE(f.gizma.ChildBox->activeSelf());
    EXPECT_FALSE(f.gizma.ChildBall->activeSelf());
}

TEST(AreaGizma, EachAxisSizesItsOwnPairAndTheBoxOnly) {
    GizmoFixture f;
    send(f.g, "ActionX", 25.0f);
    send(f.g, "ActionY", 15.0f);
    send(f.g, "ActionZ", 12.0f);
    f.expectHandles(25, 15, 12);
    expectVec(f.gizma.ChildBox->localScale(), {50, 30, 24});
    EXPECT_EQ(f.gizma.S, 25);
    EXPECT_EQ(f.gizma.H, 15);
    EXPECT_EQ(f.gizma.L, 12);
    EXPECT_EQ(f.gizma.Radiys, 10);
    expectVec(f.gizma.ChildBall->localScale(), {20, 20, 20});
}

TEST(AreaGizma, BallAndBoxKeepTheirOwnSizesAcrossSwitches) {
    GizmoFixture f;
    f.gizma.ActionX(25);
    f.gizma.ActionY(15);

    f.gizma.BallOnOff(true);
    EXPECT_TRUE(f.gizma.ball);
    EXPECT_TRUE(f.gizma.ChildBall->activeSelf());
    EXPECT_FALSE(f.gizma.ChildBox->activeSelf());
    // The handles leave the box's 25 and 15 for the ball's own radius, still 10.
    f.expectHandles(10, 10, 10);
    expectVec(f.gizma.ChildBall->localScale(), {20, 20, 20});

    // In ball mode any axis sizes the ball and the five other handles follow.
    f.gizma.ActionY(30);
    f.expectHandles(30, 30, 30);
    expectVec(f.gizma.ChildBall->localScale(), {60, 60, 60});
    EXPECT_EQ(f.gizma.Radiys, 30);
    // H keeps the box's 15 although ActionY was called, so box mode can restore it below.
    EXPECT_EQ(f.gizma.H, 15);
    expectVec(f.gizma.ChildBox->localScale(), {50, 30, 20});

    f.gizma.BallOnOff(false);
    EXPECT_TRUE(f.gizma.ChildBox->activeSelf());
    EXPECT_FALSE(f.gizma.ChildBall->activeSelf());
    f.expectHandles(25, 15, 10);
    expectVec(f.gizma.ChildBox->localScale(), {50, 30, 20});
    EXPECT_EQ(f.gizma.Radiys, 30);
}

TEST(AreaGizma, AHeldHandleIsNeverMovedByTheGizmo) {
    GizmoFixture f;
    // Setting the flag by hand stands in for a drag, as this fixture sets up no pointer.
    f.gizma.BoxPX->getComponent<BoxGizmaX>()->_ActionMouve = true;
    f.gizma.ActionX(25);
    expectVec(f.gizma.BoxPX->localPosition(), {10, 0, 0});
    expectVec(f.gizma.BoxMX->localPosition(), {-25, 0, 0});

    f.gizma.BallOnOff(true);
    f.gizma.ActionBall(18);
    // Neither the mode switch nor ActionBall moved the held handle, while its opposite went to
    // -18.
    expectVec(f.gizma.BoxPX->localPosition(), {10, 0, 0});
    expectVec(f.gizma.BoxMX->localPosition(), {-18, 0, 0});
    expectVec(f.gizma.BoxMZ->localPosition(), {0, 0, -18});
}

}  // namespace
