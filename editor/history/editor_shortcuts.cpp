#include "editor/history/editor_shortcuts.h"

#include "editor/history/history.h"
#include "editor/history/tool_watch.h"
#include "editor/manager_script.h"
#include "host/input/input.h"

namespace editor {

void EditorShortcuts::update() {
    const host::Input& in = host::Input::of(world());
    const bool ctrl = in.ctrlHeld();
    const bool undo = ctrl && !in.shiftHeld() && in.getKeyDown("Z");
    const bool redo = ctrl && ((in.shiftHeld() && in.getKeyDown("Z")) || in.getKeyDown("Y"));
    if (undo || redo) {
        // A drag that ended or a layer made this frame is a step before it is undone.
        if (auto* watch = object().getComponent<ToolWatch>()) watch->watch();
        History& h = world().service<History>();
        if (undo) h.undo();
        else h.redo();
        return;
    }
    auto* ms = object().getComponent<ManagerScript>();
    if (!ms || in.shortcutModifier()) return;
    if (in.getKeyDown("Delete") && ms->Selektor()) ms->DeleteNeiron();
    if (in.getKeyDown("Escape")) ms->endMode();
}

}  // namespace editor
