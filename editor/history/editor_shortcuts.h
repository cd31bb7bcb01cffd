#pragma once
// The editor's keys, a component on "Manager": Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo,
// Delete deletes the selected neuron, Escape ends the current mode. Keys typed into a text
// field never get here (the input layer keeps them from the scene).
#include "host/core/world.h"

namespace editor {

class EditorShortcuts final : public host::Behaviour<EditorShortcuts> {
public:
    void update();
};

}  // namespace editor
