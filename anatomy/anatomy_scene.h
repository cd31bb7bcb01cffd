#pragma once
// The anatomy browser's scene: the menu of body systems, one panel per system with its part
// list, labelled diagram and text panel, the search field, the info panels, the back and
// info buttons, the first-run tutorial and the advert controller, all on one retained-UI
// canvas of 1280 x 720 units.
#include "anatomy/body_systems.h"
#include "host/core/world.h"

namespace anatomy {

// Builds the scene into `w`; call it as a scene builder (w.registerScene), so the creation
// hooks run once everything is wired.
void buildAnatomyScene(host::World& w);

}  // namespace anatomy
