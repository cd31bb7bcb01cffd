#pragma once
// Draws the retained UI through Dear ImGui, onto the background draw list of the current
// ImGui frame, so ImGui windows stay above it and it never takes ImGui's mouse.
#include "host/core/world.h"

namespace host::ui {

// Makes every canvas of `w` draw itself in the world's GUI pass (an ImGui frame must be open
// then, as the window loop's is).
void installImGuiDrawing(World& w);
// Draws every canvas of `w` now.
void drawWithImGui(World& w);

}  // namespace host::ui
