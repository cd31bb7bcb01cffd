#pragma once
// host::Gui drawn with Dear ImGui.
//
// Every control of a frame lives in one invisible full-screen ImGui window (it never comes to
// the front, so the draggable windows stay above it); fixed controls are placed at their
// rectangle with SetCursorScreenPos, areas and scroll views are child windows, draggable
// windows are ImGui windows of their own. Laid-out controls follow ImGui's layout: one below
// the other, side by side in a row; in a row, controls that expand share the width the row's
// fixed controls left over in the previous frame.
//
// The pointer belongs to the GUI where the last frame drew a control other than a label (the
// part of it that showed, for a control inside an area or a scroll view; a window as a
// whole), on a scroll view's scrollbars, and while an ImGui item is held; the empty part of an
// area or a scroll view is the scene's. The wheel is the GUI's over a scroll view as well. The
// keyboard is the GUI's while a text field is being edited. Text fields keep their edited
// text per control, keyed by the control's place.
#include <string>
#include <unordered_map>
#include <vector>

#include "host/gui/gui.h"

struct ImGuiWindow;

namespace host::gl {

// The skin: a dark look with controls that fit 20-pixel rows.
void applyStyle();

class ImGuiGui final : public Gui {
public:
    ImGuiGui() = default;
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;
    void setScreen(float width, float height) {
        width_ = width;
        height_ = height;
    }

    // The GUI of one ImGui frame: the window loop calls these after ImGui::NewFrame and
    // before ImGui::Render, around the world's frame and the overlays drawn after it. A pass
    // outside them (a test) opens and closes its own.
    void beginFrame();
    void endFrame();

    // Rectangles (from the top-left) that take the pointer, as drawn in the last frame.
    const std::vector<Rect>& pointerRects() const { return last_; }

    // ---- Gui
    void beginPass() override;
    void endPass() override;
    bool capturesPointer(Vec2 topLeftPixel) const override;
    bool capturesKeyboard() const override;
    bool capturesWheel(Vec2 topLeftPixel) const override;
    std::vector<Rect> placedRects() const override { return passOpen_ ? placed_ : lastPlaced_; }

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

    void beginArea(Rect r, bool boxed = false) override;
    void endArea() override;
    Vec2 beginScrollView(Rect r, Vec2 scroll, Rect view) override;
    void endScrollView() override;
    Vec2 beginLayoutScrollView(Vec2 scroll) override;
    void endLayoutScrollView() override;
    void beginHorizontal() override;
    void endHorizontal() override;
    void beginVertical(bool boxed) override;
    void endVertical() override;

    void layoutLabel(std::string_view text, LayoutOpts o = {}) override;
    bool layoutButton(std::string_view text, LayoutOpts o = {}) override;
    std::string layoutTextField(const std::string& text, LayoutOpts o = {}) override;
    bool layoutToggle(bool value, std::string_view text, LayoutOpts o = {}) override;
    int layoutToolbar(int selected, const std::vector<std::string>& texts, LayoutOpts o = {}) override;
    int layoutSelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, LayoutOpts o = {}) override;
    float layoutHorizontalSlider(float value, float left, float right, LayoutOpts o = {}) override;
    float layoutVerticalSlider(float value, float top, float bottom, LayoutOpts o = {}) override;
    float layoutHorizontalScrollbar(float value, float size, float left, float right, LayoutOpts o = {}) override;
    void space(float pixels) override;

    void tooltip(std::string_view text) override;
    void markNextField() override { markNext_ = true; }
    void focusNextField() override { focusNext_ = true; }
    void swatch(Rect r, Color c) override;
    Rect window(int id, Rect r, const std::function<void(int)>& contents, std::string_view title,
                bool resizable = false) override;
    // Pictures are drawn into the window or area they are called in (imgui_pictures.cpp); a
    // picture needs the window's GL context to be current, and is left out without one.
    void image(Rect r, const Color32* pixels, int width, int height) override;
    void polyline(const Vec2* points, std::size_t count, Color32 color, float thickness) override;
    void fill(Rect r, Color32 color) override;

