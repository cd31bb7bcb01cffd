/*
 * Carries out button actions, builds and measures 2D shapes, edits text fields and limits
 * scrolling. A click goes through Button::click to Action::run, which sends a message or switches
 * the target's active state. Canvas forwards its update and GUI calls to the world's UiSystem. A
 * Shape keeps its geometry in shared fields whose meaning depends on its kind, so moved, contains
 * and bounds must agree with the factories on what a, b, c and points hold.
 */
#include "host/ui/elements.h"

#include <algorithm>
#include <cmath>

#include "host/platform/log.h"
#include "host/ui/ui_system.h"

namespace host::ui {

void Action::run() const {
    Object* o = target.get();
    if (!o) {
        // show() and hide() leave operation empty, so the log names those by their kind.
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
    // For a rectangle b is the size, not the opposite corner; moved, contains and bounds rely on
    // this.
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

Shape Shape::polyline(std::vector<Vec2> points, Color color, float thickness) {
    Shape s;
    s.kind = Kind::Polyline;
    s.points = std::move(points);
    s.color = color;
    s.thickness = thickness;
    return s;
}

Shape Shape::polygon(std::vector<Vec2> points, Color color, bool filled) {
    Shape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.color = color;
    s.filled = filled;
    return s;
}

Shape Shape::ellipse(float cx, float cy, float rx, float ry, Color color, bool filled, int segments) {
    std::vector<Vec2> pts;
    // Fewer than three points would enclose nothing, and zero would divide by zero in the loop's
    // angle.
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        // Stops one step before the full turn, so the first point is not repeated; four segments
        // give 0, 90, 180 and 270 degrees.
        float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return polygon(std::move(pts), color, filled);
}

Shape Shape::moved(Vec2 d) const {
    Shape s = *this;
    s.a = s.a + d;
    // Only these kinds keep a position in b. Moving a rectangle's b would stretch it.
    if (kind == Kind::Line || kind == Kind::Triangle) s.b = s.b + d;
    if (kind == Kind::Triangle) s.c = s.c + d;
    for (Vec2& p : s.points) p = p + d;
    return s;
}

// Scales about the origin, so the position changes too: a rectangle at (10, 20) sized 30 by 40
// becomes, at f = 2, one at (20, 40) sized 60 by 80.
Shape Shape::scaled(float f) const {
    Shape s = *this;
    s.a = s.a * f;
    s.b = s.b * f;
    s.c = s.c * f;
    for (Vec2& p : s.points) p = p * f;
    s.radius *= f;
    s.thickness *= f;
    return s;
}

namespace {

// The sign tells on which side of the line from o to a the point b lies; zero means on it.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // The clamp keeps the nearest point within the segment, and a zero-length segment falls back
    // to a. For p (3, 4) and a segment from (0, 0) to (10, 0), t is 30 / 100 = 0.3, the nearest
    // point (3, 0) and the distance 4.
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 q = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Inside a convex outline given in either turning direction.
bool insideConvex(const std::vector<Vec2>& pts, Vec2 p) {
    if (pts.size() < 3) return false;
    bool neg = false, pos = false;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        float c = cross(pts[i], pts[(i + 1) % pts.size()], p);
        neg = neg || c < 0;
        pos = pos || c > 0;
    }
    // An inside point lies on the same side of each edge, whichever way the outline turns. Points
    // on an edge give zero and count as inside.
    return !(neg && pos);
}

}  // namespace

bool Shape::contains(Vec2 p) const {
    const float half = thickness * 0.5f;
    switch (kind) {
        case Kind::Rect: return Rect{a.x, a.y, b.x, b.y}.contains(p);
        // An outlined circle is hit across its whole interior, and also on the outer half of its
        // stroke.
        case Kind::Circle: return std::hypot(p.x - a.x, p.y - a.y) <= radius + (filled ? 0 : half);
        case Kind::Line: return distanceToSegment(p, a, b) <= half;
        case Kind::Triangle: return insideConvex({a, b, c}, p);
        case Kind::Polyline:
            // Starts at the second point, so a polyline with fewer than two points is never hit.
            for (std::size_t i = 1; i < points.size(); ++i)
                if (distanceToSegment(p, points[i - 1], points[i]) <= half) return true;
            return false;
        // The points must form a convex outline; the side test does not hold for one with dents.
        case Kind::Polygon: return insideConvex(points, p);
    }
    return false;
}

Rect Shape::bounds() const {
    std::vector<Vec2> pts;
    float pad = 0;
    switch (kind) {
        // Two opposite corners; the minimum and maximum below sort them out even for a negative
        // size.
        case Kind::Rect: pts = {a, a + b}; break;
        case Kind::Circle:
            pts = {a};
            pad = radius + (filled ? 0 : thickness * 0.5f);
            break;
        case Kind::Line:
            pts = {a, b};
            pad = thickness * 0.5f;
            break;
        case Kind::Triangle: pts = {a, b, c}; break;
        case Kind::Polyline:
            pts = points;
            pad = thickness * 0.5f;
            break;
        case Kind::Polygon:
            pts = points;
            pad = filled ? 0 : thickness * 0.5f;
            break;
    }
    // A polyline or polygon without points has an empty rectangle at the origin, and pts[0] must
    // not be read.
    if (pts.empty()) return {};
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // The padding goes on both sides, hence twice in the size: a line from (0, 0) to (10, 0) of
    // thickness 2 gives x -1, y -1, width 12, height 2.
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void Button::click() {
    if (!interactable) return;
    // A copy: an action may rewire or destroy this button.
    std::vector<Action> actions = onClick;
    for (const Action& a : actions) a.run();
}

void Canvas::update() {
    UiSystem& ui = UiSystem::of(world());
    ui.dispatchPointer();
    ui.dispatchKeyboard();
}
void Canvas::onGui() { UiSystem::of(world()).drawIfDue(); }

}  // namespace host::ui

namespace host::ui {

namespace {
// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    // Tested from the highest threshold down, as each range includes those above it: 0xE2 fails
    // the first test and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void TextField::insert(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size()) {
        auto lead = static_cast<unsigned char>(typed[i]);
        // A sequence cut off at the end of the input is limited to the bytes that are there.
        std::size_t n = std::min(sequenceLength(lead), typed.size() - i);
        // Control characters, line breaks and tabs among them, are skipped without ending the
        // insertion.
        if (lead < 0x20 || lead == 0x7f) {
            i += n;
            continue;
        }
        // maxLength counts bytes, and a character goes in whole or not at all. With 9 of 10 bytes
        // used, a two-byte character ends the insertion, and whatever follows it is dropped too.
        if (text.size() + n > maxLength) return;
        text.append(typed.substr(i, n));
        i += n;
    }
}

void TextField::eraseLast() {
    if (text.empty()) return;
    // For a text ending in the bytes C3 A9, end starts at A9, a continuation byte, steps back to
    // C3, and both are erased.
    std::size_t end = text.size() - 1;
    // Back over continuation bytes to the start of the last character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

// The lowest bottom edge among the live, enabled elements on active direct children, so gaps
// between them count; 0 when there are none.
float ScrollView::contentHeight() const {
    float bottom = 0;
    for (Object* child : object().children()) {
        if (!child->activeSelf()) continue;
        for (Component* c : child->components())
            if (auto* e = dynamic_cast<Element*>(c); e && c->alive() && c->enabled)
                bottom = std::max(bottom, e->rect.y + e->rect.height);
    }
    return bottom;
}

// Content shorter than the view gives 0, which also keeps the clamps below in a valid range.
float ScrollView::maxScroll() const { return std::max(0.0f, contentHeight() - rect.height); }

void ScrollView::scrollBy(float dy) { scroll = std::clamp(scroll + dy, 0.0f, maxScroll()); }

void ScrollView::scrollToShow(float top, float height) {
    // Moves as little as needed: an item above the view is aligned with its top, one below with
    // its bottom. In a view 100 high at scroll 0, an item at 120 of height 20 gives 140 - 100 =
    // 40.
    if (top < scroll) scroll = top;
    else if (top + height > scroll + rect.height) scroll = top + height - rect.height;
    scroll = std::clamp(scroll, 0.0f, maxScroll());
}

}  // namespace host::ui
