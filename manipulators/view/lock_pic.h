#pragma once
// Keeps a picture or label turned towards the main camera.
#include "host/core/world.h"

namespace manipulators {

class LockPic final : public host::Behaviour<LockPic> {
public:
    // Forward axis at the main camera's position, world up as up; nothing without a main
    // camera or when standing at the camera's own position.
    void update();
};

}  // namespace manipulators
