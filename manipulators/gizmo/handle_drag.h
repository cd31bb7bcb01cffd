#pragma once
// What every axis handle shares: the pointer ray of the main camera, the drag plane, the grab
// offset taken at the press, and reading or writing one axis of a vector.
#include <optional>

#include "host/core/world.h"
#include "host/render/render.h"

namespace manipulators {

// The ray from the main camera through the pointer, or nothing without a main camera.
std::optional<host::Ray> pointerRay(host::World& w);

// The point where the ray meets the plane through `point` with `normal`; nothing when the ray
// runs parallel to the plane or meets it at a distance of 0 or less.
std::optional<host::Vec3> intersectPlane(const host::Ray& ray, host::Vec3 point, host::Vec3 normal);

// The grab at the press: position0 = the handle's world position; position1 = position0 minus
// the point where the pointer ray (up to 1000 units, ordinary layers) hits, or minus the old
// content of position1 when it hits nothing.
void beginGrab(host::World& w, host::Vec3 handlePosition, host::Vec3& position0, host::Vec3& position1);

inline float axisOf(host::Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline void setAxis(host::Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// The drag plane's normal for an axis: forward for X and Y, up for Z.
inline host::Vec3 dragPlaneNormal(int axis) { return axis == 2 ? host::Vec3{0, 1, 0} : host::Vec3{0, 0, 1}; }

// The position a drag step gives: the axis taken from the plane point plus the grab offset,
// the two other components from position0.
inline host::Vec3 dragTarget(int axis, host::Vec3 planePoint, host::Vec3 position0, host::Vec3 position1) {
    host::Vec3 p = position0;
    setAxis(p, axis, axisOf(planePoint, axis) + axisOf(position1, axis));
    return p;
}

}  // namespace manipulators
