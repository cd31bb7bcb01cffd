/*
 * Carries out button clicks, builds actions and shapes, and ties canvases to the world's UiSystem.
 * A click runs the button's actions in order, and each one sends a message to its target or
 * switches the target on or off. Canvases do no pointer or drawing work themselves; they pass
 * their update and GUI calls on to the UiSystem.
 */
#include "host/ui/elements.h"

#include "host/platform/log.h"
#include "host/ui/ui_system.h"

namespace host::ui {

void Action::run() const {
    // The target is looked up when the action runs, so an action may outlive the object it names.
    Object* o = target.get();
    if (!o) {
        // show() and hide() leave the operation empty, so the log uses the kind's name for them.
        log::error("button action \"" + (operation.empty() ? std::string(kind == Kind::Show ? "show" : "hide") : operation) +
                   "\": its target is gone");
        return;
    }
    switch (kind) {
        case Kind::Message: send(*o, operation, argument); break;
        case Kind::Show: o->setActive(true); break;
        case Kind::Hide: o->setActive(false); break;
    }
}

Action call(Object& target, std::string operation, MsgArg argument) {
    return {Action::Kind::Message, target.ref(), std::move(operation), std::move(argument)};
}
Action show(Object& target) { return {Action::Kind::Show, target.ref(), "", {}}; }
Action hide(Object& target) { return {Action::Kind::Hide, target.ref(), "", {}}; }

Shape Shape::rect(float x, float y, float w, float h, Color color, float rounding) {
    Shape s;
    s.kind = Kind::Rect;
    s.a = {x, y};
    s.b = {w, h};
    s.radius = rounding;
    s.color = color;
    return s;
}

Shape Shape::circle(float cx, float cy, float r, Color color, bool filled) {
    Shape s;
    s.kind = Kind::Circle;
    s.a = {cx, cy};
    s.radius = r;
    s.color = color;
    s.filled = filled;
    return s;
}

Shape Shape::line(float x1, float y1, float x2, float y2, Color color, float thickness) {
    Shape s;
    s.kind = Kind::Line;
    s.a = {x1, y1};
    s.b = {x2, y2};
    s.color = color;
    s.thickness = thickness;
    return s;
}

Shape Shape::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    Shape s;
    s.kind = Kind::Triangle;
    s.a = a;
    s.b = b;
    s.c = c;
    s.color = color;
    return s;
}

Shape Shape::moved(Vec2 d) const {
    Shape s = *this;
    s.a = s.a + d;
    // Only positions move. A rect's b is its size: moving a rect at {10, 10} sized {40, 20} by {5,
    // 0} changes a to {15, 10} and leaves b alone.
    if (kind == Kind::Line || kind == Kind::Triangle) s.b = s.b + d;
    if (kind == Kind::Triangle) s.c = s.c + d;
    return s;
}

void Button::click() {
    // This also stops clicks made from code, not just those from the pointer.
    if (!interactable) return;
    // A copy: an action may rewire or destroy this button.
    std::vector<Action> actions = onClick;
    for (const Action& a : actions) a.run();
}

void Canvas::update() { UiSystem::of(world()).dispatchPointer(); }
void Canvas::onGui() { UiSystem::of(world()).drawIfDue(); }

}  // namespace host::ui
