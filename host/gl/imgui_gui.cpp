// Sections: skin · frame and pass · pointer and keyboard · fixed controls · areas and scroll
// views · rows and groups · laid-out controls · windows.
#include "host/gl/imgui_gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "host/platform/log.h"

namespace host::gl {

namespace {

// Folds n bytes into h one at a time, XOR then multiply, so the result depends on their order.
// Passing the returned hash into the next call chains several values into one key, as fixedKey and
// nextKey do; unsigned overflow wraps and is part of the mixing.
unsigned mixHash(unsigned h, const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Opaque enough that the scene's lines do not show through a panel's texts.
constexpr ImU32 kBoxFill = IM_COL32(22, 22, 25, 232);
constexpr ImU32 kBoxEdge = IM_COL32(255, 255, 255, 36);
// Between a boxed group's edge and what it holds.
constexpr float kGroupPadding = 4;
constexpr ImU32 kText = IM_COL32(240, 240, 240, 255);
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 130);
// Button colours of the selected cell in grid(), at rest and under the pointer. Both are pushed
// together there, so a selected cell keeps its blue while hovered.
const ImVec4 kChosen{0.20f, 0.45f, 0.78f, 1.0f};
const ImVec4 kChosenHover{0.26f, 0.52f, 0.86f, 1.0f};
// A text field whose text did not parse.
const ImVec4 kMarkedField{0.55f, 0.10f, 0.10f, 0.95f};
// How long the pointer rests on a control before its tooltip shows.
constexpr double kTooltipDelay = 0.4;

// Lets ImGui's text input grow a std::string. Resizing may move the characters, so the new address
// has to go back into Buf; otherwise ImGui would go on writing to the old storage. UserData must
// be the same string whose data() was given to InputText.
int resizeCallback(ImGuiInputTextCallbackData* d) {
    if (d->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* s = static_cast<std::string*>(d->UserData);
        s->resize(static_cast<std::size_t>(d->BufTextLen));
        d->Buf = s->data();
    }
    return 0;
}

// Text that shows `text` while the id comes from the id stack alone.
std::string labelOf(std::string_view text, const char* id) {
    // ImGui restarts its hash at "###", so the visible part does not enter the id. A button whose
    // caption changes from "Start" to "Stop" between press and release is still the same button.
    std::string s(text);
    s += "###";
    s += id;
    return s;
}

void drawBox(ImDrawList* dl, ImVec2 a, ImVec2 b) {
    dl->AddRectFilled(a, b, kBoxFill, 3.0f);
    dl->AddRect(a, b, kBoxEdge, 3.0f);
}

// Text inside a rectangle, wrapped to its width, with a dark outline so that it reads on
// the light parts of the scene too (labels stand on the scene without a box).
void drawText(ImDrawList* dl, ImVec2 at, ImVec2 clipMin, ImVec2 clipMax, std::string_view text, float wrap) {
    // The text is a view without a terminating zero, so both ends go to ImGui. The clip rectangle
    // is intersected with the current one, which keeps text in a scrolled child from spilling over
    // its parent. A wrap of 0 means one unwrapped line, apart from line breaks in the text.
    if (text.empty()) return;
    ImFont* font = ImGui::GetFont();
    float size = ImGui::GetFontSize();
    const char* b = text.data();
    const char* e = text.data() + text.size();
    ImVec4 clip{clipMin.x, clipMin.y, clipMax.x, clipMax.y};
    dl->PushClipRect(clipMin, clipMax, true);
    // The dark copies are drawn first, shifted by a pixel, and the light text last; in the other
    // order the shadow would cover the letters.
    for (ImVec2 d : {ImVec2(1, 1), ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
        dl->AddText(font, size, ImVec2(at.x + d.x, at.y + d.y), kShadow, b, e, wrap, &clip);
    dl->AddText(font, size, at, kText, b, e, wrap, &clip);
    dl->PopClipRect();
}

// ImGui gives zero and negative sizes meanings of their own (automatic, or measured from the right
// edge), so a size worked out by a caller is kept at one pixel or more. Heights go through here
// too.
float clampWidth(float w) { return std::max(w, 1.0f); }

// A button of a fixed width whose text would not fit inside the frame padding gives up that
// padding (down to none), so "Edit Script" in 80 pixels shows whole.
bool fittedButton(const std::string& label, std::string_view text, ImVec2 size) {
    const float pad = ImGui::GetStyle().FramePadding.x;
    float need = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    // Only an explicit width can be too tight; a width of 0 lets ImGui size the button itself.
    // With 4 pixels of padding, a 76-pixel text in an 80-pixel button needs 84, so the padding
    // becomes (80 - 76) / 2 = 2. A text wider than the button gets none.
    bool tight = size.x > 0 && need + 2 * pad > size.x;
    if (tight)
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            ImVec2(std::max((size.x - need) * 0.5f, 0.0f), ImGui::GetStyle().FramePadding.y));
    bool pressed = ImGui::Button(label.c_str(), size);
    // The pop follows the same flag as the push: the style stack must be balanced whichever way
    // the button was drawn.
    if (tight) ImGui::PopStyleVar();
    return pressed;
}

// A button drawn as it looks at rest, taking no press (another control lies over it here).
void idleButton(ImVec2 a, ImVec2 size, std::string_view text, ImU32 fill) {
    // Drawn straight into the draw list, with no ImGui item behind it, so it can become neither
    // hovered nor active. Text wider than the button starts at its left edge and is cut at the
    // right.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 b{a.x + size.x, a.y + size.y};
    dl->AddRectFilled(a, b, fill, ImGui::GetStyle().FrameRounding);
    ImVec2 t = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    drawText(dl, ImVec2(a.x + std::max((size.x - t.x) * 0.5f, 0.0f), a.y + std::max((size.y - t.y) * 0.5f, 0.0f)), a, b,
             text, 0);
}

}  // namespace

// ---- skin

void applyStyle() {
    // The dark preset fills the whole colour table first, so it has to come before the single
    // colours set below or it would overwrite them.
    ImGuiStyle& s = ImGui::GetStyle();
    ImGui::StyleColorsDark(&s);
    s.WindowPadding = ImVec2(4, 4);
    s.FramePadding = ImVec2(4, 3);  // 13-pixel font: frames of 19 pixels, for 20-pixel rows
    // Boxed groups subtract this vertical spacing from kGroupPadding to size their margins (4 - 2
    // = 2 pixels), so it should not grow beyond that padding.
    s.ItemSpacing = ImVec2(4, 2);
    s.ItemInnerSpacing = ImVec2(4, 3);
    s.ScrollbarSize = 12;
    s.GrabMinSize = 10;
    s.WindowRounding = 3;
    s.ChildRounding = 2;
    s.FrameRounding = 3;
    s.GrabRounding = 2;
    s.ScrollbarRounding = 3;
    s.WindowBorderSize = 1;
    s.FrameBorderSize = 0;
    // ImGui's default minimum window size would enlarge small windows; one pixel lets them keep
    // the size the caller asked for.
    s.WindowMinSize = ImVec2(1, 1);
    ImVec4* c = s.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.10f, 0.10f, 0.12f, 0.94f);
    c[ImGuiCol_Border] = ImVec4(1, 1, 1, 0.16f);
    c[ImGuiCol_Button] = ImVec4(0.24f, 0.25f, 0.28f, 0.92f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.34f, 0.36f, 0.40f, 0.96f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.18f, 0.40f, 0.70f, 1.0f);
    c[ImGuiCol_FrameBg] = ImVec4(0.08f, 0.08f, 0.10f, 0.90f);
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.16f, 0.17f, 0.20f, 0.92f);
    c[ImGuiCol_FrameBgActive] = ImVec4(0.20f, 0.22f, 0.26f, 0.95f);
    c[ImGuiCol_SliderGrab] = ImVec4(0.62f, 0.64f, 0.70f, 1.0f);
    c[ImGuiCol_SliderGrabActive] = ImVec4(0.30f, 0.58f, 0.95f, 1.0f);
    c[ImGuiCol_CheckMark] = ImVec4(0.45f, 0.75f, 1.0f, 1.0f);
    c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0.25f);
}

