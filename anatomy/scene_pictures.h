#pragma once
// The anatomy browser's small pictures: each system's colour and icon, and the tutorial's
// pages, as vector shapes in a box of the given size.
#include <vector>

#include "host/ui/elements.h"

namespace anatomy::scene {

// The colour of body system `system` (menu order).
host::Color systemColor(int system);
// The icon of body system `system` in a square of side `s`.
std::vector<host::ui::Shape> systemIcon(int system, float s);

// Tutorial pictures, in a box of w x h.
std::vector<host::ui::Shape> welcomePicture(float w, float h);  // the skeleton
std::vector<host::ui::Shape> menuPicture(float w, float h);     // the menu, a system chosen
std::vector<host::ui::Shape> partsPicture(float w, float h);    // list, diagram and entry
std::vector<host::ui::Shape> backPicture(float w, float h);     // the back and info buttons

}  // namespace anatomy::scene
