#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;

namespace {

TEST(EditorScene, WiresTheGizmosAndMarkerHiddenAndArmsTheCursorOnce) {
    EditorFixture f;  // has called addEditorObjects once
    ASSERT_TRUE(f.ms.GizmaNeiron);
    ASSERT_TRUE(f.ms.SelP);
    ASSERT_TRUE(f.ma.Gizma);
    EXPECT_TRUE(f.ma.Gizma->getComponent<manipulators::AreaGizma>());
    EXPECT_FALSE(f.ms.GizmaNeiron->activeSelf());
    EXPECT_FALSE(f.ms.SelP->activeSelf());
    EXPECT_FALSE(f.ma.Gizma->activeSelf());
    EXPECT_TRUE(f.ms.GizmaNeiron->getComponentInChildren<manipulators::GizmaEnterZ>());

    // A reload of the workspace meets the persistent cursor with its arrows already on.
    editor::addEditorObjects(f.w);
    int arrows = 0;
    for (Object* c : f.target.children())
        if (c->getComponent<manipulators::GizmaEnterX>() || c->getComponent<manipulators::GizmaEnterY>() ||
            c->getComponent<manipulators::GizmaEnterZ>())
            ++arrows;
    EXPECT_EQ(arrows, 3);

    // The cursor's arrows keep out of the free-space tests of a layer made in its box (grid
    // points within 1.5 of its centre plane, tested with a radius of 3).
    for (Object* c : f.target.children()) {
        if (auto* box = c->getComponent<host::BoxCollider>()) {
            EXPECT_GT(box->bounds().min.z, 4.5f) << c->name();
        }
    }
    EXPECT_FALSE(host::PhysicsWorld::of(f.w).checkSphere({2, 2, 1.5f}, 3));
}

}  // namespace