// ---- frame and pass

void ImGuiGui::beginFrame() {
    // A second call within an open frame does nothing, so the lists of this frame are not cleared
    // halfway through and the overlay window is not begun twice.
    if (inFrame_) return;
    inFrame_ = true;
    ++frame_;
    misuseLogged_ = false;
    texturesUsed_ = 0;
    // These lists are filled again as controls are submitted. What the previous frame left was
    // copied to the last lists in endFrame, so clearing here loses nothing that the input
    // questions need.
    current_.clear();
    placed_.clear();
    scrolling_.clear();
    containers_.clear();
    groups_.clear();
    ImGuiIO& io = ImGui::GetIO();
    // The root is one invisible window over the whole display, with no padding or border, so that
    // root coordinates equal screen pixels. It must not come to the front when clicked, or it
    // would cover the movable windows.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##neurogarden_gui", nullptr, flags);
    // Begin has read the padding and border by now. Popping them here keeps them from reaching the
    // windows and children opened later in the frame.
    ImGui::PopStyleVar(2);
    overlay_ = ImGui::GetCurrentWindow();
    // The root container and its base group stay on their stacks for the whole frame, so top() and
    // groups_.back() have something to return during a pass. The base group is a column as wide as
    // the display.
    containers_.push_back({Kind::Root, 0, 0, 0, 0, 0});
    groups_.push_back({false, io.DisplaySize.x, 0, 0, 0, 0});
}

void ImGuiGui::endFrame() {
    if (!inFrame_) return;
    // Containers and groups still open must end before the overlay does, since ImGui requires its
    // Begin and End calls to nest.
    closeAll();
    ImGui::End();
    // The finished lists become the ones that capturesPointer, capturesWheel and covered read.
    // Input is often asked about before the new frame has submitted its controls, when current_ is
    // still empty or partial.
    last_ = current_;
    lastPlaced_ = placed_;
    lastScrolling_ = scrolling_;
    inFrame_ = false;
    // Text buffers of fields no longer shown are dropped in a sweep each 120 frames, once unused
    // for more than 600. A field last shown in frame 1000 survives the sweep at 1560 (560 frames)
    // and goes at 1680.
    if (frame_ % 120 == 0)
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.frame > 600) it = texts_.erase(it);
            else ++it;
        }
}

void ImGuiGui::beginPass() {
    // A pass may run inside a frame the caller opened, or on its own. In the second case it opens
    // the frame itself and remembers that, so that endPass closes it; several passes can share a
    // frame opened by the caller.
    if (!inFrame_) {
        beginFrame();
        ownFrame_ = true;
    }
    passOpen_ = true;
}

void ImGuiGui::endPass() {
    passOpen_ = false;
    // Each pass cleans up what it left open, so a forgotten end call cannot shift the coordinates
    // or layout of the next pass in the same frame.
    closeAll();
    if (ownFrame_) {
        endFrame();
        ownFrame_ = false;
    }
}

void ImGuiGui::misuse(const char* what) {
    // At most one message a frame, since beginFrame resets the flag: a mistake in a GUI routine
    // usually repeats with each call and would flood the log. Later, different mistakes in the
    // same frame are not reported.
    if (misuseLogged_) return;
    misuseLogged_ = true;
    log::error(std::string("GUI: ") + what);
}

void ImGuiGui::closeContainer() {
    // Copied because the container is popped below while its kind and groupBase are still wanted.
    // Groups above the base group end first: ImGui needs them ended inside the window in which
    // they began.
    Container c = top();
    while (groups_.size() > c.groupBase + 1) {
        ImGui::EndGroup();
        groups_.pop_back();
    }
    // The root loses its extra groups but keeps its container and base group, which the rest of
    // the frame still uses; endFrame ends its window.
    if (c.kind == Kind::Root) return;
    // This is the container's base group. It was pushed without a BeginGroup, so it is popped
    // without an EndGroup.
    groups_.pop_back();
    if (c.kind == Kind::Window) ImGui::End();
    else ImGui::EndChild();
    containers_.pop_back();
}

void ImGuiGui::closeAll() {
    if (containers_.empty()) return;
    // Works from the innermost container outwards and stops at the root. Each one found here was
    // left open by the caller, so it is reported before being closed.
    while (containers_.size() > 1) {
        misuse("an area, scroll view or window was left open at the end of the pass");
        closeContainer();
    }
    if (groups_.size() > 1) misuse("a row or group was left open at the end of the pass");
    closeContainer();  // the root's own groups
}

// ---- pointer and keyboard

