/*
 * Creates the helper objects of the workspace and stores references to them in the manager
 * components, so "Manager" has to be in the world before the one public function runs. Two local
 * builders make the neuron gizmo and the marker; the area gizmo comes from the manipulators.
 * Components and cursor arrows that may already be there are looked for first.
 */
#include "editor/editor_scene.h"

#include "editor/history/editor_shortcuts.h"
#include "editor/history/tool_watch.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "host/render/render.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "manipulators/gizmo/gizmo_objects.h"

namespace editor {

namespace {

host::Object& buildNeuronGizmo(host::World& w) {
    host::Object& g = w.createObject("GizmaNeiron");
    auto& sprite = g.addComponent<host::SpriteRenderer>();
    sprite.color = {1, 1, 1, 0.5f};
    sprite.size = 1.5f;
    manipulators::addMoveArrows(w, g, {}, 6);
    g.setActive(false);
    return g;
}

host::Object& buildSelectionMarker(host::World& w) {
    host::Object& m = w.createObject("SelP");
    auto& mesh = m.addComponent<host::MeshRenderer>();
    mesh.mesh = host::Mesh::box();
    mesh.wireframe = true;
    mesh.material.color = {1, 0.5f, 0, 0.9f};
    m.setLocalScale({2, 2, 2});
    m.setActive(false);
    return m;
}

}  // namespace

void addEditorObjects(host::World& w) {
    host::Object* manager = w.find("Manager");
    if (!manager) return;
    if (auto* ms = manager->getComponent<ManagerScript>()) {
        ms->GizmaNeiron = buildNeuronGizmo(w);
        ms->SelP = buildSelectionMarker(w);
        // A reference set earlier wins; the lookup by name only fills a gap.
        if (!ms->EyeObject)
            if (host::Object* eye = w.find("Eye")) ms->EyeObject = *eye;
    }
    if (auto* ma = manager->getComponent<ManagerArea>()) ma->Gizma = manipulators::buildAreaGizmo(w);
    if (!manager->getComponent<ToolWatch>()) manager->addComponent<ToolWatch>();
    if (!manager->getComponent<EditorShortcuts>()) manager->addComponent<EditorShortcuts>();
    // One GizmaEnterX among the children stands for the whole set of arrows.
    if (host::Object* target = w.find("Target"))
        if (!target->getComponentInChildren<manipulators::GizmaEnterX>())
            manipulators::addMoveArrows(w, *target, {0, 0, 6}, 8);
}

}  // namespace editor
