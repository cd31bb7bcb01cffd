/*
 * Flattens the active canvases of a world into one back-to-front list of elements, and answers hit
 * tests, label lookups and text dumps from it. collect builds that list afresh for each question,
 * walking the object trees and carrying origin, clip and backdrop down from parent to child.
 * UiSystem adds what must last between frames: the hovered and pressed buttons, the focused field,
 * and a frame stamp each for pointer, keyboard and drawing. Pointer dispatch sets the focus that
 * keyboard dispatch reads, so a field clicked this frame gets this frame's typing only if the
 * pointer goes first.
 */
#include "host/ui/ui_system.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "host/input/input.h"
#include "host/render/render.h"
#include "host/ui/contrast.h"
#include "host/ui/rich_text.h"

namespace host::ui {

Rect CanvasLayout::toScreen(Rect r) const {
    return {offset.x + r.x * scale, offset.y + r.y * scale, r.width * scale, r.height * scale};
}

Vec2 CanvasLayout::toCanvas(Vec2 p) const {
    // A canvas with no usable scale maps every point to its origin instead of dividing by zero.
    if (scale <= 0) return {};
    return {(p.x - offset.x) / scale, (p.y - offset.y) / scale};
}

CanvasLayout layoutOf(const Canvas& canvas, Vec2 screen) {
    CanvasLayout l;
    Vec2 ref = canvas.referenceSize;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return l;
    // The smaller ratio wins, so the whole reference area fits and the spare space is split
    // evenly. A 1280x720 canvas in a 1920x1200 window gets min(1.5, 1.67) = 1.5 and the offset (0,
    // 60).
    l.scale = std::min(screen.x / ref.x, screen.y / ref.y);
    l.offset = {(screen.x - ref.x * l.scale) * 0.5f, (screen.y - ref.y * l.scale) * 0.5f};
    return l;
}

Vec2 screenSize() { return {static_cast<float>(host::screen().width), static_cast<float>(host::screen().height)}; }

namespace {

// The first live, enabled element stands for the object. An object without one is a plain group:
// its children are still visited, placed from the same origin as the group.
Element* elementOf(Object& o) {
    for (Component* c : o.components()) {
        if (!c->alive() || !c->enabled) continue;
        if (auto* e = dynamic_cast<Element*>(c)) return e;
    }
    return nullptr;
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Sizes stop at zero, so rectangles that do not meet give an empty one, never a negative width
    // or height.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(Rect a, Rect clip) {
    return a.x < clip.x + clip.width && a.x + a.width > clip.x && a.y < clip.y + clip.height && a.y + a.height > clip.y;
}

// The colour an element paints over its whole rectangle (clear when it paints none).
Color fillOf(const Element& e) {
    switch (e.kind()) {
        case ElementKind::Panel: return static_cast<const Panel&>(e).color;
        case ElementKind::Image: return static_cast<const Image&>(e).color;
        case ElementKind::Button: return static_cast<const Button&>(e).color;
        case ElementKind::TextField: return static_cast<const TextField&>(e).color;
        case ElementKind::ScrollView: return static_cast<const ScrollView&>(e).color;
        case ElementKind::Text: break;
    }
    return {0, 0, 0, 0};
}

// What the visit of one object carries down to its children.
struct Reach {
    Vec2 origin;     // canvas units
    Rect clip;       // window pixels
    bool scrolled;   // inside a scroll view
    Color behind;    // what is painted under it
};

void visit(Object& o, Reach r, Canvas& canvas, const CanvasLayout& layout, std::vector<DrawItem>& out) {
    // An inactive object ends the walk here, which hides its whole subtree.
    if (!o.activeInHierarchy()) return;
    Reach child = r;
    if (Element* e = elementOf(o)) {
        DrawItem item;
        item.object = &o;
        item.element = e;
        item.canvas = &canvas;
        item.canvasRect = {r.origin.x + e->rect.x, r.origin.y + e->rect.y, e->rect.width, e->rect.height};
        item.screenRect = layout.toScreen(item.canvasRect);
        // The clip is the one inherited from above; a scroll view narrows it for its children, not
        // for itself.
        item.clip = r.clip;
        item.scale = layout.scale;
        item.backdrop = r.behind;
        // Out of its scroll view's sight: neither drawn nor hit, and nor are its children.
        if (r.scrolled && !overlaps(item.screenRect, r.clip)) return;
        out.push_back(item);
        child.origin = {item.canvasRect.x, item.canvasRect.y};
        child.behind = over(fillOf(*e), r.behind);
        if (e->kind() == ElementKind::ScrollView) {
            // Scrolling moves the children's origin up: in a view at y 100 with scroll 30, a child
            // at y 50 lands at 120. The clip is intersected with the inherited one, so a nested
            // view cannot show anything outside the outer view.
            child.origin.y -= static_cast<ScrollView*>(e)->scroll;
            child.clip = intersect(r.clip, item.screenRect);
            child.scrolled = true;
        }
    }
    for (Object* c : o.children()) {
        if (c->getComponent<Canvas>()) continue;  // drawn as a canvas of its own
        visit(*c, child, canvas, layout, out);
    }
}

bool takesPointer(const Element& e) {
    // An interactable button takes the pointer even with raycastTarget off. One that is not
    // interactable but has raycastTarget on still blocks what lies behind it.
    if (e.kind() == ElementKind::Button) return static_cast<const Button&>(e).interactable || e.raycastTarget;
    return e.raycastTarget;
}

// The scroll view an element lies in (or is), if any.
ScrollView* scrollViewOf(Object* o) {
    // The search starts at the object itself and goes outwards, so the innermost enabled view wins
    // and a disabled one passes the wheel on to the view around it.
    for (; o; o = o->parent())
        if (auto* sv = o->getComponent<ScrollView>(); sv && sv->enabled) return sv;
    return nullptr;
}

}  // namespace

std::vector<DrawItem> collect(World& w, Vec2 screen) {
    std::vector<Canvas*> canvases;
    if (auto* pool = w.findPool<Canvas>())
        pool->forEach([&](Canvas& c) {
            const Component& base = c;
            if (!base.alive() || !c.enabled) return;
            Object& o = c.object();
            if (o.dead() || o.isTemplate() || !o.activeInHierarchy()) return;
            canvases.push_back(&c);
        });
    // Later canvases are drawn over earlier ones. The serial settles equal sort orders, so the
    // result does not depend on the pool's order.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->object().serial() < b->object().serial();
    });
    std::vector<DrawItem> out;
    const Rect window{0, 0, screen.x, screen.y};
    // The window is the first clip, but scrolled starts false: elements outside the window stay in
    // the list until a scroll view above them applies its own test.
    for (Canvas* c : canvases)
        visit(c->object(), {{0, 0}, window, false, over(c->background, {0, 0, 0, 1})}, *c, layoutOf(*c, screen), out);
    return out;
}

