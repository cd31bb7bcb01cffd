#pragma once
// Scene objects of the manipulators: move arrows mounted on an object, and the area gizmo
// with its six size handles and two display shapes.
#include <string>

#include "host/core/world.h"

namespace manipulators {

// Draws its object's line between two offsets (world units) from the object's position, and
// keeps the object at world scale 1 under a scaled parent, so an arrow on the target cursor
// keeps its size and its collider its reach whatever the cursor's scale.
class ArrowLine final : public host::Behaviour<ArrowLine> {
public:
    host::Vec3 from;
    host::Vec3 to;

    void start() override { update(); }
    void update();
};

// Three move arrows (GizmaEnterX red, Y green, Z blue) as children of `parent`, each object at
// the parent's origin (so a drag moves the parent without a jump), drawn and grabbed from
// `offset` (world units from the origin) along +x, +y and +z over `length`. Each arrow carries a
// shaft line and a collider; its partner (X2, Y2, Z2) is the head. An offset keeps the arrows'
// colliders clear of the free-space tests inside the parent's volume.
void addMoveArrows(host::World& w, host::Object& parent, host::Vec3 offset = {}, float length = 8);

// The area gizmo object: AreaGizma with the size handles "BoxPX" ... "BoxMZ" (a yellow cube
// with a box collider each, at 10 units on its axis) and the shapes "ChildBox" (a wire cube,
// scale 20) and "ChildBall" (a sphere, scale 20, hidden). The gizmo starts hidden.
host::Object& buildAreaGizmo(host::World& w, const std::string& name = "AreaGizma");

}  // namespace manipulators