bool ImGuiGui::capturesPointer(Vec2 p) const {
    // Checks the rectangles of the last finished frame first, which also works without an ImGui
    // context. Screen coordinates are expected, as capture() stores them.
    for (const Rect& r : last_)
        if (r.contains(p)) return true;
    if (!ImGui::GetCurrentContext()) return false;
    const ImGuiContext& g = *GImGui;
    // A text field stays active after the press that began its edit; a press elsewhere ends
    // the edit and is the scene's as well.
    const bool editing = g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
    // Pressing an empty part of a window makes its MoveId active. On the overlay that press
    // belongs to the scene, so a MoveId counts only when it belongs to another root window; any
    // other active id is a control being held, wherever the pointer has gone since.
    if (g.ActiveId != 0 && g.ActiveIdWindow && !editing) {
        if (g.ActiveId != g.ActiveIdWindow->MoveId) return true;  // a control is held
        if (g.ActiveIdWindow->RootWindow != overlay_) return true;  // a window is dragged
    }
    // The overlay covers the whole display and is hovered nearly everywhere, so it does not count.
    // Areas and scroll views placed on it have it as their root window, which leaves their empty
    // parts to the scene as well.
    return g.HoveredWindow && g.HoveredWindow->RootWindow != overlay_;
}

bool ImGuiGui::capturesWheel(Vec2 p) const {
    // The empty part of a scroll view lets a press through to the scene but takes the wheel, so
    // the wheel scrolls the list without also acting on what lies behind it.
    if (capturesPointer(p)) return true;
    return std::any_of(lastScrolling_.begin(), lastScrolling_.end(), [&](const Rect& r) { return r.contains(p); });
}

bool ImGuiGui::capturesKeyboard() const {
    if (!ImGui::GetCurrentContext()) return false;
    const ImGuiContext& g = *GImGui;
    // A text field is being edited (io.WantTextInput says the same one frame late).
    return g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
}

// ---- helpers

void ImGuiGui::place(Rect r) { ImGui::SetCursorScreenPos(ImVec2(top().ox + r.x, top().oy + r.y)); }

namespace {

// Rectangles that do not meet give a width or height of 0, not a negative one; callers test for
// that to skip what is scrolled out of view.
Rect intersection(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// What the current window shows of its contents.
Rect clipNow() {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 a = dl->GetClipRectMin(), b = dl->GetClipRectMax();
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace

bool ImGuiGui::inWindow() const {
    // Looks through the whole stack, not just the top, so an area or scroll view nested in a
    // window counts as inside it.
    return std::any_of(containers_.begin(), containers_.end(), [](const Container& c) { return c.kind == Kind::Window; });
}

void ImGuiGui::capture(Rect abs) {
    // Root controls go in whole and in the order submitted, and covered() relies on that order.
    // Inside areas and scroll views only the visible part counts, so a button scrolled out of
    // sight does not take presses meant for the scene.
    if (top().kind == Kind::Root) {
        current_.push_back(abs);
        placed_.push_back(abs);
        return;
    }
    if (inWindow()) return;  // the window's own rectangle takes the pointer
    Rect shown = intersection(abs, clipNow());
    if (shown.width > 0 && shown.height > 0) current_.push_back(shown);
}

void ImGuiGui::occupy(Rect abs, Rect parentClip, bool scrolls) {
    // Has to run after BeginChild and before the container is pushed: top() and inWindow() then
    // still describe the parent, while ImGui's current window is already the child whose
    // scrollbars are read below.
    if (top().kind == Kind::Root) placed_.push_back(abs);
    Rect shown = intersection(abs, parentClip);
    if (shown.width <= 0 || shown.height <= 0) return;
    if (scrolls) scrolling_.push_back(shown);
    if (inWindow()) return;
    ImGuiWindow* child = ImGui::GetCurrentWindow();
    // The surface of an area or scroll view does not take the pointer, but its scrollbars do. They
    // are no controls of ours, so their visible parts are recorded here.
    const std::pair<bool, ImGuiAxis> bars[] = {{child->ScrollbarX, ImGuiAxis_X}, {child->ScrollbarY, ImGuiAxis_Y}};
    for (auto [present, axis] : bars) {
        if (!present) continue;
        ImRect r = ImGui::GetWindowScrollbarRect(child, axis);
        Rect b = intersection({r.Min.x, r.Min.y, r.Max.x - r.Min.x, r.Max.y - r.Min.y}, shown);
        if (b.width > 0 && b.height > 0) current_.push_back(b);
    }
}

bool ImGuiGui::covered(Rect abs) const {
    // Only root controls are tested, where overlapping rectangles come from separate calls. Areas
    // and windows return false here.
    if (containers_.empty() || containers_.back().kind != Kind::Root || !ImGui::GetCurrentContext()) return false;
    const ImVec2 m = ImGui::GetIO().MousePos;
    const Vec2 p{m.x, m.y};
    if (!abs.contains(p)) return false;
    // Finds this control in the last frame by its exact rectangle and looks for later ones under
    // the pointer, since what is submitted later is drawn on top. With buttons at x 0 to 100 and
    // then 50 to 150, a pointer at 60 covers the first but not the second. A control that is new
    // or has moved is not found and counts as uncovered.
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (last_[i] == abs) {
            for (std::size_t j = i + 1; j < last_.size(); ++j)
                if (last_[j].contains(p)) return true;
            return false;
        }
    return false;
}

void ImGuiGui::captureItem() {
    // Reads the rectangle of ImGui's most recent item, so it must directly follow the control,
    // before anything else is submitted.
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    noteControl({a.x, a.y, b.x - a.x, b.y - a.y});
    capture(lastRect_);
}

unsigned ImGuiGui::fixedKey(int kind, Rect r) const {
    // The id of a fixed control comes from its kind and rectangle, so it keeps its state while
    // other controls come and go around it. One that moves or changes size gets a new id and loses
    // an edit or drag in progress. The kind separates different controls at the same place.
    unsigned h = 2166136261u;
    h = mixHash(h, &kind, sizeof kind);
    return mixHash(h, &r, sizeof r);
}

unsigned ImGuiGui::nextKey(int kind) {
    unsigned h = 2166136261u;
    // Laid-out controls have no rectangle beforehand, so they are numbered in the order submitted
    // within their container. One that appears or disappears shifts the ids of those after it.
    // Labels and spaces take no number, so they can change freely.
    int seq = top().seq++;
    h = mixHash(h, &kind, sizeof kind);
    return mixHash(h, &seq, sizeof seq);
}

std::string ImGuiGui::editText(const char* id, const std::string& text, float width) {
    // The id depends on the id stack, so the caller must have pushed the control's key; the buffer
    // in texts_ is found by the same id from frame to frame.
    ImGuiID gid = ImGui::GetID(id);
    TextBuffer& b = texts_[gid];
    b.frame = frame_;
    // While the field is being edited it shows its own text (which the caller stores each
    // pass); otherwise the caller's. A caller whose text was replaced meanwhile (another
    // thing selected by the press that ends the edit) ends the edit with its own text.
    if (ImGui::GetActiveID() != gid) {
        b.text = text;
    } else if (text != b.text) {
        b.text = text;
        ImGui::ClearActiveID();
    }
    ImGui::SetNextItemWidth(clampWidth(width));
    // The mark is read and cleared at once, so it colours just this field. The saved copy decides
    // on the pop below.
    const bool marked = markNext_;
    markNext_ = false;
    if (marked) {
        ImGui::PushStyleColor(ImGuiCol_FrameBg, kMarkedField);
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, kMarkedField);
    }
    // The size passed is the string's capacity plus one for the terminating zero, which
    // std::string keeps room for. Longer input goes through resizeCallback.
    ImGui::InputText(id, b.text.data(), b.text.capacity() + 1, ImGuiInputTextFlags_CallbackResize, resizeCallback,
                     &b.text);
    if (marked) ImGui::PopStyleColor(2);
    // An offset of -1 means the item just submitted, so the request must come after InputText.
    if (focusNext_) {
        focusNext_ = false;
        ImGui::SetKeyboardFocusHere(-1);
    }
    return b.text;
}

int ImGuiGui::grid(float x, float y, float w, float h, int selected, const std::vector<std::string>& texts,
                   int xCount, bool idle) {
    int n = static_cast<int>(texts.size());
    if (n == 0) return selected;
    int cols = std::max(1, xCount);
    // Rounds up, so a last, partly filled row counts: 7 texts in 3 columns make (7 + 2) / 3 = 3
    // rows. The gaps are taken off before the size is shared out: 200 pixels in 3 columns give
    // (200 - 4) / 3, about 65 each.
    int rows = (n + cols - 1) / cols;
    const float gap = 2;
    float cw = std::max((w - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols), 4.0f);
    float ch = std::max((h - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows), 4.0f);
    int result = selected;
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        ImGui::SetCursorScreenPos(ImVec2(x + static_cast<float>(c) * (cw + gap), y + static_cast<float>(r) * (ch + gap)));
        // An index outside the list, such as -1, highlights nothing and is returned unchanged
        // until a cell is pressed.
        bool on = i == selected;
        if (on) {
            ImGui::PushStyleColor(ImGuiCol_Button, kChosen);
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kChosenHover);
        }
        // The index separates cells with equal texts, which otherwise share the id part "g".
        ImGui::PushID(i);
        const std::string& t = texts[static_cast<std::size_t>(i)];
        if (idle)
            idleButton(ImGui::GetCursorScreenPos(), ImVec2(cw, ch), t, ImGui::GetColorU32(ImGuiCol_Button));
        else if (fittedButton(labelOf(t, "g"), t, ImVec2(cw, ch)))
            result = i;
        ImGui::PopID();
        if (on) ImGui::PopStyleColor(2);
    }
    return result;
}

