/*
 * Builds the objects a user drags to move something or to size an area, and keeps the arrow lines
 * in place. addMoveArrows hangs three arrows on a parent, each a shaft with a collider and a child
 * object for the head stroke; ArrowLine redraws both at their current position. buildAreaGizmo
 * makes a root with six size handles and two wireframe shapes, wires them into AreaGizma and
 * returns it inactive, so the caller has to activate it.
 */
#include "manipulators/gizmo/gizmo_objects.h"

#include "host/physics/collider.h"
#include "host/render/render.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "manipulators/gizmo/handle_drag.h"

namespace manipulators {

void ArrowLine::update() {
    host::Object& o = object();
    if (host::Object* p = o.parent()) {
        host::Vec3 ps = p->lossyScale();
        // The inverse of the parent's scale keeps the arrow and its collider at their own size:
        // under a parent scaled by 4 the local scale becomes 0.25. A zero scale has no inverse and
        // gives 1.
        auto inv = [](float s) { return s == 0 ? 1.0f : 1.0f / s; };
        host::Vec3 want{inv(ps.x), inv(ps.y), inv(ps.z)};
        if (!host::approxEqual(o.localScale(), want)) o.setLocalScale(want);
    }
    if (auto* line = o.getComponent<host::LineRenderer>()) {
        host::Vec3 at = o.position();
        // The end points are added to the world position without any rotation, so the line keeps
        // to the world axes when the parent turns.
        line->setPosition(0, at + from);
        line->setPosition(1, at + to);
    }
}

namespace {

host::LineRenderer& addLine(host::Object& o, host::Vec3 from, host::Vec3 to, float width) {
    auto& line = o.addComponent<host::LineRenderer>();
    line.startWidth = line.endWidth = width;
    auto& shape = o.addComponent<ArrowLine>();
    shape.from = from;
    shape.to = to;
    // Sets the scale and both end points at once, so the line is right before the first sweep
    // reaches it.
    shape.update();
    return line;
}

template <class Arrow>
void addArrow(host::World& w, host::Object& parent, int axis, const char* name, host::Vec3 offset, float length,
              host::Ref<host::Object> Arrow::*partnerField) {
    host::Vec3 dir;
    setAxis(dir, axis, 1.0f);
    // The head stroke needs a direction across the arrow; Y would run along the Y arrow itself, so
    // that one uses X.
    host::Vec3 side = axis == 1 ? host::Vec3{1, 0, 0} : host::Vec3{0, 1, 0};
    host::Vec3 tip = offset + dir * length;

    host::Object& arrow = w.createObject(std::string(name), &parent);
    arrow.setLocalPosition({});
    arrow.setLayer(host::layers::Handles);
    addLine(arrow, offset, tip, 0.3f);
    auto& box = arrow.addComponent<host::BoxCollider>();
    // The collider covers the shaft: with no offset and length 10 on X, its centre is (5, 0, 0)
    // and its size (10, 1, 1).
    box.center = offset + dir * (length * 0.5f);
    host::Vec3 size{1, 1, 1};
    setAxis(size, axis, length);
    box.size = size;

    host::Object& head = w.createObject(std::string(name) + "2", &arrow);
    head.setLocalPosition({});
    // One slanted stroke from the tip, 1.5 back and 1 sideways. It has no collider, so only the
    // shaft's box can be grabbed.
    addLine(head, tip, tip - dir * 1.5f + side * 1.0f, 0.3f);

    auto& a = arrow.addComponent<Arrow>();
    a.*partnerField = head;
}

}  // namespace

void addMoveArrows(host::World& w, host::Object& parent, host::Vec3 offset, float length) {
    // Pools sweep in the order they were first used: the arrows move their parent before the
    // lines are redrawn, so the lines follow in the same frame.
    w.pool<GizmaEnterX>();
    w.pool<GizmaEnterY>();
    w.pool<GizmaEnterZ>();
    w.pool<ArrowLine>();
    addArrow<GizmaEnterX>(w, parent, 0, "ArrowX", offset, length, &GizmaEnterX::X2);
    addArrow<GizmaEnterY>(w, parent, 1, "ArrowY", offset, length, &GizmaEnterY::Y2);
    addArrow<GizmaEnterZ>(w, parent, 2, "ArrowZ", offset, length, &GizmaEnterZ::Z2);
}

namespace {
template <class Handle>
host::Object& addHandle(host::World& w, host::Object& gizmo, const char* name, int axis, bool plus) {
    host::Object& h = w.createObject(name, &gizmo);
    host::Vec3 p;
    // Matches the half-extents of 10 that AreaGizma starts with, so each handle begins on a face
    // of the box.
    setAxis(p, axis, plus ? 10.0f : -10.0f);
    h.setLocalPosition(p);
    h.setLocalScale({2, 2, 2});
    auto& mr = h.addComponent<host::MeshRenderer>();
    mr.mesh = host::Mesh::box();
    mr.material.color = handle_colors::SizeIdle.toColor();
    h.addComponent<host::BoxCollider>();
    h.setLayer(host::layers::Handles);
    h.addComponent<Handle>().Plus = plus;
    return h;
}
}  // namespace

host::Object& buildAreaGizmo(host::World& w, const std::string& name) {
    host::Object& g = w.createObject(name);
    auto& gizma = g.addComponent<AreaGizma>();
    gizma.BoxPX = addHandle<BoxGizmaX>(w, g, "BoxPX", 0, true);
    gizma.BoxMX = addHandle<BoxGizmaX>(w, g, "BoxMX", 0, false);
    gizma.BoxPY = addHandle<BoxGizmaY>(w, g, "BoxPY", 1, true);
    gizma.BoxMY = addHandle<BoxGizmaY>(w, g, "BoxMY", 1, false);
    gizma.BoxPZ = addHandle<BoxGizmaZ>(w, g, "BoxPZ", 2, true);
    gizma.BoxMZ = addHandle<BoxGizmaZ>(w, g, "BoxMZ", 2, false);

    host::Object& box = w.createObject("ChildBox", &g);
    // Full size is twice the half-extent: 2 * 10 = 20 on a cube of size 1. The ball below gets the
    // same scale for its radius of 10.
    box.setLocalScale({20, 20, 20});
    auto& boxMesh = box.addComponent<host::MeshRenderer>();
    boxMesh.mesh = host::Mesh::box();
    boxMesh.wireframe = true;
    boxMesh.material.color = {1, 1, 0, 0.6f};
    gizma.ChildBox = box;

    host::Object& ball = w.createObject("ChildBall", &g);
    ball.setLocalScale({20, 20, 20});
    auto& ballMesh = ball.addComponent<host::MeshRenderer>();
    ballMesh.mesh = host::Mesh::ball();
    ballMesh.wireframe = true;
    ballMesh.material.color = {1, 1, 0, 0.6f};
    // Agrees with AreaGizma starting in box mode; only one of the two shapes is active at first.
    ball.setActive(false);
    gizma.ChildBall = ball;

    g.setActive(false);
    return g;
}

}  // namespace manipulators
