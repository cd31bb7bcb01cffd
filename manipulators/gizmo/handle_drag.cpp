/*
 * Turns the pointer into positions for the handles. A drag calls beginGrab once, at the press,
 * then pointerRay and intersectPlane in each step.
 */
#include "manipulators/gizmo/handle_drag.h"

#include <cmath>

#include "host/input/input.h"
#include "host/physics/collider.h"

namespace manipulators {

std::optional<host::Ray> pointerRay(host::World& w) {
    host::Camera* cam = host::Camera::main(w);
    if (!cam) return std::nullopt;
    return cam->screenPointToRay(host::Input::of(w).mousePosition());
}

std::optional<host::Vec3> intersectPlane(const host::Ray& ray, host::Vec3 point, host::Vec3 normal) {
    float along = host::dot(ray.direction, normal);
    // A nearly parallel ray would make the division below give a huge or infinite distance.
    if (std::fabs(along) < 1e-7f) return std::nullopt;
    float enter = host::dot(point - ray.origin, normal) / along;
    // Written as a negation so that NaN is rejected too.
    if (!(enter > 0)) return std::nullopt;
    return ray.origin + ray.direction * enter;
}

void beginGrab(host::World& w, host::Vec3 handlePosition, host::Vec3& position0, host::Vec3& position1) {
    position0 = handlePosition;
    if (auto ray = pointerRay(w))
        if (auto hit = host::PhysicsWorld::of(w).raycast(ray->origin, ray->direction, 1000))
            position1 = hit->point;
    // Until here position1 holds the hit point; now it becomes the offset.
    position1 = position0 - position1;
}

}  // namespace manipulators
