/*
 * Checks two small view components in worlds of a few objects. IndexScript copies the novelty
 * level of the area above it into the TextMesh beside it, and LockPic turns its object towards the
 * main camera as frames pass.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/render/render.h"
#include "manipulators/view/index_script.h"
#include "manipulators/view/lock_pic.h"
#include "sim/area_script.h"

using namespace host;

TEST(IndexScript, ShowsTheParentAreasNoveltyRounded) {
    World w;
    Object& area = w.createObject("Area(a)");
    auto& a = area.addComponent<sim::AreaScript>();
    Object& label = w.createObject("Label", &area);
    auto& text = label.addComponent<TextMesh>();
    auto& index = label.addComponent<manipulators::IndexScript>();
    // Through the clocks: one sample of 0.5 gives a level of 50 in the next physics step.
    a.MessageOriginality(0.5f);
    w.advance(0.02);
    EXPECT_EQ(text.text, "50");

    struct Case {
        float level;
        const char* shown;
    } cases[] = {{12.6f, "13"}, {12.4f, "12"}, {0, "0"}, {2.5f, "3"}, {99.5f, "100"}};
    // Halves go up: 2.5 shows as 3, where rounding to even would give 2.
    for (const Case& c : cases) {
        a.LevelOriginality = c.level;
        // Called directly, so no physics step can recompute the level just set.
        index.update();
        EXPECT_EQ(text.text, c.shown) << c.level;
    }
}

TEST(IndexScript, LabelOutsideAnAreaShowsNothing) {
    World w;
    Object& label = w.createObject("Label");
    auto& text = label.addComponent<TextMesh>();
    // A text the component would not write itself, so that any write would show.
    text.text = "x";
    label.addComponent<manipulators::IndexScript>();
    w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(text.text, "x");
}

TEST(LockPic, TurnsItsForwardAxisToTheMainCamera) {
    World w;
    Object& camObj = w.createObject("Main Camera");
    camObj.setPosition({0, 0, -100});
    camObj.addComponent<Camera>().mainCamera = true;
    Object& pic = w.createObject("Pic");
    pic.setPosition({30, 40, 0});
    pic.addComponent<manipulators::LockPic>();
    w.advance(0.02);
    w.advance(0.02);
    // The difference is (-30, -40, -100) with length about 111.8, giving roughly (-0.27, -0.36,
    // -0.89).
    Vec3 want = normalized(Vec3{0, 0, -100} - Vec3{30, 40, 0});
    EXPECT_TRUE(sqrMagnitude(pic.forward() - want) < 1e-8f);
    EXPECT_NEAR(pic.right().y, 0, 1e-5f);  // world up stays up: no roll
    camObj.setPosition({30, 40, 50});
    w.advance(0.02);
    // The camera now differs from the picture only in z, by +50, so the direction is exactly the z
    // axis.
    EXPECT_TRUE(sqrMagnitude(pic.forward() - Vec3{0, 0, 1}) < 1e-8f);
}
