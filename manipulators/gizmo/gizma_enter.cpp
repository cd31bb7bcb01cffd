/*
 * Dragging an arrow moves its parent, and the arrow is carried along as a child. A press stores
 * the grab, update turns the pointer's place into a target on the axis for the parent, and the
 * release puts both lines back to idle. Hovering colours the arrow's own line alone, while a drag
 * colours the partner too.
 */
#include "manipulators/gizmo/gizma_enter.h"

#include "host/input/input.h"
#include "manipulators/gizmo/handle_drag.h"

namespace manipulators {

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::paint(host::Object* o, std::uint8_t startAlpha, std::uint8_t endAlpha) {
    // A partner that is not set, or an object without a line, is skipped, so callers need no
    // checks.
    if (!o) return;
    auto* line = o->getComponent<host::LineRenderer>();
    if (!line) return;
    host::Color32 c = kColor;
    c.a = startAlpha;
    line->startColor = c.toColor();
    c.a = endAlpha;
    line->endColor = c.toColor();
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::paintIdle(bool withPartner) {
    // Idle lines fade from alpha 100 at the start to 30 at the end; highlighted ones are 255
    // throughout.
    paint(&this->object(), 100, 30);
    if (withPartner) paint(partnerObject(), 100, 30);
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::ActionMouve(bool value) {
    _ActionMouve = value;
    if (value) {
        beginGrab(this->world(), this->object().position(), position0, position1);
        paint(&this->object(), 255, 255);
        paint(partnerObject(), 255, 255);
    } else {
        paintIdle(true);
    }
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::onMouseEnter() {
    if (!_ActionMouve) paint(&this->object(), 255, 255);
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::onMouseExit() {
    if (!_ActionMouve) paintIdle(false);
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::onMouseDown() {
    if (host::Input::of(this->world()).getMouseButtonDown(host::mouse::Left)) ActionMouve(true);
}

template <class Self, int Axis>
void GizmaEnter<Self, Axis>::update() {
    host::World& w = this->world();
    if (!host::Input::of(w).getMouseButton(host::mouse::Left)) {
        // Without the test of the flag, each frame with the button up would repaint the idle
        // colours and wipe out the hover highlight.
        if (_ActionMouve) ActionMouve(false);
        return;
    }
    if (!_ActionMouve) return;
    auto ray = pointerRay(w);
    if (!ray) return;
    auto p = intersectPlane(*ray, this->object().position(), dragPlaneNormal(Axis));
    if (!p) return;
    // The target is computed from the arrow's position but given to the parent, so the arrow has
    // to sit at the parent's origin. Pressed at x = 7 with the arrow at 4, the offset is -3; a
    // plane point at 9 then puts the parent at 6.
    if (host::Object* target = this->object().parent()) target->setPosition(dragTarget(Axis, *p, position0, position1));
}

template class GizmaEnter<GizmaEnterX, 0>;
template class GizmaEnter<GizmaEnterY, 1>;
template class GizmaEnter<GizmaEnterZ, 2>;

}  // namespace manipulators
