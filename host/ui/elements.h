#pragma once
// The retained UI: canvases of panels, images, texts and buttons, kept as components on scene
// objects. An element is shown while its object is active in the hierarchy; hiding a panel's
// object hides everything inside it.
//
// Rectangles are in canvas units from the top-left corner, relative to the nearest ancestor
// that is an element (or to the canvas); inside a scroll view, relative to its content. A
// canvas has a reference size and is scaled uniformly to fit the window, centred (see
// ui_system.h). Nothing here draws: the ImGui side (host/ui/imgui) reads what ui_system.h
// collects.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/messages.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host::ui {

enum class ElementKind { Panel, Image, Text, Button, TextField, ScrollView };

// What every element has: its rectangle and whether the pointer stops on it.
class Element {
public:
    virtual ~Element() = default;
    virtual ElementKind kind() const = 0;
    Rect rect;
    // A pointer press on this element goes no further down, even when it is not a button.
    bool raycastTarget = false;
};

// One thing a button does when clicked, wired when the scene is built.
struct Action {
    enum class Kind {
        Message,  // sends `operation` (with `argument`) to `target`, as host::send does
        Show,     // target.setActive(true)
        Hide,     // target.setActive(false)
    };
    Kind kind = Kind::Message;
    Ref<Object> target;
    std::string operation;
    MsgArg argument;

    // Runs the action; a target that is gone logs one line and does nothing.
    void run() const;
};
Action call(Object& target, std::string operation, MsgArg argument = {});
Action show(Object& target);
Action hide(Object& target);

// A filled rectangle, possibly rounded; a container when its colour is fully transparent.
class Panel final : public Behaviour<Panel>, public Element {
public:
    Panel() { raycastTarget = true; }
    ElementKind kind() const override { return ElementKind::Panel; }
    Color color{0, 0, 0, 0};
    float cornerRadius = 0;
    Color outline{0, 0, 0, 0};
};

// A picture made of simple shapes, in the image's own units (0,0 is its top-left corner).
struct Shape {
    enum class Kind { Rect, Circle, Line, Triangle, Polyline, Polygon };
    Kind kind = Kind::Rect;
    Vec2 a, b, c;  // Rect: corner and size; Circle: centre; Line: ends; Triangle: corners
    std::vector<Vec2> points;  // Polyline: the path; Polygon: the corners of a convex outline
    float radius = 0;
    float thickness = 2;  // lines and polylines; outlines when not filled
    bool filled = true;
    Color color{1, 1, 1, 1};

    static Shape rect(float x, float y, float w, float h, Color color, float rounding = 0);
    static Shape circle(float cx, float cy, float r, Color color, bool filled = true);
    static Shape line(float x1, float y1, float x2, float y2, Color color, float thickness = 2);
    static Shape triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A path of straight pieces, `thickness` wide.
    static Shape polyline(std::vector<Vec2> points, Color color, float thickness = 2);
    // A filled convex outline; an outline of `thickness` when not filled.
    static Shape polygon(std::vector<Vec2> points, Color color, bool filled = true);
    // An ellipse as a polygon of `segments` corners.
    static Shape ellipse(float cx, float cy, float rx, float ry, Color color, bool filled = true, int segments = 40);
    // The same shape moved by `d`.
    Shape moved(Vec2 d) const;
    // The same shape scaled by `s` about the origin (sizes, radii and thicknesses too).
    Shape scaled(float s) const;
    // Whether the point lies on the shape (filled or not; the rounding of corners is ignored).
    bool contains(Vec2 p) const;
    // The smallest rectangle around the shape, its thickness included.
    Rect bounds() const;
};

