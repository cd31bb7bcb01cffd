/*
 * Stands in for a user and a screen: scripting calls queue Script entries, and each interactive
 * control records itself in current_ and then searches the queue for an entry that answers it. The
 * fixed and laid-out forms share pressed(), field(), chosen() and slid(), so both are numbered in
 * one sequence per kind. Stacks of origins and parents place nested controls. endPass() moves the
 * finished list to last_, which the queries read, so a test scripts input, runs a pass between
 * beginPass() and endPass(), and then inspects the result.
 */
#include "host/gui/gui_recorder.h"

#include <algorithm>

namespace host {

// ---- scripting

namespace {
// The other fields keep their defaults; each scripting method fills in just what the matching test
// for its kind of script reads.
GuiRecorder::Script make(GuiRecorder::Script::What w) {
    GuiRecorder::Script s;
    s.what = w;
    return s;
}
}  // namespace

void GuiRecorder::press(std::string text) { Script s = make(Script::Press);
    s.text = std::move(text);
    scripts_.push_back(s); }
// n counts from 0, because the control calls count their predecessors before recording themselves.
void GuiRecorder::pressNth(Kind kind, int n) {
    Script s = make(Script::PressNth);
    s.kind = kind;
    s.n = n;
    scripts_.push_back(s);
}
void GuiRecorder::type(int index, std::string text) {
    Script s = make(Script::Type);
    s.text = std::move(text);
    s.n = index;
    scripts_.push_back(s);
}
void GuiRecorder::typeAt(Rect r, std::string text) {
    Script s = make(Script::TypeAt);
    s.text = std::move(text);
    s.rect = r;
    scripts_.push_back(s);
}
// The state travels in the float `value`; the toggles read it back as "not 0".
void GuiRecorder::setToggle(std::string text, bool value) {
    Script s = make(Script::Toggle);
    s.text = std::move(text);
    s.value = value ? 1.0f : 0.0f;
    scripts_.push_back(s);
}
void GuiRecorder::choose(Kind kind, int n, int item) {
    Script s = make(Script::Choose);
    s.kind = kind;
    s.n = n;
    s.item = item;
    scripts_.push_back(s);
}
void GuiRecorder::chooseItem(std::string itemText) { Script s = make(Script::ChooseItem);
    s.text = std::move(itemText);
    scripts_.push_back(s); }
void GuiRecorder::slide(Kind kind, int n, float value) {
    Script s = make(Script::Slide);
    s.kind = kind;
    s.n = n;
    s.value = value;
    scripts_.push_back(s);
}
void GuiRecorder::dragWindow(int id, Rect to) {
    Script s = make(Script::Drag);
    s.n = id;
    s.rect = to;
    scripts_.push_back(s);
}

// Hands out the oldest unused script that matches. Marking it used, rather than erasing it, keeps
// the returned pointer valid while the caller reads it, and lets repeated scripts reach successive
// controls: press("OK") twice presses the first two "OK" buttons, one each.
GuiRecorder::Script* GuiRecorder::take(Script::What w, const std::function<bool(const Script&)>& match) {
    for (auto& s : scripts_)
        if (!s.used && s.what == w && match(s)) {
            s.used = true;
            return &s;
        }
    return nullptr;
}

// ---- queries

std::vector<const GuiRecorder::Control*> GuiRecorder::all(Kind kind) const {
    // The pointers lead into last_, so they hold only until the next endPass() replaces it.
    std::vector<const Control*> out;
    for (auto& c : last_)
        if (c.kind == kind) out.push_back(&c);
    return out;
}
// With several equal captions the one drawn first is returned.
const GuiRecorder::Control* GuiRecorder::find(Kind kind, std::string_view text) const {
    for (auto& c : last_)
        if (c.kind == kind && c.text == text) return &c;
    return nullptr;
}
const GuiRecorder::Control* GuiRecorder::findContaining(Kind kind, std::string_view fragment) const {
    for (auto& c : last_)
        if (c.kind == kind && c.text.find(fragment) != std::string::npos) return &c;
    return nullptr;
}

namespace {
// Labels, swatches, pictures and spaces only show something; they take no pointer.
bool placed(const GuiRecorder::Control& c) {
    using K = GuiRecorder::Kind;
    switch (c.kind) {
        case K::Label: case K::Swatch: case K::Space: case K::Image: case K::Polyline: case K::Fill: return false;
        // Laid-out controls are recorded with zero size, so there is no rectangle to test for
        // them.
        default: return !c.laidOut && c.rect.width > 0 && c.rect.height > 0;
    }
}
// Window is left out on purpose of this test's callers: a window takes the pointer over its whole
// rectangle, whereas an area or scroll view leaves its empty part to the scene.
bool container(GuiRecorder::Kind k) { return k == GuiRecorder::Kind::Area || k == GuiRecorder::Kind::ScrollView; }
}  // namespace

// Reads last_ even during a pass, so the answer does not depend on how much of the current pass is
// drawn.
bool GuiRecorder::capturesPointer(Vec2 p) const {
    for (auto& c : last_)
        if (placed(c) && !container(c.kind) && c.rect.contains(p)) return true;
    return false;
}

// Unlike capturesPointer(), this counts areas and scroll views too.
bool GuiRecorder::capturesWheel(Vec2 p) const {
    for (auto& c : last_)
        if (placed(c) && c.rect.contains(p)) return true;
    return false;
}

std::vector<Rect> GuiRecorder::placedRects() const {
    // Areas, scroll views and windows stand for what is drawn in them.
    std::vector<Rect> out;
    // A parent of -1 marks an outermost control; one inside a container is skipped since the
    // container's own rectangle is listed.
    for (auto& c : inPass_ ? current_ : last_)
        if (placed(c) && c.parent < 0) out.push_back(c.rect);
    return out;
}

// ---- pass

void GuiRecorder::beginPass() {
    current_.clear();
    // A mark or focus request that met no text field must not reach a field of the next pass.
    markNext_ = false;
    focusNext_ = false;
    // Both stacks keep a bottom entry, because record() reads back() without testing for empty.
    // Resetting them also drops whatever an unbalanced begin/end left behind.
    origins_.assign(1, {0, 0});
    parents_.assign(1, -1);
    window_ = -1;
    inPass_ = true;
}
void GuiRecorder::endPass() {
    inPass_ = false;
    last_ = std::move(current_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    current_.clear();
    ++passes_;
    // Scripts consume within one pass; what found no control is dropped.
    scripts_.clear();
}

// Adds the innermost origin to a fixed rectangle: inside an area at (100, 50), a button at (10,
// 20) is listed at (110, 70). The returned reference is good only until the next record(), which
// may reallocate current_.
GuiRecorder::Control& GuiRecorder::record(Kind k, Rect r, bool laidOut, std::string text) {
    Vec2 o = origins_.back();
    Rect abs = laidOut ? Rect{o.x, o.y, 0, 0} : Rect{r.x + o.x, r.y + o.y, r.width, r.height};
    // The initializer is positional and must follow the order of the fields in Control.
    current_.push_back({k, abs, laidOut, std::move(text), {}, 0, window_, parents_.back(), {}, false, false, {}, 0, {}, {}});
    return current_.back();
}

int GuiRecorder::countOf(Kind k) const {
    return static_cast<int>(std::count_if(current_.begin(), current_.end(), [k](auto& c) { return c.kind == k; }));
}

bool GuiRecorder::pressed(Kind k, Rect r, bool laidOut, std::string_view text) {
    // Counted before recording, so the first control of a kind has index 0.
    int n = countOf(k);
    record(k, r, laidOut, std::string(text));
    // A script by text is tried before one by index, and a button consumes at most one of them.
    if (take(Script::Press, [&](const Script& s) { return k == Kind::Button && s.text == text; })) return true;
    if (take(Script::PressNth, [&](const Script& s) { return s.kind == k && s.n == n; })) return true;
    return false;
}

// The scripted text is both returned and written into the recorded control, so the list shows the
// field after typing.
std::string GuiRecorder::field(Rect r, bool laidOut, const std::string& text) {
    int n = countOf(Kind::TextField);
    Control& c = record(Kind::TextField, r, laidOut, text);
    c.marked = markNext_;
    markNext_ = false;
    c.focused = focusNext_;
    focusNext_ = false;
    // typeAt() is matched against the absolute rectangle, not the one the caller passed relative
    // to its area or window.
    Rect abs = c.rect;
    if (auto s = take(Script::Type, [&](const Script& s) { return s.n == n; })) {
        c.text = s->text;
        return s->text;
    }
    // Laid-out fields have no real rectangle, so they can be reached by index only.
    if (!laidOut)
        if (auto s = take(Script::TypeAt, [&](const Script& s) { return s.rect == abs; })) {
            c.text = s->text;
            return s->text;
        }
    return text;
}

int GuiRecorder::chosen(Kind k, Rect r, bool laidOut, int selected, const std::vector<std::string>& texts,
                        int columns) {
    int n = countOf(k);
    Control& c = record(k, r, laidOut, "");
    c.items = texts;
    c.columns = columns;
    // The list keeps the selection as passed in; a scripted choice shows there once the caller
    // stores the result and draws again.
    c.value = static_cast<float>(selected);
    int result = selected;
    // An index script wins over an item script. For the latter, "C" among {"A", "B", "C"} gives 2.
    if (auto s = take(Script::Choose, [&](const Script& s) { return s.kind == k && s.n == n; })) result = s->item;
    else if (auto s2 = take(Script::ChooseItem, [&](const Script& s) {
                 return std::find(texts.begin(), texts.end(), s.text) != texts.end();
             }))
        result = static_cast<int>(std::find(texts.begin(), texts.end(), s2->text) - texts.begin());
    return result;
}

// Like chosen(), records the old value and returns the scripted one, which is not clamped to the
// slider's ends.
float GuiRecorder::slid(Kind k, Rect r, bool laidOut, float value) {
    int n = countOf(k);
    Control& c = record(k, r, laidOut, "");
    c.value = value;
    if (auto s = take(Script::Slide, [&](const Script& s) { return s.kind == k && s.n == n; })) return s->value;
    return value;
}

// ---- fixed controls

bool GuiRecorder::button(Rect r, std::string_view text) { return pressed(Kind::Button, r, false, text); }
void GuiRecorder::label(Rect r, std::string_view text) { record(Kind::Label, r, false, std::string(text)); }
void GuiRecorder::box(Rect r, std::string_view text) { record(Kind::Box, r, false, std::string(text)); }
std::string GuiRecorder::textField(Rect r, const std::string& text) { return field(r, false, text); }
bool GuiRecorder::toggle(Rect r, bool value, std::string_view text) {
    Control& c = record(Kind::Toggle, r, false, std::string(text));
    c.value = value;
    if (auto s = take(Script::Toggle, [&](const Script& s) { return s.text == text; })) return s->value != 0;
    return value;
}
int GuiRecorder::selectionGrid(Rect r, int selected, const std::vector<std::string>& texts, int xCount) {
    return chosen(Kind::SelectionGrid, r, false, selected, texts, xCount);
}
int GuiRecorder::toolbar(Rect r, int selected, const std::vector<std::string>& texts) {
    // As many columns as items: a toolbar is a grid of one row.
    return chosen(Kind::Toolbar, r, false, selected, texts, static_cast<int>(texts.size()));
}
float GuiRecorder::horizontalSlider(Rect r, float v, float, float) { return slid(Kind::HSlider, r, false, v); }
float GuiRecorder::verticalSlider(Rect r, float v, float, float) { return slid(Kind::VSlider, r, false, v); }
float GuiRecorder::horizontalScrollbar(Rect r, float v, float, float, float) {
    return slid(Kind::HScrollbar, r, false, v);
}

// ---- areas

void GuiRecorder::openContainer() { parents_.push_back(static_cast<int>(current_.size()) - 1); }
void GuiRecorder::closeContainer() {
    // The bottom -1 stays even after a surplus end call.
    if (parents_.size() > 1) parents_.pop_back();
}

void GuiRecorder::beginArea(Rect r, bool boxed) {
    Control& c = record(Kind::Area, r, false, boxed ? "box" : "");
    // Taken from the recorded, already absolute rectangle, so nested areas add up.
    origins_.push_back({c.rect.x, c.rect.y});
    openContainer();
}
void GuiRecorder::endArea() {
    if (origins_.size() > 1) origins_.pop_back();
    closeContainer();
}
// Contents are placed from the view's corner without subtracting the scroll, and the scroll comes
// back unchanged.
Vec2 GuiRecorder::beginScrollView(Rect r, Vec2 scroll, Rect) {
    Control& c = record(Kind::ScrollView, r, false, "");
    c.value = scroll.y;
    origins_.push_back({c.rect.x, c.rect.y});
    openContainer();
    return scroll;
}
void GuiRecorder::endScrollView() {
    if (origins_.size() > 1) origins_.pop_back();
    closeContainer();
}
// Pushes a parent but no origin, so it must be closed by endLayoutScrollView(); endScrollView()
// would also pop the origin of an enclosing area.
Vec2 GuiRecorder::beginLayoutScrollView(Vec2 scroll) {
    Control& c = record(Kind::ScrollView, {}, true, "");
    c.value = scroll.y;
    openContainer();
    return scroll;
}
void GuiRecorder::endLayoutScrollView() { closeContainer(); }

// ---- laid out

void GuiRecorder::layoutLabel(std::string_view text, LayoutOpts) { record(Kind::Label, {}, true, std::string(text)); }
bool GuiRecorder::layoutButton(std::string_view text, LayoutOpts) { return pressed(Kind::Button, {}, true, text); }
std::string GuiRecorder::layoutTextField(const std::string& text, LayoutOpts) { return field({}, true, text); }
bool GuiRecorder::layoutToggle(bool value, std::string_view text, LayoutOpts) {
    Control& c = record(Kind::Toggle, {}, true, std::string(text));
    c.value = value;
    if (auto s = take(Script::Toggle, [&](const Script& s) { return s.text == text; })) return s->value != 0;
    return value;
}
int GuiRecorder::layoutToolbar(int selected, const std::vector<std::string>& texts, LayoutOpts) {
    return chosen(Kind::Toolbar, {}, true, selected, texts, static_cast<int>(texts.size()));
}
int GuiRecorder::layoutSelectionGrid(int selected, const std::vector<std::string>& texts, int xCount, LayoutOpts) {
    return chosen(Kind::SelectionGrid, {}, true, selected, texts, xCount);
}
float GuiRecorder::layoutHorizontalSlider(float v, float, float, LayoutOpts) { return slid(Kind::HSlider, {}, true, v); }
float GuiRecorder::layoutVerticalSlider(float v, float, float, LayoutOpts) { return slid(Kind::VSlider, {}, true, v); }
float GuiRecorder::layoutHorizontalScrollbar(float v, float, float, float, LayoutOpts) {
    return slid(Kind::HScrollbar, {}, true, v);
}
void GuiRecorder::space(float px) {
    Control& c = record(Kind::Space, {}, true, "");
    c.value = px;
}

void GuiRecorder::tooltip(std::string_view text) {
    // The last record may lie inside a container: after a window returns, it is the last control
    // its contents recorded, if there was one.
    if (!current_.empty()) current_.back().tooltip = std::string(text);
}
void GuiRecorder::swatch(Rect r, Color c) { record(Kind::Swatch, r, false, "").color = c; }

Rect GuiRecorder::window(int id, Rect r, const std::function<void(int)>& contents, std::string_view title, bool) {
    Control& c = record(Kind::Window, r, false, std::string(title));
    // Written before the contents run, since their controls may reallocate current_ and leave `c`
    // dangling.
    c.value = static_cast<float>(id);
    Rect result = r;
    // A scripted drag changes just the returned rectangle; the contents below still draw at r in
    // this pass.
    if (auto s = take(Script::Drag, [&](const Script& s) { return s.n == id; })) result = s->rect;
    // Saved so that controls after a nested window belong to the outer one again.
    int outer = window_;
    window_ = id;
    origins_.push_back({r.x, r.y});
    openContainer();
    if (contents) contents(id);
    closeContainer();
    origins_.pop_back();
    window_ = outer;
    return result;
}

void GuiRecorder::image(Rect r, const Color32* pixels, int width, int height) {
    Control& c = record(Kind::Image, r, false, "");
    c.value = static_cast<float>(width);
    // Copies width * height pixels, so the caller's buffer need not outlive the call. A size of
    // zero or less leaves the list empty without reading the pointer.
    if (width > 0 && height > 0) c.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void GuiRecorder::polyline(const Vec2* points, std::size_t count, Color32 color, float) {
    Control& c = record(Kind::Polyline, {}, false, "");
    const Vec2 o = origins_.back();
    c.points.reserve(count);
    // Points are shifted like rectangles: with origin (100, 50), (1, 2) is stored as (101, 52).
    for (std::size_t i = 0; i < count; ++i) c.points.push_back(points[i] + o);
    c.value = static_cast<float>(count);
    c.color = color.toColor();
}

void GuiRecorder::fill(Rect r, Color32 color) { record(Kind::Fill, r, false, "").color = color.toColor(); }

}  // namespace host
