#pragma once
// The anatomy browser's scene: the menu of body systems, one panel per system with its part
// buttons and text panel, the info panels, the back and info buttons, the first-run tutorial
// and the advert controller, all on one retained-UI canvas of 1280 x 720 units.
#include "host/core/world.h"

namespace app {

// Builds the scene into `w`; call it as a scene builder (w.registerScene), so the creation
// hooks run once everything is wired.
void buildAnatomyScene(host::World& w);

// The body systems in menu order: index i is the argument of the menu's OnClick.
struct AnatomySystem {
    const char* button;  // the menu button's label
    const char* title;   // the panel's title
    const char* screen;  // the organ screen component's name
};
const AnatomySystem* anatomySystems();  // kAnatomySystemCount entries
constexpr int kAnatomySystemCount = 6;

}  // namespace app