// `a` is the value at the left (or bottom) end, `b` at the right (or top); either order.
float ImGuiGui::slider(float value, float a, float b, float width, float height, bool vertical) {
    // ImGui works on a position from 0 to 1, which allows ranges that run backwards: from 100 down
    // to 0 the span is -100, a value of 30 sits at 0.7, and dragging to 0.5 gives 100 - 50 = 50.
    // An empty range sits at 0, as does a value that is not a number.
    float span = b - a;
    float t = span != 0 ? std::clamp((value - a) / span, 0.0f, 1.0f) : 0.0f;
    if (!std::isfinite(t)) t = 0;
    float before = t;
    bool changed;
    const ImGuiSliderFlags flags = ImGuiSliderFlags_NoRoundToFormat | ImGuiSliderFlags_AlwaysClamp;
    if (vertical) {
        changed = ImGui::VSliderFloat("###v", ImVec2(std::max(width, 4.0f), std::max(height, 4.0f)), &t, 0, 1, "", flags);
    } else {
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 1));
        ImGui::SetNextItemWidth(clampWidth(width));
        changed = ImGui::SliderFloat("###h", &t, 0, 1, "", flags);
        ImGui::PopStyleVar();
    }
    // Without a drag the caller's own value comes back untouched. Mapping it there and back would
    // add rounding errors and would pull a value outside the range to its end just by showing it.
    if (!changed || t == before) return value;
    return a + t * span;
}

// ---- fixed controls

bool ImGuiGui::button(Rect r, std::string_view text) {
    place(r);
    const Rect abs{top().ox + r.x, top().oy + r.y, r.width, r.height};
    // The rectangle is recorded even when the button is idle: covered() looks for it in the next
    // frame, and the scene must not get the press either.
    const bool idle = covered(abs);
    capture(abs);
    noteControl(abs, idle);
    if (idle) {
        idleButton(ImVec2(abs.x, abs.y), ImVec2(clampWidth(r.width), clampWidth(r.height)), text,
                   ImGui::GetColorU32(ImGuiCol_Button));
        return false;
    }
    // The pushed key gives the button its identity, while labelOf keeps the caption out of it.
    // Different fixed controls can therefore all use short labels such as "b".
    ImGui::PushID(static_cast<int>(fixedKey(1, r)));
    bool pressed = fittedButton(labelOf(text, "b"), text, ImVec2(clampWidth(r.width), clampWidth(r.height)));
    ImGui::PopID();
    return pressed;
}

void ImGuiGui::label(Rect r, std::string_view text) {
    ImVec2 a{top().ox + r.x, top().oy + r.y};
    ImVec2 b{a.x + r.width, a.y + r.height};
    // A text that fits the width only without the margins ("1 -" in 20 pixels) gives them up
    // rather than wrapping.
    const float need = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    // The normal layout needs 4 pixels of margins. An 18-pixel text in a 20-pixel label fails that
    // (22 > 20) but fits bare, so it is centred 1 pixel in on a single line. Texts with line
    // breaks take the wrapping path. Labels record no rectangle, so presses on them go through to
    // the scene.
    if (need + 4 > r.width && need <= r.width + 2 && text.find('\n') == std::string_view::npos) {
        drawText(ImGui::GetWindowDrawList(), ImVec2(a.x + std::max((r.width - need) * 0.5f, 0.0f), a.y + 3), a, b, text, 0);
        return;
    }
    drawText(ImGui::GetWindowDrawList(), ImVec2(a.x + 2, a.y + 3), a, b, text, std::max(r.width - 4, 1.0f));
}

void ImGuiGui::box(Rect r, std::string_view text) {
    ImVec2 a{top().ox + r.x, top().oy + r.y};
    ImVec2 b{a.x + r.width, a.y + r.height};
    // Unlike a label, a box takes the pointer, so a press on a panel's background does not reach
    // the scene. Submitted before its controls, it does not cover them, since covered() looks only
    // at later rectangles.
    capture({a.x, a.y, r.width, r.height});
    ImDrawList* dl = ImGui::GetWindowDrawList();
    drawBox(dl, a, b);
    if (!text.empty()) {
        ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
        drawText(dl, ImVec2(a.x + std::max((r.width - size.x) * 0.5f, 2.0f), a.y + 3), a, b, text, 0);
    }
}

