/*
 * Loads the workspace scene into a simulated world and checks what comes out: the templates and
 * managers of the editor object, the eye's grid, the entry and exit blocks, and the links to
 * objects that outlive a scene load. Each test builds its own WorkspaceFixture, which has already
 * stepped the world twice, so scene objects can be looked up by name or tag straight away. Tests
 * then drive the scene through simulated keys and mouse presses, stepping the world after each
 * change so the scene can respond. The colour helpers in the middle serve the caption test alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/scenes/scene_ids.h"
#include "app/scenes/workspace_scene.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/view/index_script.h"
#include "manipulators/view/key_script.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/receptors/blok_enter_script.h"
#include "sim/receptors/blok_exit_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"
#include "sim/start_registry.h"
#include "sim/target_cam_script.h"

using namespace host;

namespace {

// Joins the registry to a component, so that it can sit on the camera object and outlive a scene
// load with it. The blocks' test reads the registry's references through this type.
struct StartObject : Behaviour<StartObject>, sim::StartRegistry {};

// A persistent main camera carrying a start registry and the persistent cursor, as the start
// scene leaves them, then the workspace scene loaded.
struct WorkspaceFixture {
    // The world must stay the first member: the references below are initialised from it in
    // declaration order, camera object first, then the component added to it, then the cursor.
    World w;
    Object& camObj = w.createObject("Main Camera");
    StartObject& start = camObj.addComponent<StartObject>();
    Object& cursor = sim::buildTargetCursor(w);
    WorkspaceFixture() {
        camObj.setPosition(app::kWorkspaceViewPoint);
        camObj.addComponent<Camera>().mainCamera = true;
        // Both objects are marked before the load below. Without this the load would take them
        // away with the old scene, and the fixture's references to them would dangle.
        w.dontDestroyOnLoad(camObj);
        w.dontDestroyOnLoad(cursor);
        app::registerWorkspaceScene(w);
        w.loadScene(app::kWorkspaceScene);
        w.advance(0.02);  // builds the scene
        w.advance(0.02);  // start steps
    }
    void frame() { w.advance(0.02); }
    // Press and release each get a step of their own, so the scene sees the key down in one step
    // and up in the next. A test that needs a key held calls keyDown itself.
    void tap(const char* key) {
        Input::of(w).keyDown(key);
        frame();
        Input::of(w).keyUp(key);
        frame();
    }
    // A press of the left button on the object, through the main camera.
    void click(const Object& o) {
        // The press lands on the pixel where the object's position projects, so the object has to
        // be in view and nothing may cover it there.
        Vec3 p = Camera::main(w)->worldToScreenPoint(o.position());
        Input::of(w).mouseMove({p.x, p.y});
        Input::of(w).mouseButton(mouse::Left, true);
        frame();
        Input::of(w).mouseButton(mouse::Left, false);
        frame();
    }
};

// A null first child, or one without a TextMesh, counts as a mismatch, so the caller gets a failed
// expectation instead of a null access.
bool firstChildHasText(const Object& o, const std::string& text) {
    Object* c = o.child(0);
    auto* t = c ? c->getComponent<TextMesh>() : nullptr;
    return t && t->text == text;
}

}  // namespace

TEST(WorkspaceScene, EditorObjectHoldsTheTemplatesAndTheGlobalArea) {
    WorkspaceFixture f;
    EXPECT_EQ(f.w.currentScene(), app::kWorkspaceScene);
    Object* manager = f.w.find("Manager");
    ASSERT_NE(manager, nullptr);
    auto* ms = manager->getComponent<editor::ManagerScript>();
    auto* ma = manager->getComponent<editor::ManagerArea>();
    ASSERT_NE(ms, nullptr);
    ASSERT_NE(ma, nullptr);
    EXPECT_NE(manager->getComponent<editor::ManagerScripting>(), nullptr);

    // The global area is reached by three routes: both managers and the net registry. All must
    // name the same object, or an edit made through one would not show through the others.
    Object* global = ms->GlobalArea.get();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(ma->GlobalArea.get(), global);
    EXPECT_EQ(sim::findNetRegistry(f.w)->GlobalArea.get(), global);
    EXPECT_TRUE(global->getComponent<sim::AreaScript>()->Global);
    EXPECT_TRUE(ma->hitArea.empty());

    // A null reference gives false here, the same answer as a box. The box row below therefore
    // tests its reference first; otherwise a missing box template would pass as "not a ball".
    auto ball = [](const Ref<Object>& r) { return r && r->getComponent<sim::AreaScript>()->BallBool; };
    struct Templ {
        const char* what;
        Object* o;
        bool ok;
    } templates[] = {
        {"neuron", ms->prefabNeiron.get(), ms->prefabNeiron && ms->prefabNeiron->getComponent<sim::NeironScript>()},
        {"synapse", ms->prefabSinaps.get(), ms->prefabSinaps && ms->prefabSinaps->getComponent<sim::SinapsScript>()},
        {"box", ma->prefabAreaBox.get(), ma->prefabAreaBox && !ball(ma->prefabAreaBox)},
        {"ball", ma->prefabAreaBall.get(), ball(ma->prefabAreaBall)},
    };
    // The null checks in the table let it be built even when a template is missing; the loop then
    // fails on that entry and names it through the trace.
    for (const Templ& t : templates) {
        SCOPED_TRACE(t.what);
        ASSERT_NE(t.o, nullptr);
        EXPECT_TRUE(t.o->isTemplate());
        EXPECT_TRUE(t.ok);
    }
    // Neurons carry their own reference to the synapse template, so it has to match the one the
    // manager holds.
    EXPECT_EQ(ms->prefabNeiron->getComponent<sim::NeironScript>()->prefabSinaps.get(), ms->prefabSinaps.get());

    // The editor's own scene objects, hidden until the panels show them.
    struct Part {
        const char* what;
        Object* o;
    } parts[] = {{"neuron gizmo", ms->GizmaNeiron.get()}, {"selection marker", ms->SelP.get()},
                 {"area gizmo", ma->Gizma.get()}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.o, nullptr);
        EXPECT_FALSE(p.o->isTemplate());
        EXPECT_FALSE(p.o->activeSelf());
    }
    EXPECT_NE(ma->Gizma->getComponent<manipulators::AreaGizma>(), nullptr);

    // The persistent cursor now uses this scene's templates.
    auto* cursor = f.cursor.getComponent<sim::TargetCamScript>();
    // The cursor was built before the scene existed, so these references can only have been filled
    // in by the load.
    EXPECT_EQ(cursor->prefabNeiron.get(), ms->prefabNeiron.get());
    EXPECT_EQ(cursor->prefabSinaps.get(), ms->prefabSinaps.get());
    EXPECT_EQ(cursor->prefabAreaBox.get(), ma->prefabAreaBox.get());
}

TEST(WorkspaceScene, AnAreaShowsItsNoveltyLevelOnALabelThatFacesTheCamera) {
    WorkspaceFixture f;
    auto& ma = *f.w.find("Manager")->getComponent<editor::ManagerArea>();
    for (bool ball : {false, true}) {
        SCOPED_TRACE(ball);
        // The area is centred at height 5 and is 10 high, so its top is at 10. The label check
        // below asks for more than 9.9, which leaves a little room for rounding.
        Object& area = sim::makeArea(f.w, ball ? *ma.prefabAreaBall : *ma.prefabAreaBox, {30, 5, 0}, {10, 10, 10}, "A");
        Object* label = area.findChild("Index");
        ASSERT_NE(label, nullptr);
        auto* text = label->getComponent<TextMesh>();
        ASSERT_NE(text, nullptr);
        f.frame();
        EXPECT_EQ(text->text, "0");
        // (Each physics step works the level out again from the samples, so it is set here
        // between the step and the label's update.)
        area.getComponent<sim::AreaScript>()->LevelOriginality = 12.6f;
        auto* index = label->getComponent<manipulators::IndexScript>();
        ASSERT_NE(index, nullptr);
        // Called directly rather than through a frame, so no physics step comes between setting
        // the level and reading the text. The level 12.6 must show as 13, which tells rounding
        // from truncation.
        index->update();
        EXPECT_EQ(text->text, "13");
        EXPECT_GT(label->position().y, 5 + 4.9f);  // above the area
        // Its forward axis points at the camera.
        Vec3 toCam = Camera::main(f.w)->object().position() - label->position();
        // The vector to the camera is scaled to length one, so the dot product is the cosine of
        // the angle between the two. Above 0.999 means within about 2.6 degrees.
        EXPECT_GT(dot(label->forward(), toCam * (1 / magnitude(toCam))), 0.999f);
    }
}

TEST(WorkspaceScene, EyeHasAnEightByEightGridOfCellsOnF1F2F3) {
    WorkspaceFixture f;
    Object* eyeObj = f.w.find("Eye");
    ASSERT_NE(eyeObj, nullptr);
    auto* eye = eyeObj->getComponent<sim::EyeF1>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->Code1, "F1");
    EXPECT_EQ(eye->Code2, "F2");
    EXPECT_EQ(eye->Code3, "F3");
    EXPECT_EQ(f.w.find("Manager")->getComponent<editor::ManagerScript>()->EyeObject.get(), eyeObj);
    for (auto* caption : {&eye->TextF1, &eye->TextF2, &eye->TextF3}) {
        ASSERT_TRUE(*caption);
        EXPECT_NE((*caption)->getComponent<TextMesh>(), nullptr);
    }
    ASSERT_EQ(eye->EyeBox.size(), 64u);
    // Counts over the whole world, so an object outside the grid that carried the tag would fail
    // here too.
    EXPECT_EQ(f.w.countWithTag("Eye"), 64u);
    for (auto& cell : eye->EyeBox) {
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->parent(), eyeObj);
        EXPECT_TRUE(cell->compareTag("Eye"));
        EXPECT_NE(cell->getComponent<sim::LineNumEye>(), nullptr);
        EXPECT_NE(cell->getComponent<SpriteRenderer>(), nullptr);
        EXPECT_NE(cell->getComponent<LineRenderer>(), nullptr);
        EXPECT_NE(cell->getComponent<Collider>(), nullptr);
        EXPECT_TRUE(approxEqual(cell->localScale(), Vec3{40, 40, 1}));
    }
    // The run, repeat and edit keys reach the eye; edit mode re-tags the cells for the editor.
    f.tap("F3");
    // All 64 cells must have changed tag, not just some of them.
    EXPECT_EQ(f.w.countWithTag("EyeEdit"), 64u);
    f.tap("F3");
    f.tap("F2");
    EXPECT_TRUE(eye->RepetBool());
}

TEST(WorkspaceScene, FromAnySideTheEyesCellsAreDrawnOnItsBackdrop) {
    WorkspaceFixture f;
    Object& eyeObj = *f.w.find("Eye");
    auto& eye = *eyeObj.getComponent<sim::EyeF1>();
    auto& backdrop = *eyeObj.getComponent<SpriteRenderer>();
    Camera& cam = *Camera::main(f.w);
    Object& camObj = cam.object();
    const Vec3 at = eyeObj.position();
    const float distance = magnitude(camObj.position() - at);
    // Orbits around the eye: straight on, turned, nearly edge on, and from above.
    for (Vec3 turn : {Vec3{0, 0, 0}, Vec3{0, 40, 0}, Vec3{0, -70, 0}, Vec3{50, 25, 0}}) {
        SCOPED_TRACE(turn.y);
        const Quat q = eulerDegrees(turn);
        camObj.setRotation(q);
        // Moves the camera back from the eye along its own viewing axis, so it faces the eye at
        // the starting distance whatever the turn. With no turn the offset is (0, 0, -distance).
        camObj.setPosition(at - q * Vec3{0, 0, distance});
        int covered = 0;
        for (auto& cell : eye.EyeBox) {
            auto& sprite = *cell->getComponent<SpriteRenderer>();
            Vec3 c = cam.worldToScreenPoint(cell->position());
            // Every pixel of the cell's picture has the backdrop behind it.
            for (float dy = -12; dy <= 12; dy += 2)
                for (float dx = -12; dx <= 12; dx += 2) {
                    // Samples a square of 13 by 13 points, two pixels apart, around the projected
                    // centre of the cell.
                    Vec2 p{c.x + dx, c.y + dy};
                    // Points that miss the cell say nothing about the backdrop. The square may
                    // reach past the cell, above all when it is seen nearly edge on.
                    if (!spriteHitDistance(cam, sprite, p)) continue;
                    ++covered;
                    EXPECT_TRUE(spriteHitDistance(cam, backdrop, p)) << cell->name() << " at " << dx << ", " << dy;
                }
        }
        // Guards against a pass with nothing tested: if the cells were hidden or out of view,
        // every point would be skipped. The bound asks for more than 256 hits, an average above
        // four a cell.
        EXPECT_GT(covered, 64 * 4) << "the cells show";
    }
}

// WCAG relative luminance and contrast of colours over opaque ones.
double luminance(Color c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The lower colour must be opaque, as its alpha is ignored and the result is given alpha 1. White
// at alpha 0.5 over black gives 0.5 in each channel.
Color over(Color top, Color under) {
    auto mix = [&](float a, float b) { return a * top.a + b * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}
// The lighter colour goes on top of the fraction, so the order of the arguments does not matter.
// Equal colours give 1, and black with white gives 1.05 / 0.05 = 21.
double contrast(Color a, Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(WorkspaceScene, TheEyesCaptionsReadOnTheirPlatesLitOrNot) {
    WorkspaceFixture f;
    auto& eye = *f.w.find("Eye")->getComponent<sim::EyeF1>();
    // The background runs from blue at the top to white at the bottom.
    const Color backgrounds[] = {{0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}, {1, 1, 1, 1}};
    auto check = [&](const char* state) {
        for (auto* caption : {&eye.TextF1, &eye.TextF2, &eye.TextF3}) {
            const TextMesh& t = *(*caption)->getComponent<TextMesh>();
            for (Color bg : backgrounds) {
                // Two layers are blended in turn: the plate over the background, then the text
                // over that result. The text is compared with the blended plate, since that is
                // what surrounds it on screen.
                const Color plate = over(t.background, bg);
                EXPECT_GE(contrast(over(t.color, plate), plate), 4.5) << state << ": " << t.text << " over " << bg.r;
            }
        }
    };
    check("off");
    f.tap("F2");
    f.tap("F3");
    // Held, not tapped, so the key is still down when the captions are checked. The modes set by
    // F2 and F3 outlast the release, as the assertion below confirms.
    Input::of(f.w).keyDown("F1");
    f.frame();
    ASSERT_TRUE(eye.RepetBool() && eye.EditBool());
    check("lit");
}

TEST(WorkspaceScene, EntryBlockHasLettersAToZOnTheirOwnKeys) {
    WorkspaceFixture f;
    Object* block = f.w.find("BlokEnter");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->getComponent<sim::BlokEnterScript>(), nullptr);
    ASSERT_EQ(block->childCount(), 26u);
    for (std::size_t i = 0; i < 26; ++i) {
        Object& letter = *block->child(i);
        // The key follows from the child's place in the block: child 0 is "A" and child 25 is "Z".
        // The order of the children is therefore part of what is tested.
        const std::string key(1, static_cast<char>('A' + i));
        SCOPED_TRACE(key);
        EXPECT_EQ(letter.name(), key);
        EXPECT_TRUE(letter.compareTag("LetterOut"));
        EXPECT_NE(letter.getComponent<sim::OutScript>(), nullptr);
        ASSERT_NE(letter.getComponent<manipulators::KeyScript>(), nullptr);
        EXPECT_EQ(letter.getComponent<manipulators::KeyScript>()->Code, key);
        EXPECT_NE(letter.getComponent<Collider>(), nullptr);
        EXPECT_TRUE(firstChildHasText(letter, key));
    }
    // Holding Q lights Q alone.
    Input::of(f.w).keyDown("Q");
    f.frame();
    // Q is child 16, so that one must be lit and the other 25 dark.
    for (std::size_t i = 0; i < 26; ++i)
        EXPECT_EQ(block->child(i)->getComponent<sim::OutScript>()->EnableLetter(), i == 'Q' - 'A');
}

TEST(WorkspaceScene, ExitBlockHasTenMarkers) {
    WorkspaceFixture f;
    Object* block = f.w.find("BlokExit");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->getComponent<sim::BlokExitScript>(), nullptr);
    ASSERT_EQ(block->childCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        Object& marker = *block->child(i);
        SCOPED_TRACE(marker.name());
        EXPECT_TRUE(marker.compareTag("LetterOut"));
        EXPECT_NE(marker.getComponent<sim::LineNum>(), nullptr);
        EXPECT_NE(marker.getComponent<Collider>(), nullptr);
        // Captions count from 1 while children count from 0, so the last marker, child 9, reads
        // "10".
        EXPECT_TRUE(firstChildHasText(marker, std::to_string(i + 1)));
    }
    // Letters and markers share one tag: 26 + 10 = 36.
    EXPECT_EQ(f.w.countWithTag("LetterOut"), 36u);
}

TEST(WorkspaceScene, BlocksRegisterWithTheStartObject) {
    WorkspaceFixture f;
    // The registry sits on the persistent camera and is older than the scene, so the load has to
    // fill in these references.
    EXPECT_EQ(f.start.EntryOject.get(), f.w.find("BlokEnter"));
    EXPECT_EQ(f.start.OutputOject.get(), f.w.find("BlokExit"));
}

TEST(WorkspaceScene, EveryMemberIsInViewAndCellsTakeClicks) {
    WorkspaceFixture f;
    Camera& cam = *Camera::main(f.w);
    auto inView = [&](const Object& o) {
        Vec3 p = cam.worldToScreenPoint(o.position());
        // The depth test comes first because a point behind the camera can still project to
        // coordinates inside the screen. Points exactly on the border count as in view.
        return p.z > 0 && p.x >= 0 && p.x <= screen().width && p.y >= 0 && p.y <= screen().height;
    };
    for (const char* tag : {"Eye", "LetterOut"})
        for (Object* o : f.w.findAllWithTag(tag)) EXPECT_TRUE(inView(*o)) << o->name();
    EXPECT_TRUE(inView(f.cursor));

    auto* eye = f.w.find("Eye")->getComponent<sim::EyeF1>();
    // The first cell, the last and one between them. Each click must move the selection on from
    // the cell before.
    for (std::size_t i : {0u, 27u, 63u}) {
        Object& cell = *eye->EyeBox[i];
        f.click(cell);
        EXPECT_EQ(eye->SelectReceptor(), &cell) << cell.name();
        EXPECT_EQ(cell.getComponent<sim::LineNumEye>()->Force(), 1.0f);
    }
}

TEST(WorkspaceScene, LoadingAgainReplacesTheMembers) {
    WorkspaceFixture f;
    Object* oldManager = f.w.find("Manager");
    // As in the fixture, two steps follow: one builds the scene, the next runs the start steps.
    f.w.loadScene(app::kWorkspaceScene);
    f.frame();
    f.frame();
    ASSERT_NE(f.w.find("Manager"), nullptr);
    // The old pointer is only compared, not followed, since its object should be gone by now.
    EXPECT_NE(f.w.find("Manager"), oldManager);
    // Were the old members left behind, the counts would double to 128 and 72.
    EXPECT_EQ(f.w.countWithTag("Eye"), 64u);
    EXPECT_EQ(f.w.countWithTag("LetterOut"), 36u);
    // The cursor must be the same object as before the second load, and the next check wants it to
    // point at the new manager's template, not the one from the first load.
    EXPECT_EQ(f.w.find("Target"), &f.cursor);
    EXPECT_EQ(f.cursor.getComponent<sim::TargetCamScript>()->prefabNeiron.get(),
              f.w.find("Manager")->getComponent<editor::ManagerScript>()->prefabNeiron.get());
    EXPECT_EQ(f.start.EntryOject.get(), f.w.find("BlokEnter"));
}
