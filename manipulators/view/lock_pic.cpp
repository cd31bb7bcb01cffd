/*
 * Re-aims the object from both current positions at each update, so either may move.
 */
#include "manipulators/view/lock_pic.h"

#include "host/render/render.h"

namespace manipulators {

void LockPic::update() {
    host::Camera* cam = host::Camera::main(world());
    if (!cam) return;
    host::Vec3 to = cam->object().position() - object().position();
    // A near-zero vector has no direction to look along.
    if (sqrMagnitude(to) < 1e-12f) return;
    object().setRotation(host::lookRotation(to, {0, 1, 0}));
}

}  // namespace manipulators
