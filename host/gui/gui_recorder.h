#pragma once
// A Gui that draws nothing: it lists every control of the last pass (kind, rectangle, text,
// value) and answers the presses, typed texts and moved sliders that a test scripts.
//
// Scripted input is consumed by the first matching control of the next pass. Controls are
// matched by text (buttons, toggles, grid and toolbar items), by their order among controls
// of the same kind in the pass, or by their rectangle.
#include <optional>
#include <string>
#include <vector>

#include "host/gui/gui.h"

namespace host {

class GuiRecorder final : public Gui {
public:
    enum class Kind {
        Button, Label, Box, TextField, Toggle, SelectionGrid, Toolbar, HSlider, VSlider, HScrollbar,
        Area, ScrollView, Window, Space, Swatch, Image, Polyline, Fill
    };
    struct Control {
        Kind kind;
        Rect rect;         // absolute for fixed controls; zero size for laid-out ones
        bool laidOut = false;
        std::string text;  // caption, label text or field text
        std::vector<std::string> items;
        float value = 0;   // slider value, toggle state, chosen index
        int window = -1;   // id of the enclosing window, or -1
        int parent = -1;   // index in the pass of the enclosing area, scroll view or window, or -1
        std::string tooltip;
        bool marked = false;  // a text field marked as not parsed
        bool focused = false;  // a text field asked to take the keyboard
        Color color;          // a swatch's colour, or a polyline's or fill's
        int columns = 0;      // grids and toolbars: items a row
        // Pictures: an image's pixels (value: its width), a polyline's points (absolute).
        std::vector<Color32> pixels;
        std::vector<Vec2> points;
    };

    GuiRecorder(float width = 1280, float height = 720) : w_(width), h_(height) {}
    void setScreen(float width, float height) {
        w_ = width;
        h_ = height;
    }

    // ---- scripted input for the next pass
    void press(std::string text);                  // the next button with this text
    void pressNth(Kind kind, int n);               // the n-th button-like control of the pass
    void type(int textFieldIndex, std::string text);  // the n-th text field of the pass
    void typeAt(Rect r, std::string text);         // the text field at this rectangle
    void setToggle(std::string text, bool value);
    void choose(Kind kind, int n, int item);       // the n-th grid/toolbar of the pass
    void chooseItem(std::string itemText);         // the first grid/toolbar with this item
    void slide(Kind kind, int n, float value);     // the n-th slider/scrollbar of this kind
    void dragWindow(int id, Rect to);
    void focusTextField(bool focused) { keyboard_ = focused; }

    // ---- what the last pass drew
    const std::vector<Control>& controls() const { return last_; }
    std::vector<const Control*> all(Kind kind) const;
    const Control* find(Kind kind, std::string_view text) const;
    bool has(Kind kind, std::string_view text) const { return find(kind, text) != nullptr; }
    // Controls whose text contains the fragment.
    const Control* findContaining(Kind kind, std::string_view fragment) const;
    int passes() const { return passes_; }

    // ---- Gui
    void beginPass() override;
    void endPass() override;
    // Fixed controls other than labels take the pointer; areas and scroll views do not, and
    // neither do the laid-out controls inside them, whose places the recorder does not know.
    bool capturesPointer(Vec2 topLeftPixel) const override;
    bool capturesKeyboard() const override { return keyboard_; }
    bool capturesWheel(Vec2 topLeftPixel) const override;
    std::vector<Rect> placedRects() const override;
    bool button(Rect r, std::string_view text) override;
    void label(Rect r, std::string_view text) override;
    void box(Rect r, std::string_view text) override;
    std::string textField(Rect r, const std::string& text) override;
    bool toggle(Rect r, bool value, std::string_view text) override;
    int selectionGrid(Rect r, int selected, const std::vector<std::string>& texts, int xCount) override;
    int toolbar(Rect r, int selected, const std::vector<std::string>& texts) override;
    float horizontalSlider(Rect r, float value, float left, float right) override;
    float verticalSlider(Rect r, float value, float top, float bottom) override;
    float horizontalScrollbar(Rect r, float value, float size, float left, float right) override;
    void beginArea(Rect r, bool boxed) override;
    void endArea() override;
    Vec2 beginScrollView(Rect r, Vec2 scroll, Rect view) override;
    void endScrollView() override;
    Vec2 beginLayoutScrollView(Vec2 scroll) override;
    void endLayoutScrollView() override;
    void beginHorizontal() override {}
    void endHorizontal() override {}
    // A boxed column is listed as a laid-out box without text, before what it holds.
    void beginVertical(bool boxed) override {
        if (boxed) record(Kind::Box, {}, true, "");
    }
    void endVertical() override {}
    void layoutLabel(std::string_view text, LayoutOpts o) override;
    bool layoutButton(std::string_view text, LayoutOpts o) override;
    std::string layoutTextField(const std::string& text, LayoutOpts o) override;
    bool layoutToggle(bool value, std::string_view text, LayoutOpts o) override;
    int layoutToolbar(int selected, const std::vector<std::string>& texts, LayoutOpts o) override;
    int layoutSelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, LayoutOpts o) override;
    float layoutHorizontalSlider(float value, float left, float right, LayoutOpts o) override;
    float layoutVerticalSlider(float value, float top, float bottom, LayoutOpts o) override;
    float layoutHorizontalScrollbar(float value, float size, float left, float right, LayoutOpts o) override;
    void space(float pixels) override;
    void tooltip(std::string_view text) override;
    void markNextField() override { markNext_ = true; }
    void focusNextField() override { focusNext_ = true; }
    void swatch(Rect r, Color c) override;
    Rect window(int id, Rect r, const std::function<void(int)>& contents, std::string_view title,
                bool resizable = false) override;
    void image(Rect r, const Color32* pixels, int width, int height) override;
    void polyline(const Vec2* points, std::size_t count, Color32 color, float thickness) override;
    void fill(Rect r, Color32 color) override;
    float screenWidth() const override { return w_; }
    float screenHeight() const override { return h_; }

public:
    struct Script {
        enum What { Press, PressNth, Type, TypeAt, Toggle, Choose, ChooseItem, Slide, Drag } what = Press;
        std::string text;
        Kind kind = Kind::Button;
        int n = 0, item = 0;
        float value = 0;
        Rect rect;
        bool used = false;
    };

private:
    Control& record(Kind k, Rect r, bool laidOut, std::string text);
    // The control recorded last encloses what follows, until closeContainer.
    void openContainer();
    void closeContainer();
    int countOf(Kind k) const;
    Script* take(Script::What w, const std::function<bool(const Script&)>& match);
    bool pressed(Kind k, Rect r, bool laidOut, std::string_view text);
    std::string field(Rect r, bool laidOut, const std::string& text);
    int chosen(Kind k, Rect r, bool laidOut, int selected, const std::vector<std::string>& texts, int columns);
    float slid(Kind k, Rect r, bool laidOut, float value);

    float w_, h_;
    bool keyboard_ = false;
    int passes_ = 0;
    bool inPass_ = false;
    std::vector<Control> current_, last_;
    std::vector<int> parents_{-1};
    std::vector<Script> scripts_;
    std::vector<Vec2> origins_{{0, 0}};
    int window_ = -1;
    bool markNext_ = false;
    bool focusNext_ = false;
};

}  // namespace host
