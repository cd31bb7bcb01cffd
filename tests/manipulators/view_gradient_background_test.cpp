/*
 * Each test builds a fresh World, puts GradientBackground on an object and reads back what the
 * component changed and created. With a Camera beside it, the component splits the picture in two:
 * a second camera draws a coloured quad on a layer of its own, and the given camera stops drawing
 * that layer. The layer number therefore has to agree in three places, the two culling masks and
 * the quad's layer. The building happens on waking, so tests that set fields first deactivate the
 * object, add the component, and then activate it.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "manipulators/view/gradient_background.h"

using namespace host;
using manipulators::GradientBackground;

TEST(GradientBackground, BuildsTheBackgroundCameraAndPlane) {
    World w;
    Object& main = w.createObject("Main Camera");
    auto& cam = main.addComponent<Camera>();
    cam.mainCamera = true;
    cam.depth = -1;
    main.addComponent<GradientBackground>();

    // Clearing only depth keeps the pixels the background camera has already drawn; a full clear
    // would wipe out the gradient.
    EXPECT_EQ(cam.clearFlags, ClearFlags::Depth);
    EXPECT_EQ(cam.cullingMask, layers::everything & ~(1u << 7));

    Object* gradCam = w.find("Gradient Cam");
    ASSERT_NE(gradCam, nullptr);
    auto* bg = gradCam->getComponent<Camera>();
    ASSERT_NE(bg, nullptr);
    // One lower than the main camera's -1, so the gradient is drawn first and the scene goes over
    // it.
    EXPECT_EQ(bg->depth, -2);
    EXPECT_EQ(bg->cullingMask, 1u << 7);
    EXPECT_FALSE(bg->mainCamera);
    EXPECT_FALSE(bg->orthographic);
    EXPECT_EQ(bg->fieldOfView, 60);
    EXPECT_TRUE(approxEqual(gradCam->position(), Vec3{}));
    EXPECT_EQ(gradCam->rotation(), Quat::identity());
    // The second camera must not be flagged as main, or this lookup could return it instead.
    EXPECT_EQ(Camera::main(w), &cam);

    Object* plane = w.find("Gradient Plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->layer(), 7);
    EXPECT_TRUE(approxEqual(plane->position(), Vec3{}));
    EXPECT_TRUE(approxEqual(plane->localScale(), Vec3{1, 1, 1}));
    auto* r = plane->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material.shader, "GUI/Text Shader");
    ASSERT_NE(r->mesh, nullptr);
    const Mesh& m = *r->mesh;
    ASSERT_EQ(m.vertices.size(), 4u);
    // The 0.577 follows from the field of view: half of 60 degrees is 30, and tan 30 is about
    // 0.577, so at distance 1 the quad's edges meet the top and bottom of the view. The width of
    // 200 leaves plenty of room for wide windows.
    EXPECT_EQ(m.vertices[0], (Vec3{-100, 0.577f, 1}));
    EXPECT_EQ(m.vertices[1], (Vec3{100, 0.577f, 1}));
    EXPECT_EQ(m.vertices[2], (Vec3{-100, -0.577f, 1}));
    EXPECT_EQ(m.vertices[3], (Vec3{100, -0.577f, 1}));
    // Default colours: blue along the top edge, white along the bottom.
    const Color blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(m.colors, (std::vector<Color>{blue, blue, white, white}));
    // The two triangles share the edge 1-2 and wind the same way, so both halves face the same
    // side.
    EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
}

TEST(GradientBackground, ClampsTheLayerBeforeBuildingMasks) {
    // Shifting 1u by 40 or by -3 is undefined in C++, so the clamp to 0..31 has to come before the
    // mask is built.
    struct Case {
        int given, used;
    } cases[] = {{40, 31}, {-3, 0}, {31, 31}, {0, 0}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        World w;
        Object& main = w.createObject("Main Camera");
        auto& cam = main.addComponent<Camera>();
        // Fields are set before creation, as a scene does: build the component on an inactive
        // object and wake it by activating.
        main.setActive(false);
        auto& g = main.addComponent<GradientBackground>();
        g.gradientLayer = c.given;
        g.topColor = {1, 0, 0, 1};
        main.setActive(true);
        EXPECT_EQ(g.gradientLayer, c.used);
        EXPECT_EQ(cam.cullingMask, ~(1u << c.used));
        EXPECT_EQ(w.find("Gradient Cam")->getComponent<Camera>()->cullingMask, 1u << c.used);
        EXPECT_EQ(w.find("Gradient Plane")->layer(), c.used);
        EXPECT_EQ(w.find("Gradient Plane")->getComponent<MeshRenderer>()->mesh->colors[0], (Color{1, 0, 0, 1}));
    }
}

TEST(GradientBackground, WithoutACameraLogsAndBuildsNothing) {
    World w;
    Object& o = w.createObject("Not a camera");
    o.setActive(false);
    auto& g = o.addComponent<GradientBackground>();
    g.gradientLayer = 40;
    host::log::clearCapture();
    o.setActive(true);
    EXPECT_TRUE(host::log::capturedContains("Must attach GradientBackground script to the camera"));
    // The clamp runs even when no camera is found: 40 has become 31 although nothing was built.
    EXPECT_EQ(g.gradientLayer, 31);
    EXPECT_EQ(w.find("Gradient Cam"), nullptr);
    EXPECT_EQ(w.find("Gradient Plane"), nullptr);
}
