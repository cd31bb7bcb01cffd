/*
 * Checks spriteHitDistance, which takes a camera, a sprite and a screen point and returns a
 * distance, or nothing on a miss. One sprite serves all cases: the loop sets its shape, facing,
 * size and turn before each call, so no case depends on the one before.
 */
#include <gtest/gtest.h>

#include "host/render/render.h"

using namespace host;

// A camera at the origin looking along +z (60° high view) on a 1280 x 720 screen: a disc of
// radius 1 at distance 100 shows 6.2 pixels from its centre to its rim.
TEST(SpriteHit, TheRayMeetsASpriteWhereItIsDrawn) {
    screen() = {1280, 720};
    World w;
    Camera& cam = w.createObject("Main Camera").addComponent<Camera>();
    cam.mainCamera = true;
    Object& o = w.createObject("Disc");
    o.setPosition({0, 0, 100});
    auto& s = o.addComponent<SpriteRenderer>();
    s.size = 2;
    // A turn about y narrows the disc by its cosine: at 60° the 6.2 pixels become 3.1, so 4 px off
    // misses, and at 80° about 1.1, so 3 px off misses. The corner point (5, 5) is 7.1 from the
    // centre, outside the disc but inside the square.
    struct Case {
        const char* what;
        bool round, facesCamera;
        Vec3 turn;  // Euler degrees of the sprite's object
        float size;
        Vec2 at;
        bool hit;
    } cases[] = {
        {"centre", true, true, {}, 2, {640, 360}, true},
        {"4 px off the centre", true, true, {}, 2, {644, 360}, true},
        {"just inside the rim", true, true, {}, 2, {640, 366}, true},
        {"just outside the rim", true, true, {}, 2, {647, 360}, false},
        {"a disc leaves its quad's corner out", true, true, {}, 2, {645, 365}, false},
        {"a square keeps it", false, true, {}, 2, {645, 365}, true},
        {"the camera-facing disc ignores its turn", true, true, {0, 60, 0}, 2, {644, 360}, true},
        {"a disc in its plane turned 60°: half as wide", true, false, {0, 60, 0}, 2, {644, 360}, false},
        {"but as high", true, false, {0, 60, 0}, 2, {640, 365}, true},
        {"nearly edge on: a sliver", true, false, {0, 80, 0}, 2, {643, 360}, false},
        {"a tiny sprite is drawn 0.75 px wide", false, true, {}, 0.0001f, {640.5f, 360}, true},
        {"and no wider", false, true, {}, 0.0001f, {642, 360}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.round = c.round;
        s.facesCamera = c.facesCamera;
        s.size = c.size;
        o.setRotation(eulerDegrees(c.turn));
        auto t = spriteHitDistance(cam, s, c.at);
        EXPECT_EQ(t.has_value(), c.hit);
        if (t) {
            EXPECT_NEAR(*t, 100, 0.5f);
        }
    }
    // The sprite keeps the last case's tiny size, but its centre would still be hit, so the miss
    // comes from visible alone.
    s.facesCamera = true;
    s.visible = false;
    EXPECT_FALSE(spriteHitDistance(cam, s, {640, 360})) << "hidden";
    s.visible = true;
    o.setPosition({0, 0, -100});
    EXPECT_FALSE(spriteHitDistance(cam, s, {640, 360})) << "behind the camera";
}