const DrawItem* itemAt(const std::vector<DrawItem>& items, Vec2 p) {
    // Walks from the last drawn to the first, so the frontmost element answers. The clip is tested
    // too, because a half-scrolled element's rectangle reaches beyond its view. The result points
    // into items and is valid only while that vector lives unchanged.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->screenRect.contains(p) || !it->clip.contains(p)) continue;
        if (takesPointer(*it->element)) return &*it;
    }
    return nullptr;
}

Button* buttonAt(World& w, Vec2 p, Vec2 screen) {
    auto items = collect(w, screen);
    const DrawItem* hit = itemAt(items, p);
    if (!hit || hit->element->kind() != ElementKind::Button) return nullptr;
    auto* b = static_cast<Button*>(hit->element);
    return b->interactable ? b : nullptr;
}

bool reachable(World& w, const Object& o) {
    std::vector<DrawItem> items = collect(w, screenSize());
    auto it = std::find_if(items.begin(), items.end(), [&](const DrawItem& d) { return d.object == &o; });
    if (it == items.end()) return false;
    // Aims at the middle of the visible part, not of the whole element: one spanning y 80 to 120
    // under a clip that ends at 100 is tested at 90.
    Rect shown = intersect(it->screenRect, it->clip);
    const DrawItem* hit = itemAt(items, {shown.x + shown.width / 2, shown.y + shown.height / 2});
    // Climbs from the element hit towards the root, so a hit on a child of the object counts. A
    // hit on its parent does not, as for a text that lets the pointer through to the button around
    // it.
    for (const Object* h = hit ? hit->object : nullptr; h; h = h->parent())
        if (h == &o) return true;
    return false;
}

Button* findButton(World& w, std::string_view label) {
    for (const DrawItem& d : collect(w, screenSize()))
        if (d.element->kind() == ElementKind::Button) {
            auto* b = static_cast<Button*>(d.element);
            // Compares the label as stored, tags included, while the lists below give it with the
            // tags removed.
            if (b->label == label) return b;
        }
    return nullptr;
}

namespace {
// The kind and text of an element that shows text, for the lists below; false for the others.
bool shownText(const DrawItem& d, std::string& kind, std::string& text) {
    switch (d.element->kind()) {
        case ElementKind::Text: {
            auto* t = static_cast<Text*>(d.element);
            kind = "text";
            // A text with richText off shows its tags literally, so they are kept here, as they
            // are in the contents of a text field.
            text = t->richText ? stripRichText(t->text) : t->text;
            return true;
        }
        case ElementKind::Button:
            kind = "button";
            text = stripRichText(static_cast<Button*>(d.element)->label);
            return true;
        case ElementKind::TextField:
            kind = "text-field";
            text = static_cast<TextField*>(d.element)->text;
            return true;
        default: return false;
    }
}
}  // namespace

std::vector<std::string> visibleTexts(World& w) {
    std::vector<std::string> out;
    std::string kind, text;
    for (const DrawItem& d : collect(w, screenSize()))
        if (shownText(d, kind, text)) out.push_back(text);
    return out;
}

