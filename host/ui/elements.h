#pragma once
// The retained UI: canvases of panels, images, texts and buttons, kept as components on scene
// objects. An element is shown while its object is active in the hierarchy; hiding a panel's
// object hides everything inside it.
//
// Rectangles are in canvas units from the top-left corner, relative to the nearest ancestor
// that is an element (or to the canvas). A canvas has a reference size and is scaled
// uniformly to fit the window, centred (see ui_system.h). Nothing here draws: the ImGui side
// (host/ui/imgui) reads what ui_system.h collects.
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/messages.h"
#include "host/core/object.h"
#include "host/core/ref.h"

namespace host::ui {

enum class ElementKind { Panel, Image, Text, Button };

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
    enum class Kind { Rect, Circle, Line, Triangle };
    Kind kind = Kind::Rect;
    Vec2 a, b, c;  // Rect: corner and size; Circle: centre; Line: ends; Triangle: corners
    float radius = 0;
    float thickness = 2;  // lines; outlines when not filled
    bool filled = true;
    Color color{1, 1, 1, 1};

    static Shape rect(float x, float y, float w, float h, Color color, float rounding = 0);
    static Shape circle(float cx, float cy, float r, Color color, bool filled = true);
    static Shape line(float x1, float y1, float x2, float y2, Color color, float thickness = 2);
    static Shape triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // The same shape moved by `d`.
    Shape moved(Vec2 d) const;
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
    bool interactable = true;
    std::vector<Action> onClick;

    // What a click does, whether or not the pointer made it.
    void click();
    template <class V>
    void refs(V& v) {
        for (auto& a : onClick) v(a.target);
    }
};

// The root of one UI tree: everything below its object that is an element belongs to it.
class Canvas final : public Behaviour<Canvas> {
public:
    Vec2 referenceSize{1280, 720};
    int sortOrder = 0;  // higher draws later, on top, and is hit first
    Color background{0, 0, 0, 0};  // fills the whole window behind the canvas when not clear

    // Turns this frame's pointer presses into button clicks (once per frame for all canvases).
    void update();
    // Lets the drawing backend draw every canvas (once per GUI pass).
    void onGui();
};

}  // namespace host::ui
