#pragma once
// The immediate-mode GUI facade the panels draw through. Rectangles are in pixels from the
// top-left corner. Each control returns its new value (or whether it was pressed); callers
// store it at once. Two implementations: ImGui (host/gl) and the recorder (tests).
//
// Controls come in two forms: at a fixed rectangle, and laid out (inside an area, a scroll
// view or a row) where the next control goes below (or, in a row, beside) the previous one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"

namespace host {

// Layout options of a laid-out control: 0 means "as the content needs".
struct LayoutOpts {
    float width = 0, height = 0;
    bool expandWidth = true;
};

class Gui {
public:
    virtual ~Gui() = default;

    // Pass boundaries, called by the world around the GUI sweep.
    virtual void beginPass() {}
    virtual void endPass() {}
    // Whether the pointer (pixels from the top-left corner) lies on a control drawn in the
    // last pass, and whether a text field holds the keyboard. The empty part of an area or a
    // scroll view is not a control: a press there is the scene's.
    virtual bool capturesPointer(Vec2 topLeftPixel) const = 0;
    virtual bool capturesKeyboard() const = 0;
    // Whether the wheel there scrolls the GUI (a scroll view lies there) rather than the scene.
    virtual bool capturesWheel(Vec2 topLeftPixel) const { return capturesPointer(topLeftPixel); }
    // What a control placed now must keep clear of so that everything drawn takes its press:
    // the rectangles of the controls drawn so far in this pass (all but labels; an area, a
    // scroll view or a window as a whole), or, between passes, those of the whole last pass.
    virtual std::vector<Rect> placedRects() const = 0;

    // ---- at fixed rectangles
    virtual bool button(Rect r, std::string_view text) = 0;
    virtual void label(Rect r, std::string_view text) = 0;
    virtual void box(Rect r, std::string_view text) = 0;
    virtual std::string textField(Rect r, const std::string& text) = 0;
    virtual bool toggle(Rect r, bool value, std::string_view text) = 0;
    // A row of mutually exclusive buttons (xCount per row); returns the chosen index.
    virtual int selectionGrid(Rect r, int selected, const std::vector<std::string>& texts, int xCount) = 0;
    virtual int toolbar(Rect r, int selected, const std::vector<std::string>& texts) = 0;
    virtual float horizontalSlider(Rect r, float value, float left, float right) = 0;
    // `top` is the value at the top end of the slider.
    virtual float verticalSlider(Rect r, float value, float top, float bottom) = 0;
    virtual float horizontalScrollbar(Rect r, float value, float size, float left, float right) = 0;

    // ---- areas, scroll views, rows
    // A layout area: laid-out controls inside start at its top-left corner. `boxed` draws the
    // skin's box style behind it.
    virtual void beginArea(Rect r, bool boxed = false) = 0;
    virtual void endArea() = 0;
    // A scroll view at a fixed rectangle over content of size `view`.
    virtual Vec2 beginScrollView(Rect r, Vec2 scroll, Rect view) = 0;
    virtual void endScrollView() = 0;
    // A laid-out scroll view that fills its area (expanding both ways).
    virtual Vec2 beginLayoutScrollView(Vec2 scroll) = 0;
    virtual void endLayoutScrollView() = 0;
    virtual void beginHorizontal() = 0;
    virtual void endHorizontal() = 0;
    // A column; `boxed` draws the skin's box style around it, so that what it holds reads as one.
    virtual void beginVertical(bool boxed = false) = 0;
    virtual void endVertical() = 0;

    // ---- laid out
    virtual void layoutLabel(std::string_view text, LayoutOpts o = {}) = 0;
    virtual bool layoutButton(std::string_view text, LayoutOpts o = {}) = 0;
    virtual std::string layoutTextField(const std::string& text, LayoutOpts o = {}) = 0;
    virtual bool layoutToggle(bool value, std::string_view text, LayoutOpts o = {}) = 0;
    virtual int layoutToolbar(int selected, const std::vector<std::string>& texts, LayoutOpts o = {}) = 0;
    virtual int layoutSelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                                    LayoutOpts o = {}) = 0;
    virtual float layoutHorizontalSlider(float value, float left, float right, LayoutOpts o = {}) = 0;
    virtual float layoutVerticalSlider(float value, float top, float bottom, LayoutOpts o = {}) = 0;
    virtual float layoutHorizontalScrollbar(float value, float size, float left, float right,
                                            LayoutOpts o = {}) = 0;
    virtual void space(float pixels) = 0;

    // ---- marks on controls
    // Shows `text` beside the pointer while it rests on the control drawn last (every button
    // and single-letter control says what it does this way).
    virtual void tooltip(std::string_view text) { (void)text; }
    // The next text field is drawn marked as holding a text that did not parse.
    virtual void markNextField() {}
    // The next text field takes the keyboard, as if clicked, with its text selected.
    virtual void focusNextField() {}
    // A rectangle filled with `c`: a sample of a colour in a legend.
    virtual void swatch(Rect r, Color c) {
        (void)r;
        (void)c;
    }

    // ---- windows: a draggable window; the contents draw with rectangles relative to it.
    // Returns the window's rectangle after this pass (moved when the user drags it, and
    // resized when `resizable` and the user drags its lower right corner).
    virtual Rect window(int id, Rect r, const std::function<void(int)>& contents, std::string_view title,
                        bool resizable = false) = 0;

    // ---- pictures, drawn where they are called (rectangles as for controls); they take no input
    // An RGBA picture of width x height pixels, rows from the top, stretched over r.
    virtual void image(Rect r, const Color32* pixels, int width, int height) = 0;
    // Lines joining the points in turn.
    virtual void polyline(const Vec2* points, std::size_t count, Color32 color, float thickness) = 0;
    virtual void fill(Rect r, Color32 color) = 0;

    // Screen size in pixels.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
};

}  // namespace host