std::string visibleTextsJson(World& w) {
    nlohmann::json out = nlohmann::json::array();
    std::string kind, text;
    for (const DrawItem& d : collect(w, screenSize())) {
        if (!shownText(d, kind, text)) continue;
        Rect r = d.screenRect;
        // The string-keyed pairs become a JSON object, while the four plain numbers of the
        // rectangle become an array.
        out.push_back({{"kind", kind}, {"text", text}, {"rect", {r.x, r.y, r.width, r.height}}});
    }
    return out.dump(2) + "\n";
}

bool UiSystem::lit(const Button& b) const {
    const Button* h = hovered_.get();
    if (!h) return false;
    if (h == &b) return true;
    // A link counts from either side, so listing it on one button is enough. It is not followed
    // further: if A lists B and B lists C, hovering A lights B but not C.
    for (const Ref<Button>& r : h->litWith)
        if (r.get() == &b) return true;
    for (const Ref<Button>& r : b.litWith)
        if (r.get() == h) return true;
    return false;
}

void UiSystem::focus(TextField* field) {
    if (field) focused_ = *field;
    else focused_.reset();
}

void UiSystem::dispatchPointer() {
    if (dispatchedFrame_ == world_.frameCount()) return;
    // Stamped before any work, so a second call in the same frame, even from inside a click,
    // returns at once.
    dispatchedFrame_ = world_.frameCount();
    Input& in = Input::of(world_);
    Vec2 screen = screenSize();
    Vec2 p = in.mousePosition();
    // The mouse position counts up from the bottom edge, the layout down from the top: in a window
    // 1080 high, y 1000 becomes 80.
    Vec2 topLeft{p.x, screen.y - p.y};
    std::vector<DrawItem> items = collect(world_, screen);
    const DrawItem* hit = itemAt(items, topLeft);
    Button* overButton = nullptr;
    if (hit && hit->element->kind() == ElementKind::Button && static_cast<Button*>(hit->element)->interactable)
        overButton = static_cast<Button*>(hit->element);
    if (overButton) hovered_ = *overButton;
    else hovered_.reset();

    // A positive wheel value lowers the scroll, hence the minus sign.
    if (float wheel = in.scrollDelta(); wheel != 0 && hit)
        if (ScrollView* sv = scrollViewOf(hit->object)) sv->scrollBy(-wheel * sv->wheelStep);

    // The press is handled before the release, so a click whose two halves fall in one frame still
    // works.
    if (in.getMouseButtonDown(mouse::Left)) {
        pressed_.reset();
        if (overButton) pressed_ = *overButton;
        bool onField = hit && hit->element->kind() == ElementKind::TextField;
        pressOffField_ = !onField;
        if (onField) focus(static_cast<TextField*>(hit->element));
    }
    if (in.getMouseButtonUp(mouse::Left)) {
        Button* target = pressed_.get();
        pressed_.reset();
        TextField* before = focused();
        if (target && overButton == target) target->click();
        // A click elsewhere ends the focus, unless what it did moved the focus itself.
        if (pressOffField_ && focused() == before) focus(nullptr);
        pressOffField_ = false;
    }
}

namespace {
// Asks only for a live, enabled field on an active object; a field scrolled out of sight therefore
// keeps its focus.
bool shown(const TextField& f) {
    const Component& base = f;
    return base.alive() && f.enabled && !f.object().dead() && f.object().activeInHierarchy();
}
}  // namespace

void UiSystem::dispatchKeyboard() {
    if (typedFrame_ == world_.frameCount()) return;
    typedFrame_ = world_.frameCount();
    Input& in = Input::of(world_);
    TextField* f = focused();
    if (f && !shown(*f)) {
        focus(nullptr);
        f = nullptr;
    }
    const std::string& typed = in.typedText();
    // Only the first byte decides: "w" can claim a field, a space or "/" cannot. The cast is
    // needed because isalnum is undefined for negative char values.
    if (!f && !typed.empty() && std::isalnum(static_cast<unsigned char>(typed[0]))) {
        if (auto* pool = world_.findPool<TextField>())
            pool->forEach([&](TextField& candidate) {
                if (!f && candidate.catchesTyping && shown(candidate) && !candidate.object().isTemplate()) f = &candidate;
            });
        if (f) focus(f);
    }
    if (!f) return;
    // Also runs for a field that has just caught the typing, so its first letter is not lost.
    if (!typed.empty()) f->insert(typed);
    if (in.getKeyDown("Backspace")) f->eraseLast();
}

void UiSystem::drawIfDue() {
    // Without a hook the frame is not stamped, so a hook installed later in the same frame can
    // still draw in it.
    if (!drawHook || drawnFrame_ == world_.frameCount()) return;
    drawnFrame_ = world_.frameCount();
    drawHook(world_);
}

}  // namespace host::ui
