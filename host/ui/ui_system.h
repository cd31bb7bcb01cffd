#pragma once
// What the retained UI shows this frame, in window pixels: the visible elements of every
// canvas in drawing order, the pointer's hit test over them, and the hook a drawing backend
// installs (host/ui/imgui). Everything here runs headless.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"
#include "host/ui/elements.h"

namespace host::ui {

// How a canvas sits in a window: uniformly scaled to fit and centred.
struct CanvasLayout {
    float scale = 1;
    Vec2 offset;
    Rect toScreen(Rect canvasRect) const;
    Vec2 toCanvas(Vec2 screenPoint) const;
};
CanvasLayout layoutOf(const Canvas& canvas, Vec2 screenSize);

// One visible element, in drawing order.
struct DrawItem {
    Object* object = nullptr;
    Element* element = nullptr;
    Canvas* canvas = nullptr;
    Rect canvasRect;  // absolute within the canvas
    Rect screenRect;  // window pixels from the top-left corner
    Rect clip;        // the part of the window it may show in (its scroll views'), in pixels
    float scale = 1;  // canvas units to pixels
    // What lies behind the element: the canvas background (over black) with the fills of the
    // panels, images and buttons it sits in drawn over it.
    Color backdrop{0, 0, 0, 1};
};

// Every visible element of every canvas: canvases by sort order (then creation order), each
// tree depth first with children after their parent in the order they were made. Elements
// scrolled wholly out of their scroll view are left out.
std::vector<DrawItem> collect(World& w, Vec2 screenSize);
// The size in host::screen(), as a vector.
Vec2 screenSize();

// The frontmost element that takes the pointer at this point (window pixels from the
// top-left corner): an interactable button, a text field, a scroll view or any other element
// that stops the pointer; nullptr when there is none.
const DrawItem* itemAt(const std::vector<DrawItem>& items, Vec2 topLeftPixel);
// The button the pointer would press at this point, or nullptr when none is there or an
// element in front stops the pointer.
Button* buttonAt(World& w, Vec2 topLeftPixel, Vec2 screenSize);

// Whether a press at the middle of the shown part of `o`'s element would land on it (or on
// something inside it): false when it is hidden, scrolled away or covered there.
bool reachable(World& w, const Object& o);
// The first visible button with this label, in drawing order.
Button* findButton(World& w, std::string_view label);
// Every visible text, button label and text field's text, as shown (tags stripped), in
// drawing order.
std::vector<std::string> visibleTexts(World& w);
// The same as a JSON array of {"kind": "text"|"button"|"text-field", "text", "rect": [x, y,
// w, h]} with rectangles in window pixels from the top-left corner (what a test outside the
// process reads).
std::string visibleTextsJson(World& w);

// Per-world state: the pointer over the UI, the button being pressed, the focused text field
// and the drawing hook.
class UiSystem {
public:
    explicit UiSystem(World& w) : world_(w) {}
    static UiSystem& of(World& w) { return w.service<UiSystem>(); }

    // Reads this frame's pointer from host::Input: notes the hovered button; a press and a
    // release over the same button clicks it; a press on a text field focuses it, a click
    // that began anywhere else ends the focus; the wheel scrolls the scroll view under the
    // pointer. Runs once per frame however many canvases call it.
    void dispatchPointer();
    // Gives this frame's typed text and Backspace to the focused field; typing that starts
    // with a letter or digit while no field has focus goes to the first shown field that
    // catches typing. A field that is no longer shown loses the focus.
    void dispatchKeyboard();

    // The button under the pointer at the last dispatch, if any.
    Button* hovered() const { return hovered_.get(); }
    // Whether a button is drawn lit: it is hovered, or a button lit with it is.
    bool lit(const Button& b) const;

    TextField* focused() const { return focused_.get(); }
    // Focuses `field` (nullptr: none).
    void focus(TextField* field);

    // A drawing backend: called once per GUI pass with the world.
    std::function<void(World&)> drawHook;
    // Calls drawHook once per frame (canvases call this from their GUI pass).
    void drawIfDue();

private:
    World& world_;
    std::uint64_t dispatchedFrame_ = 0;
    std::uint64_t typedFrame_ = 0;
    std::uint64_t drawnFrame_ = 0;
    Ref<Button> pressed_, hovered_;
    Ref<TextField> focused_;
    bool pressOffField_ = false;
};

}  // namespace host::ui