std::string ImGuiGui::textField(Rect r, const std::string& text) {
    place(r);
    capture({top().ox + r.x, top().oy + r.y, r.width, r.height});
    noteControl({top().ox + r.x, top().oy + r.y, r.width, r.height});
    ImGui::PushID(static_cast<int>(fixedKey(2, r)));
    std::string out = editText("###t", text, r.width);
    ImGui::PopID();
    return out;
}

bool ImGuiGui::toggle(Rect r, bool value, std::string_view text) {
    place(r);
    const Rect abs{top().ox + r.x, top().oy + r.y, r.width, r.height};
    const bool idle = covered(abs);
    capture(abs);
    noteControl(abs, idle);
    if (idle) {
        // The box and its mark as they look at rest, and the text beside them.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const float side = ImGui::GetFrameHeight();
        const ImVec2 a{abs.x, abs.y}, b{abs.x + side, abs.y + side};
        dl->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_FrameBg), ImGui::GetStyle().FrameRounding);
        if (value) {
            const float pad = side * 0.25f;
            dl->AddRectFilled(ImVec2(a.x + pad, a.y + pad), ImVec2(b.x - pad, b.y - pad), ImGui::GetColorU32(ImGuiCol_CheckMark));
        }
        const float x = b.x + ImGui::GetStyle().ItemInnerSpacing.x;
        drawText(dl, ImVec2(x, abs.y + ImGui::GetStyle().FramePadding.y), ImVec2(x, abs.y),
                 ImVec2(abs.x + std::max(r.width, side), abs.y + std::max(r.height, side)), text, 0);
        // Under another control the toggle is only drawn; the value goes back unchanged and ImGui
        // gets no item to press.
        return value;
    }
    ImGui::PushID(static_cast<int>(fixedKey(3, r)));
    // Checkbox flips this copy when clicked, so the result is the new state and the caller has to
    // store it.
    bool v = value;
    ImGui::Checkbox(labelOf(text, "c").c_str(), &v);
    ImGui::PopID();
    return v;
}

int ImGuiGui::selectionGrid(Rect r, int selected, const std::vector<std::string>& texts, int xCount) {
    float x = top().ox + r.x, y = top().oy + r.y;
    const bool idle = covered({x, y, r.width, r.height});
    capture({x, y, r.width, r.height});
    noteControl({x, y, r.width, r.height}, idle);
    ImGui::PushID(static_cast<int>(fixedKey(4, r)));
    int out = grid(x, y, r.width, r.height, selected, texts, xCount, idle);
    ImGui::PopID();
    return out;
}

int ImGuiGui::toolbar(Rect r, int selected, const std::vector<std::string>& texts) {
    float x = top().ox + r.x, y = top().oy + r.y;
    const bool idle = covered({x, y, r.width, r.height});
    capture({x, y, r.width, r.height});
    noteControl({x, y, r.width, r.height}, idle);
    ImGui::PushID(static_cast<int>(fixedKey(5, r)));
    // As many columns as texts puts them all in a single row. An empty list is handled inside
    // grid(), which returns the selection as it was.
    int out = grid(x, y, r.width, r.height, selected, texts, static_cast<int>(texts.size()), idle);
    ImGui::PopID();
    return out;
}

float ImGuiGui::horizontalSlider(Rect r, float value, float left, float right) {
    place(r);
    capture({top().ox + r.x, top().oy + r.y, r.width, r.height});
    noteControl({top().ox + r.x, top().oy + r.y, r.width, r.height});
    ImGui::PushID(static_cast<int>(fixedKey(6, r)));
    float v = slider(value, left, right, r.width, r.height, false);
    ImGui::PopID();
    return v;
}

float ImGuiGui::verticalSlider(Rect r, float value, float top, float bottom) {
    place(r);
    // The parameter named top hides the method top() here, hence containers_.back(). The ends are
    // passed to slider() as bottom, then top, because ImGui's vertical slider has its start at the
    // bottom.
    capture({containers_.back().ox + r.x, containers_.back().oy + r.y, r.width, r.height});
    noteControl({containers_.back().ox + r.x, containers_.back().oy + r.y, r.width, r.height});
    ImGui::PushID(static_cast<int>(fixedKey(7, r)));
    float v = slider(value, bottom, top, r.width, r.height, true);
    ImGui::PopID();
    return v;
}

float ImGuiGui::horizontalScrollbar(Rect r, float value, float size, float left, float right) {
    place(r);
    capture({top().ox + r.x, top().oy + r.y, r.width, r.height});
    noteControl({top().ox + r.x, top().oy + r.y, r.width, r.height});
    ImGui::PushID(static_cast<int>(fixedKey(8, r)));
    // The value is the near edge of the visible part, so its range ends one part early: showing 20
    // of 0 to 100, it runs from 0 to 80.
    float end = right - size;
    float v = slider(value, left, end, r.width, r.height, false);
    ImGui::PopID();
    return v;
}

// ---- areas and scroll views

void ImGuiGui::beginArea(Rect r, bool boxed) {
    place(r);
    ImVec2 a{top().ox + r.x, top().oy + r.y};
    // Taken before BeginChild, while the current draw list is still the parent's; afterwards it
    // would give the child's own clip. The box is drawn into the parent for the same reason, as
    // the child has no background.
    const Rect parentClip = clipNow();
    if (boxed) drawBox(ImGui::GetWindowDrawList(), a, ImVec2(a.x + r.width, a.y + r.height));
    // The id is worked out and the key popped again before the child opens, because ImGui expects
    // the id stack to be balanced within each window.
    ImGui::PushID(static_cast<int>(fixedKey(10, r)));
    ImGuiID id = ImGui::GetID("area");
    ImGui::PopID();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, boxed ? ImVec2(4, 4) : ImVec2(0, 0));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings;
    if (boxed) flags |= ImGuiWindowFlags_AlwaysUseWindowPadding;
    ImGui::BeginChild(id, ImVec2(clampWidth(r.width), clampWidth(r.height)), false, flags);
    ImGui::PopStyleVar();
    occupy({a.x, a.y, r.width, r.height}, parentClip, false);
    ImVec2 wp = ImGui::GetWindowPos();
    // The origin is the child's corner, so fixed controls inside are placed relative to it and
    // ignore the box padding, while laid-out ones start after it. The size of groups_ is read
    // before the base group is pushed, which makes groupBase the index of that group.
    containers_.push_back({Kind::Area, wp.x, wp.y, 0, groups_.size(), 0});
    groups_.push_back({false, ImGui::GetContentRegionAvail().x, 0, 0, 0, 0});
}

