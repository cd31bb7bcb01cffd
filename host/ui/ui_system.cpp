#include "host/ui/ui_system.h"

#include <algorithm>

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
    if (scale <= 0) return {};
    return {(p.x - offset.x) / scale, (p.y - offset.y) / scale};
}

CanvasLayout layoutOf(const Canvas& canvas, Vec2 screen) {
    CanvasLayout l;
    Vec2 ref = canvas.referenceSize;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return l;
    l.scale = std::min(screen.x / ref.x, screen.y / ref.y);
    l.offset = {(screen.x - ref.x * l.scale) * 0.5f, (screen.y - ref.y * l.scale) * 0.5f};
    return l;
}

Vec2 screenSize() { return {static_cast<float>(host::screen().width), static_cast<float>(host::screen().height)}; }

namespace {

Element* elementOf(Object& o) {
    for (Component* c : o.components()) {
        if (!c->alive() || !c->enabled) continue;
        if (auto* e = dynamic_cast<Element*>(c)) return e;
    }
    return nullptr;
}

// The colour an element paints over its whole rectangle (clear when it paints none).
Color fillOf(const Element& e) {
    switch (e.kind()) {
        case ElementKind::Panel: return static_cast<const Panel&>(e).color;
        case ElementKind::Image: return static_cast<const Image&>(e).color;
        case ElementKind::Button: return static_cast<const Button&>(e).color;
        case ElementKind::Text: break;
    }
    return {0, 0, 0, 0};
}

void visit(Object& o, Vec2 origin, Color behind, Canvas& canvas, const CanvasLayout& layout,
           std::vector<DrawItem>& out) {
    if (!o.activeInHierarchy()) return;
    Vec2 childOrigin = origin;
    Color childBehind = behind;
    if (Element* e = elementOf(o)) {
        DrawItem item;
        item.object = &o;
        item.element = e;
        item.canvas = &canvas;
        item.canvasRect = {origin.x + e->rect.x, origin.y + e->rect.y, e->rect.width, e->rect.height};
        item.screenRect = layout.toScreen(item.canvasRect);
        item.scale = layout.scale;
        item.backdrop = behind;
        out.push_back(item);
        childOrigin = {item.canvasRect.x, item.canvasRect.y};
        childBehind = over(fillOf(*e), behind);
    }
    for (Object* child : o.children()) {
        if (child->getComponent<Canvas>()) continue;  // drawn as a canvas of its own
        visit(*child, childOrigin, childBehind, canvas, layout, out);
    }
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
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->object().serial() < b->object().serial();
    });
    std::vector<DrawItem> out;
    for (Canvas* c : canvases) visit(c->object(), {0, 0}, over(c->background, {0, 0, 0, 1}), *c, layoutOf(*c, screen), out);
    return out;
}

Button* buttonAt(World& w, Vec2 p, Vec2 screen) {
    auto items = collect(w, screen);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->screenRect.contains(p)) continue;
        if (it->element->kind() == ElementKind::Button) {
            auto* b = static_cast<Button*>(it->element);
            if (b->interactable) return b;
        }
        if (it->element->raycastTarget) return nullptr;
    }
    return nullptr;
}

Button* findButton(World& w, std::string_view label) {
    for (const DrawItem& d : collect(w, screenSize()))
        if (d.element->kind() == ElementKind::Button) {
            auto* b = static_cast<Button*>(d.element);
            if (b->label == label) return b;
        }
    return nullptr;
}

std::vector<std::string> visibleTexts(World& w) {
    std::vector<std::string> out;
    for (const DrawItem& d : collect(w, screenSize())) {
        if (d.element->kind() == ElementKind::Text) {
            auto* t = static_cast<Text*>(d.element);
            out.push_back(t->richText ? stripRichText(t->text) : t->text);
        } else if (d.element->kind() == ElementKind::Button) {
            out.push_back(stripRichText(static_cast<Button*>(d.element)->label));
        }
    }
    return out;
}

std::string visibleTextsJson(World& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const DrawItem& d : collect(w, screenSize())) {
        std::string kind, text;
        if (d.element->kind() == ElementKind::Text) {
            auto* t = static_cast<Text*>(d.element);
            kind = "text";
            text = t->richText ? stripRichText(t->text) : t->text;
        } else if (d.element->kind() == ElementKind::Button) {
            kind = "button";
            text = stripRichText(static_cast<Button*>(d.element)->label);
        } else {
            continue;
        }
        Rect r = d.screenRect;
        out.push_back({{"kind", kind}, {"text", text}, {"rect", {r.x, r.y, r.width, r.height}}});
    }
    return out.dump(2) + "\n";
}

void UiSystem::dispatchPointer() {
    if (dispatchedFrame_ == world_.frameCount()) return;
    dispatchedFrame_ = world_.frameCount();
    Input& in = Input::of(world_);
    bool down = in.getMouseButtonDown(mouse::Left);
    bool up = in.getMouseButtonUp(mouse::Left);
    if (!down && !up) return;
    Vec2 screen = screenSize();
    Vec2 p = in.mousePosition();
    Vec2 topLeft{p.x, screen.y - p.y};
    if (down) pressed_ = buttonAt(world_, topLeft, screen);
    if (up) {
        Button* target = pressed_.get();
        pressed_.reset();
        if (target && buttonAt(world_, topLeft, screen) == target) target->click();
    }
}

void UiSystem::drawIfDue() {
    if (!drawHook || drawnFrame_ == world_.frameCount()) return;
    drawnFrame_ = world_.frameCount();
    drawHook(world_);
}

}  // namespace host::ui
