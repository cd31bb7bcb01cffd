#pragma once
// The editor's own objects in the workspace scene.
#include "host/core/world.h"

namespace editor {

// Adds to a workspace whose "Manager" already carries ManagerScript and ManagerArea: the
// neuron gizmo "GizmaNeiron" with move arrows, the area gizmo "AreaGizma" with its size
// handles, the selection marker "SelP" (all three hidden until the panels show them), and move
// arrows on the target cursor "Target", drawn 6 units behind its centre (along +z, away from
// the workspace camera) so that their colliders stay out of the free-space tests inside the
// cursor's box and never hide the neurons placed at the cursor from picking. A persistent cursor
// keeps its arrows across reloads; they are added once. Adds the undo history's ToolWatch and
// the editor's keys (EditorShortcuts) to "Manager". Sets ManagerScript's GizmaNeiron and
// SelP, ManagerArea's Gizma, and ManagerScript's EyeObject to "Eye" when it is unset. Without
// "Manager" nothing is made.
void addEditorObjects(host::World& w);

}  // namespace editor