void ImGuiGui::endArea() {
    if (top().kind != Kind::Area) return misuse("endArea without beginArea");
    closeContainer();
}

Vec2 ImGuiGui::beginScrollView(Rect r, Vec2 scroll, Rect view) {
    place(r);
    const Rect abs{top().ox + r.x, top().oy + r.y, r.width, r.height};
    const Rect parentClip = clipNow();
    unsigned key = fixedKey(11, r);
    ImGui::PushID(static_cast<int>(key));
    ImGuiID id = ImGui::GetID("scroll");
    ImGui::PopID();
    // A caller that hands back what it got last time leaves the scrolling to ImGui, so wheel and
    // scrollbar movements take hold. A different value is the caller's own jump and is set.
    // Negative values become 0, since ImGui reads them as leaving that axis alone.
    auto known = scrolls_.find(key);
    if (known == scrolls_.end() || !(known->second == scroll))
        ImGui::SetNextWindowScroll(ImVec2(std::max(scroll.x, 0.0f), std::max(scroll.y, 0.0f)));
    ImGui::SetNextWindowContentSize(ImVec2(view.width, view.height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings;
    if (view.width > r.width) flags |= ImGuiWindowFlags_HorizontalScrollbar;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(id, ImVec2(clampWidth(r.width), clampWidth(r.height)), false, flags);
    ImGui::PopStyleVar();
    occupy(abs, parentClip, true);
    Vec2 s{ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImVec2 wp = ImGui::GetWindowPos();
    // The scroll and the view's corner are taken off the origin, so controls can be given in view
    // coordinates. With the child at y 100, scrolled by 40, and a view starting at 0, a control at
    // y 50 appears at 100 - 40 + 50 = 110.
    containers_.push_back({Kind::ScrollView, wp.x - s.x - view.x, wp.y - s.y - view.y, 0, groups_.size(), key});
    groups_.push_back({false, view.width, 0, 0, 0, 0});
    // Stored as ImGui reports it, after limiting it to the content, because the next call compares
    // the caller's value with this one.
    scrolls_[key] = s;
    return s;
}

void ImGuiGui::endScrollView() {
    if (top().kind != Kind::ScrollView) return misuse("endScrollView without beginScrollView");
    closeContainer();
}

Vec2 ImGuiGui::beginLayoutScrollView(Vec2 scroll) {
    Group& parent = groups_.back();
    if (parent.horizontal && parent.items > 0) ImGui::SameLine();
    ++parent.items;
    // The sequence number alone would repeat in other containers; the window's id mixed in keeps
    // their stored scroll positions apart.
    unsigned key = nextKey(12) ^ static_cast<unsigned>(ImGui::GetID("layout-scroll"));
    ImGui::PushID(static_cast<int>(key));
    ImGuiID id = ImGui::GetID("scroll");
    ImGui::PopID();
    auto known = scrolls_.find(key);
    if (known == scrolls_.end() || !(known->second == scroll))
        ImGui::SetNextWindowScroll(ImVec2(std::max(scroll.x, 0.0f), std::max(scroll.y, 0.0f)));
    const Rect parentClip = clipNow();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // A size of 0 in both directions takes all the room left in the parent, so the real size is
    // read back from the window below.
    ImGui::BeginChild(id, ImVec2(0, 0), false,
                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    ImVec2 wp = ImGui::GetWindowPos(), ws = ImGui::GetWindowSize();
    occupy({wp.x, wp.y, ws.x, ws.y}, parentClip, true);
    Vec2 s{ImGui::GetScrollX(), ImGui::GetScrollY()};
    containers_.push_back({Kind::LayoutScrollView, wp.x - s.x, wp.y - s.y, 0, groups_.size(), key});
    groups_.push_back({false, ImGui::GetContentRegionAvail().x, 0, 0, 0, 0});
    scrolls_[key] = s;
    return s;
}

void ImGuiGui::endLayoutScrollView() {
    if (top().kind != Kind::LayoutScrollView) return misuse("endLayoutScrollView without beginLayoutScrollView");
    closeContainer();
}

// ---- rows and groups

namespace {
constexpr int kRowKey = 100, kColumnKey = 101;
}

float ImGuiGui::beginItem(LayoutOpts o, float contentWidth) {
    // Each laid-out control passes through here first: it continues the row if there is one,
    // counts the item and returns its width. The order of choice is a given width, then the
    // content's own width, then a share of the space. Widths that do not expand add to g.fixed,
    // which closeGroup stores for the next pass.
    Group& g = groups_.back();
    if (g.horizontal && g.items > 0) ImGui::SameLine();
    ++g.items;
    if (o.width > 0) {
        g.fixed += o.width;
        return o.width;
    }
    if (!o.expandWidth) {
        g.fixed += contentWidth;
        return contentWidth;
    }
    if (!g.horizontal) return std::max(1.0f, std::min(g.width, ImGui::GetContentRegionAvail().x));
    // In a row, expanding controls share what the fixed ones left in the previous frame.
    float spacing = ImGui::GetStyle().ItemSpacing.x;
    // How many controls will expand is not known until the row ends, so the sums of its last pass
    // are used. In a 300-pixel row with 96 fixed, 3 items, 2 of them expanding, and a spacing of
    // 4, each gets (300 - 96 - 8) / 2 = 98. A row seen for the first time gives the control all
    // that is left.
    auto it = rows_.find(g.key);
    float w;
    if (it == rows_.end()) {
        w = g.width - g.fixed - spacing * static_cast<float>(g.items - 1);
    } else {
        float free = g.width - it->second.fixed - spacing * static_cast<float>(std::max(it->second.items - 1, 0));
        w = free / static_cast<float>(std::max(it->second.expanders, 1));
    }
    ++g.expanders;
    return std::max(w, 10.0f);
}

void ImGuiGui::openGroup(bool horizontal, bool boxed) {
    Group& parent = groups_.back();
    float w;
    if (parent.horizontal) {
        w = beginItem({}, 0);  // a group in a row expands
    } else {
        ++parent.items;
        w = std::max(1.0f, std::min(parent.width, ImGui::GetContentRegionAvail().x));
    }
    // The key must come out the same in each pass, since rows_ and boxSizes_ carry the group's
    // measurements from one pass to the next under it.
    unsigned key = nextKey(horizontal ? kRowKey : kColumnKey) ^ static_cast<unsigned>(ImGui::GetID("group"));
    const ImVec2 start = ImGui::GetCursorScreenPos();
    if (boxed) {
        // The fill must lie behind the contents, so it is drawn first, at the size the box
        // had in the last pass; the edge follows at the end, at this pass's size.
        if (auto it = boxSizes_.find(key); it != boxSizes_.end())
            ImGui::GetWindowDrawList()->AddRectFilled(start, ImVec2(start.x + it->second.x, start.y + it->second.y),
                                                      kBoxFill, 3.0f);
    }
    ImGui::BeginGroup();
    if (boxed) {
        // ImGui adds its item spacing after this empty item, so its height is the padding less
        // that spacing: 2 + 2 pixels make the margin of 4. The contents lose the padding on both
        // sides, so a 200-pixel box leaves them 192.
        ImGui::Dummy(ImVec2(0, kGroupPadding - ImGui::GetStyle().ItemSpacing.y));
        ImGui::Indent(kGroupPadding);
        w = std::max(1.0f, w - 2 * kGroupPadding);
    }
    groups_.push_back({horizontal, w, 0, key, 0, 0, boxed});
}

void ImGuiGui::closeGroup(bool horizontal) {
    // The base group belongs to the container and may not be closed by the caller; a group of the
    // other direction is refused as well. Either way nothing is popped, and closeContainer clears
    // up what remains open.
    if (groups_.size() <= top().groupBase + 1 || groups_.back().horizontal != horizontal)
        return misuse(horizontal ? "endHorizontal without beginHorizontal" : "endVertical without beginVertical");
    const Group g = groups_.back();
    // Only rows need their sums kept, as only there do expanding controls share the width. A row
    // whose contents change therefore settles one pass later.
    if (horizontal) rows_[g.key] = {g.fixed, g.expanders, g.items};
    if (g.boxed) {
        // The indent is undone before the closing item, so that this one starts at the box's left
        // edge and its full width stretches the group to the whole column.
        ImGui::Unindent(kGroupPadding);
        // The box spans the whole column, with the same margin below as above.
        ImGui::Dummy(ImVec2(g.width + 2 * kGroupPadding, kGroupPadding - ImGui::GetStyle().ItemSpacing.y));
    }
    ImGui::EndGroup();
    if (g.boxed) {
        // Right after EndGroup the last item is the whole group, so this rectangle encloses the
        // contents and margins. Its size is stored for the fill drawn in the next pass.
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        boxSizes_[g.key] = Vec2{b.x - a.x, b.y - a.y};
        ImGui::GetWindowDrawList()->AddRect(a, b, kBoxEdge, 3.0f);
    }
    groups_.pop_back();
}

void ImGuiGui::beginHorizontal() { openGroup(true); }
void ImGuiGui::endHorizontal() { closeGroup(true); }
void ImGuiGui::beginVertical(bool boxed) { openGroup(false, boxed); }
void ImGuiGui::endVertical() { closeGroup(false); }

// ---- laid-out controls

void ImGuiGui::layoutLabel(std::string_view text, LayoutOpts o) {
    const char* b = text.data();
    const char* e = text.data() + text.size();
    float contentW = ImGui::CalcTextSize(b, e).x + 4;
    float w = beginItem(o, contentW);
    bool row = groups_.back().horizontal;
    // In a row the text stays on one line (-1 turns wrapping off) and is at least as high as a
    // button, with the same top offset, so that their texts line up. In a column it wraps at the
    // given width and the height follows the number of lines.
    ImVec2 size = ImGui::CalcTextSize(b, e, false, row ? -1.0f : w);
    float h = row ? std::max(ImGui::GetFrameHeight(), size.y) : size.y + 3;
    if (o.height > 0) h = o.height;
    ImVec2 p = ImGui::GetCursorScreenPos();
    // The text is drawn straight into the draw list, which ImGui's layout does not see; this empty
    // item reserves its place.
    ImGui::Dummy(ImVec2(w, h));
    float dy = row ? ImGui::GetStyle().FramePadding.y : 1.0f;
    drawText(ImGui::GetWindowDrawList(), ImVec2(p.x + 2, p.y + dy), p, ImVec2(p.x + w, p.y + h), text,
             row ? 0.0f : std::max(w - 2, 1.0f));
}

bool ImGuiGui::layoutButton(std::string_view text, LayoutOpts o) {
    float contentW = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x + ImGui::GetStyle().FramePadding.x * 2;
    float w = beginItem(o, contentW);
    ImGui::PushID(static_cast<int>(nextKey(1)));
    // A height of 0 lets ImGui derive it from the font and the frame padding.
    bool pressed = fittedButton(labelOf(text, "b"), text, ImVec2(w, o.height > 0 ? o.height : 0));
    ImGui::PopID();
    captureItem();
    return pressed;
}

std::string ImGuiGui::layoutTextField(const std::string& text, LayoutOpts o) {
    // The width follows the text but stays at 60 pixels or more, so that an empty field can still
    // be clicked.
    float contentW = std::max(60.0f, ImGui::CalcTextSize(text.c_str()).x + ImGui::GetStyle().FramePadding.x * 2);
    float w = beginItem(o, contentW);
    ImGui::PushID(static_cast<int>(nextKey(2)));
    std::string out = editText("###t", text, w);
    ImGui::PopID();
    captureItem();
    return out;
}

bool ImGuiGui::layoutToggle(bool value, std::string_view text, LayoutOpts o) {
    const ImGuiStyle& st = ImGui::GetStyle();
    float contentW = ImGui::GetFrameHeight() + st.ItemInnerSpacing.x +
                     ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    beginItem(o, contentW);
    ImGui::PushID(static_cast<int>(nextKey(3)));
    bool v = value;
    ImGui::Checkbox(labelOf(text, "c").c_str(), &v);
    ImGui::PopID();
    captureItem();
    return v;
}

int ImGuiGui::layoutToolbar(int selected, const std::vector<std::string>& texts, LayoutOpts o) {
    return layoutSelectionGrid(selected, texts, static_cast<int>(std::max<std::size_t>(texts.size(), 1)), o);
}

int ImGuiGui::layoutSelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, LayoutOpts o) {
    const ImGuiStyle& st = ImGui::GetStyle();
    int cols = std::max(1, xCount);
    int n = static_cast<int>(texts.size());
    int rows = std::max(1, (n + cols - 1) / cols);
    float widest = 0;
    for (auto& t : texts) widest = std::max(widest, ImGui::CalcTextSize(t.c_str()).x);
    // All columns are as wide as the widest text needs. With 40 pixels of text, 4 of padding on
    // each side and 3 columns, that is 48 * 3 plus two gaps of 2, or 148. The 2 must match the gap
    // in grid().
    float contentW = (widest + st.FramePadding.x * 2) * static_cast<float>(cols) + 2 * static_cast<float>(cols - 1);
    float w = beginItem(o, contentW);
    float h = o.height > 0 ? o.height : ImGui::GetFrameHeight() * static_cast<float>(rows) + 2 * static_cast<float>(rows - 1);
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::PushID(static_cast<int>(nextKey(4)));
    int out = grid(p.x, p.y, w, h, selected, texts, cols, false);
    ImGui::PopID();
    // grid() places its cells at absolute positions and leaves the cursor after the last one.
    // Going back and reserving the whole rectangle makes it a single item, for the layout as well
    // as for captureItem().
    ImGui::SetCursorScreenPos(p);
    ImGui::Dummy(ImVec2(w, h));
    captureItem();
    return out;
}

float ImGuiGui::layoutHorizontalSlider(float value, float left, float right, LayoutOpts o) {
    float w = beginItem(o, 100);
    ImGui::PushID(static_cast<int>(nextKey(6)));
    // A height of 0 is fine here, since slider() uses the height only for vertical ones.
    float v = slider(value, left, right, w, 0, false);
    ImGui::PopID();
    captureItem();
    return v;
}

float ImGuiGui::layoutVerticalSlider(float value, float top, float bottom, LayoutOpts o) {
    // A vertical slider keeps its own width unless one is given, and fills the height left.
    LayoutOpts fixed = o;
    fixed.expandWidth = false;
    float w = beginItem(fixed, 18);
    // Without a given height it takes what is left of the container, less 2 pixels, but stays at
    // 40 or more so that it can still be dragged.
    float h = o.height > 0 ? o.height : std::max(40.0f, ImGui::GetContentRegionAvail().y - 2);
    ImGui::PushID(static_cast<int>(nextKey(7)));
    float v = slider(value, bottom, top, w, h, true);
    ImGui::PopID();
    captureItem();
    return v;
}

float ImGuiGui::layoutHorizontalScrollbar(float value, float size, float left, float right, LayoutOpts o) {
    float w = beginItem(o, 100);
    ImGui::PushID(static_cast<int>(nextKey(8)));
    float v = slider(value, left, right - size, w, 0, false);
    ImGui::PopID();
    captureItem();
    return v;
}

void ImGuiGui::space(float pixels) {
    Group& g = groups_.back();
    if (g.horizontal) {
        if (g.items > 0) ImGui::SameLine();
        ++g.items;
        // In a row the gap counts as fixed width, so the expanding controls shrink to make room
        // for it. In a column it only moves the next item down.
        g.fixed += pixels;
        ImGui::Dummy(ImVec2(std::max(pixels, 0.0f), 1));
    } else {
        ImGui::Dummy(ImVec2(1, std::max(pixels, 0.0f)));
    }
}

// ---- marks

void ImGuiGui::tooltip(std::string_view text) {
    // Belongs to the control submitted just before, so it has to be called right after that one. A
    // control that was drawn idle gets no tooltip, as another one lies over it.
    if (text.empty() || lastIdle_ || lastRect_.width <= 0 || !ImGui::GetCurrentContext()) return;
    const ImVec2 m = ImGui::GetIO().MousePos;
    // Only where this control is what the pointer is on: not under a window or panel drawn
    // over it, not while a control is held.
    if (!lastRect_.contains({m.x, m.y}) || !ImGui::IsWindowHovered() || ImGui::IsAnyItemActive()) return;
    const double now = ImGui::GetTime();
    // Reaching another control restarts the wait. The rectangle stands for the control, so one
    // that moves under the pointer restarts it too.
    if (!(tipRect_ == lastRect_)) {
        tipRect_ = lastRect_;
        tipSince_ = now;
    }
    if (now - tipSince_ < kTooltipDelay) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(320);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

void ImGuiGui::swatch(Rect r, Color c) {
    ImVec2 a{top().ox + r.x, top().oy + r.y};
    ImVec2 b{a.x + r.width, a.y + r.height};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Draws only: the rectangle is not recorded, so a swatch does not take the pointer by itself.
    dl->AddRectFilled(a, b, ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)), 2.0f);
    dl->AddRect(a, b, kBoxEdge, 2.0f);
}

// ---- windows

Rect ImGuiGui::window(int id, Rect r, const std::function<void(int)>& contents, std::string_view title,
                      bool resizable) {
    // Placed where the caller says, unless that is what this window returned last: then the
    // user may be dragging (or sizing) it and ImGui knows better.
    auto known = windows_.find(id);
    const bool told = known == windows_.end() || !(known->second == r);
    if (told) ImGui::SetNextWindowPos(ImVec2(r.x, r.y), ImGuiCond_Always);
    // A window of fixed size gets the caller's size in each pass, so it can change while the
    // position is left to the user. A resizable one is told its size just when the caller passes
    // something other than the last result.
    if (told || !resizable) ImGui::SetNextWindowSize(ImVec2(clampWidth(r.width), clampWidth(r.height)), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    std::string name = "###neurogarden_window_" + std::to_string(id);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoSavedSettings;
    if (!resizable) flags |= ImGuiWindowFlags_NoResize;
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    ImVec2 wp = ImGui::GetWindowPos();
    // The size on screen replaces the one asked for, since the user may have dragged an edge; the
    // title, the layout width and the returned rectangle then follow it.
    if (resizable) {
        const ImVec2 size = ImGui::GetWindowSize();
        r.width = size.x;
        r.height = size.y;
    }
    if (!title.empty()) {
        ImVec2 size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
        ImVec2 b{wp.x + r.width, wp.y + r.height};
        drawText(ImGui::GetWindowDrawList(), ImVec2(wp.x + std::max((r.width - size.x) * 0.5f, 2.0f), wp.y + 2), wp,
                 b, title, 0);
    }
    containers_.push_back({Kind::Window, wp.x, wp.y, 0, groups_.size(), 0});
    groups_.push_back({false, r.width, 0, 0, 0, 0});
    // Runs with the window's container on top, so the controls in it are placed relative to the
    // window's corner.
    if (contents) contents(id);
    // Containers the contents left open are closed first. Otherwise the closeContainer below would
    // end one of those instead of the window.
    while (top().kind != Kind::Window) {
        misuse("an area, scroll view or row was left open inside a window");
        closeContainer();
    }
    closeContainer();
    Rect out{wp.x, wp.y, r.width, r.height};
    // Remembered for the comparison at the top of the next call. The caller should store the
    // returned rectangle and pass it back; passing its first one each time would undo any drag.
    windows_[id] = out;
    // Recorded whole: anywhere on a window takes the pointer, which is why capture() and occupy()
    // skip the controls inside one.
    current_.push_back(out);
    placed_.push_back(out);
    return out;
}

}  // namespace host::gl
