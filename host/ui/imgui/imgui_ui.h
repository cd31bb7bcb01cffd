#pragma once
// Draws the retained UI through Dear ImGui, onto the background draw list of the current
// ImGui frame, so ImGui windows stay above it and it never takes ImGui's mouse.
#include <vector>

#include "host/core/world.h"
#include "host/ui/rich_text.h"

namespace host::ui {

// Makes every canvas of `w` draw itself in the world's GUI pass (an ImGui frame must be open
// then, as the window loop's is).
void installImGuiDrawing(World& w);
// Draws every canvas of `w` now.
void drawWithImGui(World& w);

// A visible text or button label as drawWithImGui sets it now: the box it is set in (window
// pixels from the top-left) and its lines, at the sizes the window's fonts give.
struct DrawnText {
    Object* object = nullptr;
    Rect box;
    TextLayout layout;
};
std::vector<DrawnText> drawnTexts(World& w);

}  // namespace host::ui
