/*
 * Keeps the preview shape and its handles in step: a size change moves handles to plus and minus
 * the value, rescales the shape of the current mode and stores the number. A held handle is left
 * to the drag.
 */
#include "manipulators/gizmo/area_gizma.h"

#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/handle_drag.h"

namespace manipulators {

namespace {
// Moves a handle to `v` on its axis, unless the user holds it.
void place(const host::Ref<host::Object>& handle, int axis, float v) {
    host::Object* h = handle.get();
    if (!h || sizeHandleDragged(*h)) return;
    host::Vec3 p;
    setAxis(p, axis, v);
    h->setLocalPosition(p);
}
}  // namespace

void AreaGizma::axis(int a, float v) {
    const host::Ref<host::Object>* pair[3][2] = {{&BoxPX, &BoxMX}, {&BoxPY, &BoxMY}, {&BoxPZ, &BoxMZ}};
    place(*pair[a][0], a, v);
    place(*pair[a][1], a, -v);
    // Returns before S, H or L is written, so sizing the ball leaves the box's sizes alone.
    if (ball) {
        ActionBall(v);
        return;
    }
    if (host::Object* box = ChildBox.get()) {
        host::Vec3 s = box->localScale();
        // The cube is 1 wide at unit scale, so a half-extent of 10 needs scale 20.
        setAxis(s, a, 2 * v);
        box->setLocalScale(s);
    }
    (a == 0 ? S : a == 1 ? H : L) = v;
}

void AreaGizma::ActionX(float X) { axis(0, X); }
void AreaGizma::ActionY(float Y) { axis(1, Y); }
void AreaGizma::ActionZ(float Z) { axis(2, Z); }

void AreaGizma::ActionBall(float R) {
    place(BoxPX, 0, R);
    place(BoxMX, 0, -R);
    place(BoxPY, 1, R);
    place(BoxMY, 1, -R);
    place(BoxPZ, 2, R);
    place(BoxMZ, 2, -R);
    if (host::Object* b = ChildBall.get()) b->setLocalScale({2 * R, 2 * R, 2 * R});
    Radiys = R;
}

void AreaGizma::BallOnOff(bool B) {
    // Set first because axis() branches on it: were it still true, ActionX(S) would overwrite
    // Radiys.
    ball = B;
    if (host::Object* b = ChildBall.get()) b->setActive(B);
    if (host::Object* b = ChildBox.get()) b->setActive(!B);
    if (B) {
        ActionBall(Radiys);
    } else {
        ActionX(S);
        ActionY(H);
        ActionZ(L);
    }
}

}  // namespace manipulators
