// The workspace scene. Sections: templates and the editor object · the eye · the entry
// block · the exit block.
#include "app/scenes/workspace_scene.h"

#include <string>

#include "app/scenes/scene_ids.h"
#include "editor/editor_scene.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/physics/collider.h"
#include "host/render/render.h"
#include "manipulators/view/index_script.h"
#include "manipulators/view/key_script.h"
#include "manipulators/view/lock_pic.h"
#include "sim/area_templates.h"
#include "sim/receptors/blok_enter_script.h"
#include "sim/receptors/blok_exit_script.h"
#include "sim/receptors/eye_f1.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/target_cam_script.h"
#include "sim/templates.h"

namespace app {

namespace {

constexpr host::Color kLineRest{1, 1, 1, 38.0f / 255.0f};
// Captions 1.3 x 1.3 = 1.7 units high: about 11 pixels from the start view of a 1280 x 720
// window, so they read there and shrink and grow with the scene as the camera zooms.
constexpr float kCaptionSize = 1.3f;

// A bindable member's look: sprite, line (drawn from the member at its start step) and a
// collider so the pointer and the editor can pick it.
void addMemberParts(host::Object& o, float spriteSize, host::Color sprite, host::Vec3 colliderSize) {
    auto& s = o.addComponent<host::SpriteRenderer>();
    s.size = spriteSize;
    s.color = sprite;
    auto& line = o.addComponent<host::LineRenderer>();
    line.startColor = line.endColor = kLineRest;
    line.startWidth = line.endWidth = 0.2f;
    o.addComponent<host::BoxCollider>().size = colliderSize;
}

// The first child with a 3D text, which the editor recolours when it selects the member.
void addCaption(host::World& w, host::Object& parent, const std::string& text, host::Vec3 offset) {
    host::Object& t = w.createObject("Text", &parent);
    t.setLocalPosition(offset);
    auto& mesh = t.addComponent<host::TextMesh>();
    mesh.text = text;
    mesh.characterSize = kCaptionSize;
    mesh.anchor = host::TextAnchor::MiddleCenter;
}

// The eye's key captions stand on the gradient, from deep blue to white: on a dark plate of
// their own they read against either, lit or not.
constexpr host::Color32 kCaptionPlate{16, 16, 20, 210};

host::Object& makeKeyCaption(host::World& w, const std::string& name, const std::string& text, host::Vec3 pos) {
    host::Object& o = w.createObject(name);
    o.setPosition(pos);
    auto& mesh = o.addComponent<host::TextMesh>();
    mesh.text = text;
    mesh.characterSize = kCaptionSize;
    mesh.color = sim::EyeF1::kCaptionOff.toColor();
    mesh.background = kCaptionPlate.toColor();
    return o;
}

// An area's novelty level, written above the middle of its upper front edge (towards the
// start view's camera), an eighth of its height (it scales with the area), turned towards the
// camera.
void addNoveltyLabel(host::World& w, host::Object& areaTemplate) {
    host::Object& t = w.createObject("Index", &areaTemplate);
    t.setLocalPosition({0, 0.51f, -0.5f});
    auto& mesh = t.addComponent<host::TextMesh>();
    mesh.text = "0";
    mesh.characterSize = 1.0f / (8 * 1.3f);
    mesh.anchor = host::TextAnchor::LowerCenter;
    mesh.color = host::Color32{255, 255, 255, 220}.toColor();
    t.addComponent<manipulators::IndexScript>();
    t.addComponent<manipulators::LockPic>();
}

// ---- the eye

// Far enough right that the neuron panel (x 5 to 185 px at the start view) leaves it clear.
constexpr float kEyeX = -56;
constexpr float kLettersX = -32;
constexpr int kEyeSide = 8;
// The cells' local scale is 40 (45 while selected); the eye's scale brings that to 2.4 units.
constexpr float kEyeScale = 0.06f;
constexpr float kCellPitch = 50;  // local units: 3 world units between cell centres

host::Object& buildEye(host::World& w) {
    host::Object& eyeObj = w.createObject("Eye");
    eyeObj.setPosition({kEyeX, 0, 0});
    eyeObj.setLocalScale({kEyeScale, kEyeScale, 1});
    // The backdrop the run key lights. It and the cells lie in the eye's plane, so that from
    // any side the cells stay on it.
    auto& backdrop = eyeObj.addComponent<host::SpriteRenderer>();
    backdrop.size = kEyeSide * kCellPitch + 20;
    backdrop.color = sim::EyeF1::kDim.toColor();
    backdrop.facesCamera = false;
    auto& eye = eyeObj.addComponent<sim::EyeF1>();
    eye.Code1 = "F1";
    eye.Code2 = "F2";
    eye.Code3 = "F3";
    const float half = (kEyeSide - 1) * 0.5f;
    for (int row = 0; row < kEyeSide; ++row)
        for (int col = 0; col < kEyeSide; ++col) {
            const int i = row * kEyeSide + col;
            host::Object& cell = w.createObject("Cell" + std::to_string(i), &eyeObj);
            cell.setTag("Eye");
            // Slightly in front of the backdrop, towards the camera.
            cell.setLocalPosition({(col - half) * kCellPitch, (half - row) * kCellPitch, -0.5f});
            cell.setLocalScale({40, 40, 1});
            addMemberParts(cell, 1, {1, 1, 1, 0.15f}, {1, 1, 0.2f});
            cell.getComponent<host::SpriteRenderer>()->facesCamera = false;
            cell.addComponent<sim::LineNumEye>();
            eye.EyeBox.push_back(cell.ref());
        }
    const float below = -(half * kCellPitch + 60) * kEyeScale;
    eye.TextF1 = makeKeyCaption(w, "TextF1", "F1 run", {kEyeX - 10, below, 0}).ref();
    eye.TextF2 = makeKeyCaption(w, "TextF2", "F2 repeat", {kEyeX, below, 0}).ref();
    eye.TextF3 = makeKeyCaption(w, "TextF3", "F3 edit", {kEyeX + 10, below, 0}).ref();
    return eyeObj;
}

// ---- the entry block

constexpr float kLetterPitch = 2.5f;

void buildEntryBlock(host::World& w) {
    host::Object& block = w.createObject("BlokEnter");
    block.setPosition({kLettersX, 0, 0});
    block.addComponent<sim::BlokEnterScript>();
    for (int i = 0; i < 26; ++i) {
        const std::string key(1, static_cast<char>('A' + i));
        host::Object& letter = w.createObject(key, &block);
        letter.setTag("LetterOut");
        letter.setLocalPosition({0, (12.5f - i) * kLetterPitch, 0});
        addMemberParts(letter, 2, {1, 1, 1, 0.4f}, {2, 2, 0.5f});
        letter.addComponent<sim::OutScript>();
        letter.addComponent<manipulators::KeyScript>().Code = key;
        addCaption(w, letter, key, {-2, 0, 0});
    }
}

// ---- the exit block

constexpr int kMarkers = 10;
constexpr float kMarkerPitch = 5;

void buildExitBlock(host::World& w) {
    host::Object& block = w.createObject("BlokExit");
    block.setPosition({45, 0, 0});
    block.addComponent<sim::BlokExitScript>();
    for (int i = 0; i < kMarkers; ++i) {
        const std::string number = std::to_string(i + 1);
        host::Object& marker = w.createObject("Out" + number, &block);
        marker.setTag("LetterOut");
        marker.setLocalPosition({0, ((kMarkers - 1) * 0.5f - i) * kMarkerPitch, 0});
        addMemberParts(marker, 3, {1, 1, 1, 0.5f}, {3, 3, 0.5f});
        marker.addComponent<sim::LineNum>();
        addCaption(w, marker, number, {3.2f, 0, 0});  // clear of the marker, "10" too
    }
}

}  // namespace

void buildWorkspaceScene(host::World& w) {
    // ---- templates, the global area and the editor object
    host::Object& synapse = sim::makeSynapseTemplate(w);
    host::Object& neuron = sim::makeNeuronTemplate(w, &synapse);
    host::Object& box = sim::makeBoxAreaTemplate(w);
    host::Object& ball = sim::makeBallAreaTemplate(w);
    host::Object& global = sim::makeGlobalArea(w);
    addNoveltyLabel(w, box);
    addNoveltyLabel(w, ball);

    host::Object& manager = w.createObject("Manager");
    auto& ms = manager.addComponent<editor::ManagerScript>();
    ms.prefabNeiron = neuron.ref();
    ms.prefabSinaps = synapse.ref();
    ms.GlobalArea = global.ref();
    auto& ma = manager.addComponent<editor::ManagerArea>();
    ma.prefabAreaBox = box.ref();
    ma.prefabAreaBall = ball.ref();
    ma.GlobalArea = global.ref();
    manager.addComponent<editor::ManagerScripting>();

    // The cursor outlives this scene; point it at this scene's templates.
    sim::bindTargetCursor(w, box.ref(), neuron.ref(), synapse.ref());

    ms.EyeObject = buildEye(w).ref();
    buildEntryBlock(w);
    buildExitBlock(w);

    // The neuron gizmo, the area gizmo and the selection marker (and the cursor's arrows).
    editor::addEditorObjects(w);
}

void registerWorkspaceScene(host::World& w) { w.registerScene(kWorkspaceScene, buildWorkspaceScene); }

}  // namespace app
