/*
 * A press on a handle records the grab, each later frame with the button held projects the pointer
 * ray onto a plane and moves the handle along its one axis, and the release ends the drag. The
 * _ActionMouve flag links these steps, and while it is set the hover events leave the colour
 * alone. The gizmo itself is not moved or resized here; it is only sent the new distance.
 */
#include "manipulators/gizmo/box_gizma.h"

#include <cmath>

#include "host/input/input.h"
#include "manipulators/gizmo/handle_drag.h"

namespace manipulators {

template <class Self, int Axis>
void BoxGizma<Self, Axis>::paint(host::Color32 c) {
    if (auto* mr = this->object().template getComponent<host::MeshRenderer>()) mr->material.color = c.toColor();
}

template <class Self, int Axis>
void BoxGizma<Self, Axis>::ActionMouve(bool value) {
    _ActionMouve = value;
    if (value) beginGrab(this->world(), this->object().position(), position0, position1);
}

template <class Self, int Axis>
void BoxGizma<Self, Axis>::onMouseEnter() {
    if (!_ActionMouve) paint(handle_colors::SizeHover);
}

template <class Self, int Axis>
void BoxGizma<Self, Axis>::onMouseExit() {
    if (!_ActionMouve) paint(handle_colors::SizeIdle);
}

template <class Self, int Axis>
void BoxGizma<Self, Axis>::onMouseDown() {
    if (host::Input::of(this->world()).getMouseButtonDown(host::mouse::Left)) ActionMouve(true);
}

template <class Self, int Axis>
void BoxGizma<Self, Axis>::update() {
    host::World& w = this->world();
    host::Object& self = this->object();
    // The button is polled, so a release anywhere, also off the handle, ends the drag.
    if (!host::Input::of(w).getMouseButton(host::mouse::Left)) {
        if (!_ActionMouve) return;
        ActionMouve(false);
        paint(handle_colors::SizeIdle);
        return;
    }
    if (!_ActionMouve) return;
    auto ray = pointerRay(w);
    if (!ray) return;
    // The plane goes through the handle's current position, and its normal is perpendicular to the
    // axis, so moving the handle does not shift the plane during a drag. A frame without a ray or
    // a hit is skipped and the drag goes on.
    auto p = intersectPlane(*ray, self.position(), dragPlaneNormal(Axis));
    if (!p) return;
    host::Vec3 next = dragTarget(Axis, *p, position0, position1);
    host::Object* gizmo = self.parent();
    if (gizmo) {
        // With the gizmo at x = 5, a plus handle pulled to 12 is put at 15, and a minus handle
        // pulled to 2 is put at -5.
        float c = axisOf(gizmo->position(), Axis);
        float v = axisOf(next, Axis);
        if (Plus && v < c + 10) setAxis(next, Axis, c + 10);
        if (!Plus && v > c - 10) setAxis(next, Axis, c - 10);
    }
    self.setPosition(next);
    // Read back after the move, so the message carries the limited position; fabs makes both sides
    // report a positive distance, in the gizmo's local units.
    if (gizmo) host::send(*gizmo, kMessage, std::fabs(axisOf(self.localPosition(), Axis)));
}

// The member bodies live in this file, so another axis class needs a line here as well as its
// extern twin in the header, or it will not link.
template class BoxGizma<BoxGizmaX, 0>;
template class BoxGizma<BoxGizmaY, 1>;
template class BoxGizma<BoxGizmaZ, 2>;

bool sizeHandleDragged(const host::Object& handle) {
    if (auto* h = handle.getComponent<BoxGizmaX>()) return h->ActionMouve();
    if (auto* h = handle.getComponent<BoxGizmaY>()) return h->ActionMouve();
    if (auto* h = handle.getComponent<BoxGizmaZ>()) return h->ActionMouve();
    return false;
}

}  // namespace manipulators