class Image final : public Behaviour<Image>, public Element {
public:
    ElementKind kind() const override { return ElementKind::Image; }
    Color color{0, 0, 0, 0};  // background behind the shapes
    std::vector<Shape> shapes;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text element; with `richText` on, <color=...>...</color> tags show in colour (rich_text.h).
class Text final : public Behaviour<Text>, public Element {
public:
    ElementKind kind() const override { return ElementKind::Text; }
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 18;
    // A paragraph whose words are all inside colour tags is a heading, set this many times
    // larger.
    float headingScale = 1;
    // Above 1: every colour is drawn with at least this contrast against what lies behind
    // the text (the canvas and the fills of the elements it sits in), changed no more than
    // that needs (contrast.h).
    float minContrast = 0;
    bool richText = true;
    bool wrap = true;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
};

// A clickable button with a label; each click runs `onClick` in order.
class Button final : public Behaviour<Button>, public Element {
public:
    Button() { raycastTarget = true; }
    ElementKind kind() const override { return ElementKind::Button; }
    std::string label;
    Color color{0.25f, 0.45f, 0.75f, 1};
    Color labelColor{1, 1, 1, 1};
    float fontSize = 18;
    float cornerRadius = 6;
    HAlign labelAlign = HAlign::Center;
    bool interactable = true;
    // Drawn as the current choice of a list: a ring around it, in `selectedColor` when that is
    // not clear.
    bool selected = false;
    Color selectedColor{0, 0, 0, 0};
    // Buttons that light up while this one is hovered, and light this one while they are.
    std::vector<Ref<Button>> litWith;
    std::vector<Action> onClick;

    // What a click does, whether or not the pointer made it.
    void click();
    template <class V>
    void refs(V& v) {
        for (auto& a : onClick) v(a.target);
        v(litWith);
    }
};

// A one-line text input. A click on it gives it the keyboard focus (one field at a time, see
// UiSystem); while focused it takes the typed text and Backspace, and its owner reads the
// other keys. The caret stays at the end.
class TextField final : public Behaviour<TextField>, public Element {
public:
    TextField() { raycastTarget = true; }
    ElementKind kind() const override { return ElementKind::TextField; }
    std::string text;
    std::string placeholder;  // shown dimmed while the text is empty
    Color color{0.1f, 0.12f, 0.18f, 1};
    Color textColor{1, 1, 1, 1};
    Color placeholderColor{0.6f, 0.64f, 0.72f, 1};
    float fontSize = 18;
    float cornerRadius = 6;
    std::size_t maxLength = 64;  // in bytes; typing past it is dropped
    // Typing while no field has focus focuses this one, when it is shown.
    bool catchesTyping = false;

    // Appends typed text, without control characters, up to maxLength (whole characters).
    void insert(std::string_view typed);
    // Removes the last character (a whole UTF-8 sequence).
    void eraseLast();
};

// A viewport over content taller than itself: its children are laid out in content units
// (0 at the top of the content), drawn moved up by `scroll` and clipped to its rectangle.
// The wheel over it scrolls it (UiSystem).
class ScrollView final : public Behaviour<ScrollView>, public Element {
public:
    ScrollView() { raycastTarget = true; }
    ElementKind kind() const override { return ElementKind::ScrollView; }
    Color color{0, 0, 0, 0};
    float scroll = 0;
    float wheelStep = 48;  // content units per wheel step

    // The bottom of the lowest shown child, in content units.
    float contentHeight() const;
    float maxScroll() const;
    // Scrolls by `dy` (positive moves the content up), kept within 0..maxScroll.
    void scrollBy(float dy);
    // Scrolls as little as needed to show content from `top` to `top + height`.
    void scrollToShow(float top, float height);
};

// The root of one UI tree: everything below its object that is an element belongs to it.
class Canvas final : public Behaviour<Canvas> {
public:
    Vec2 referenceSize{1280, 720};
    int sortOrder = 0;  // higher draws later, on top, and is hit first
    Color background{0, 0, 0, 0};  // fills the whole window behind the canvas when not clear

    // Turns this frame's pointer and typing into clicks, focus, scrolling and edits (once per
    // frame for all canvases).
    void update();
    // Lets the drawing backend draw every canvas (once per GUI pass).
    void onGui();
};

}  // namespace host::ui