    float screenWidth() const override { return width_; }
    float screenHeight() const override { return height_; }

private:
    enum class Kind { Root, Area, ScrollView, LayoutScrollView, Window };
    struct Container {
        Kind kind;
        float ox = 0, oy = 0;  // where this container's fixed rectangles start
        int seq = 0;           // laid-out controls so far, for their ids
        std::size_t groupBase = 0;
        unsigned scrollId = 0;
    };
    struct Group {
        bool horizontal = false;
        float width = 0;  // the width this group may fill
        int items = 0;
        unsigned key = 0;
        float fixed = 0;  // widths of the controls that do not expand, this frame
        int expanders = 0;
        bool boxed = false;
    };
    struct RowStats {
        float fixed = 0;
        int expanders = 0;
        int items = 0;
    };
    struct TextBuffer {
        std::string text;
        std::uint64_t frame = 0;
    };

    Container& top() { return containers_.back(); }
    void place(Rect r);
    // A control at this absolute rectangle takes the pointer (where it shows) and, drawn at
    // the top level, keeps later controls off its place.
    void capture(Rect absolute);
    void captureItem();
    // An area or scroll view at this absolute rectangle: later controls keep off its place;
    // its scrollbars, if any, take the pointer, and a scroll view the wheel. Called right
    // after its child window began.
    void occupy(Rect absolute, Rect parentClip, bool scrolls);
    bool inWindow() const;
    // The control drawn last (absolute), for its tooltip; idle when another lies over it.
    void noteControl(Rect absolute, bool idle = false) {
        lastRect_ = absolute;
        lastIdle_ = idle;
    }
    // Whether the pointer is on this root control (absolute rectangle) where a control drawn
    // after it in the last pass lies: a press there belongs to the one on top.
    bool covered(Rect absolute) const;
    unsigned fixedKey(int kind, Rect r) const;
    unsigned nextKey(int kind);
    float beginItem(LayoutOpts o, float contentWidth);
    void openGroup(bool horizontal, bool boxed = false);
    void closeGroup(bool horizontal);
    void closeContainer();
    void closeAll();
    std::string editText(const char* id, const std::string& text, float width);
    int grid(float x, float y, float w, float h, int selected, const std::vector<std::string>& texts, int xCount,
             bool idle);
    float slider(float value, float a, float b, float width, float height, bool vertical);
    void misuse(const char* what);

    float width_ = 1280, height_ = 720;
    bool inFrame_ = false, ownFrame_ = false, passOpen_ = false;
    std::uint64_t frame_ = 0;
    ImGuiWindow* overlay_ = nullptr;
    std::vector<Container> containers_;
    std::vector<Group> groups_;
    std::vector<Rect> current_, last_;            // what takes the pointer
    std::vector<Rect> placed_, lastPlaced_;       // what later controls keep clear of
    std::vector<Rect> scrolling_, lastScrolling_;  // scroll views, for the wheel
    std::unordered_map<unsigned, RowStats> rows_;
    // Each boxed group's size in the last pass, by its key.
    std::unordered_map<unsigned, Vec2> boxSizes_;
    std::unordered_map<unsigned, TextBuffer> texts_;
    std::unordered_map<unsigned, Vec2> scrolls_;  // what each scroll view returned last
    std::unordered_map<int, Rect> windows_;      // what each window returned last
    bool misuseLogged_ = false;
    Rect lastRect_;
    bool lastIdle_ = false;
    bool markNext_ = false;
    bool focusNext_ = false;
    // The control the pointer rests on, and since when (ImGui's clock).
    Rect tipRect_;
    double tipSince_ = 0;
    // One GL texture for each picture of a frame, reused frame after frame.
    std::vector<unsigned> textures_;
    std::size_t texturesUsed_ = 0;
};

}  // namespace host::gl
