#include "host/ui/imgui/imgui_ui.h"

#include <cfloat>

#include <imgui.h>

#include "host/gl/fonts.h"
#include "host/ui/contrast.h"
#include "host/ui/rich_text.h"
#include "host/ui/ui_system.h"

namespace host::ui {

namespace {

ImU32 toU32(Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

Color shade(Color c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }

ImVec2 at(Rect r, Vec2 p, float scale) { return ImVec2(r.x + p.x * scale, r.y + p.y * scale); }

// How a text is drawn; sizes in pixels.
struct TextLook {
    const std::string* text = nullptr;
    Rect box;
    Color color;
    float fontSize = 0;
    float headingSize = 0;
    float minContrast = 0;
    Color backdrop{0, 0, 0, 1};
    bool rich = true, wrap = true;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
};

// The text an element shows and how, or false when it shows none.
bool lookOf(const DrawItem& d, TextLook& look) {
    if (d.element->kind() == ElementKind::Text) {
        auto* t = static_cast<const Text*>(d.element);
        look.text = &t->text;
        look.box = d.screenRect;
        look.color = t->color;
        look.fontSize = t->fontSize * d.scale;
        if (t->headingScale != 1) look.headingSize = look.fontSize * t->headingScale;
        look.minContrast = t->minContrast;
        look.backdrop = d.backdrop;
        look.rich = t->richText;
        look.wrap = t->wrap;
        look.align = t->align;
        look.valign = t->valign;
    } else if (d.element->kind() == ElementKind::Button) {
        auto* b = static_cast<const Button*>(d.element);
        const Rect r = d.screenRect;
        look.text = &b->label;
        look.box = {r.x + 6 * d.scale, r.y, r.width - 12 * d.scale, r.height};
        look.color = b->labelColor;
        look.fontSize = b->fontSize * d.scale;
        look.align = HAlign::Center;
        look.valign = VAlign::Middle;
    } else {
        return false;
    }
    return !look.text->empty() && look.fontSize > 0;
}

// Laid out at the sizes the fonts are rasterised at.
TextLayout layoutOf(const TextLook& look) {
    const float body = gl::textFont(look.fontSize).size;
    const float heading = look.headingSize > 0 ? gl::textFont(look.headingSize).size : 0;
    std::vector<TextRun> runs =
        look.rich ? parseRichText(*look.text, look.color) : std::vector<TextRun>{{*look.text, look.color}};
    MeasureText measure = [](std::string_view t, float size) {
        gl::SizedFont f = gl::textFont(size);
        return f.font->CalcTextSizeA(f.size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    };
    return layoutRuns(runs, body, look.wrap ? look.box.width : 0, measure, 1.25f, heading);
}

void drawText(ImDrawList* dl, const TextLook& look) {
    const TextLayout l = layoutOf(look);
    const Rect box = look.box;
    float y0 = box.y;
    if (look.valign == VAlign::Middle) y0 += (box.height - l.height()) * 0.5f;
    if (look.valign == VAlign::Bottom) y0 += box.height - l.height();
    dl->PushClipRect(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height), true);
    for (const PlacedRun& p : l.pieces) {
        const auto line = static_cast<std::size_t>(p.line);
        float x0 = box.x;
        if (look.align == HAlign::Center) x0 += (box.width - l.lineWidths[line]) * 0.5f;
        if (look.align == HAlign::Right) x0 += box.width - l.lineWidths[line];
        float y = y0 + l.lineTops[line] + (l.lineHeights[line] - p.size) * 0.5f;
        Color c = look.minContrast > 1 ? readableOn(p.color, look.backdrop, look.minContrast) : p.color;
        gl::SizedFont f = gl::textFont(p.size);
        dl->AddText(f.font, f.size, ImVec2(x0 + p.x, y), toU32(c), p.text.data(), p.text.data() + p.text.size());
    }
    dl->PopClipRect();
}

void drawShapes(ImDrawList* dl, Rect r, float scale, const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
        ImU32 col = toU32(s.color);
        switch (s.kind) {
            case Shape::Kind::Rect: {
                ImVec2 a = at(r, s.a, scale), b = at(r, s.a + s.b, scale);
                if (s.filled) dl->AddRectFilled(a, b, col, s.radius * scale);
                else dl->AddRect(a, b, col, s.radius * scale, 0, s.thickness * scale);
                break;
            }
            case Shape::Kind::Circle:
                if (s.filled) dl->AddCircleFilled(at(r, s.a, scale), s.radius * scale, col);
                else dl->AddCircle(at(r, s.a, scale), s.radius * scale, col, 0, s.thickness * scale);
                break;
            case Shape::Kind::Line:
                dl->AddLine(at(r, s.a, scale), at(r, s.b, scale), col, s.thickness * scale);
                break;
            case Shape::Kind::Triangle:
                dl->AddTriangleFilled(at(r, s.a, scale), at(r, s.b, scale), at(r, s.c, scale), col);
                break;
        }
    }
}

}  // namespace

void drawWithImGui(World& w) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    Vec2 screen = screenSize();
    Vec2 mouse{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
    bool mouseDown = ImGui::GetIO().MouseDown[0];
    std::vector<DrawItem> items = collect(w, screen);
    Button* hovered = buttonAt(w, mouse, screen);
    const Canvas* lastCanvas = nullptr;
    for (const DrawItem& d : items) {
        if (d.canvas != lastCanvas) {
            lastCanvas = d.canvas;
            if (d.canvas->background.a > 0)
                dl->AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), toU32(d.canvas->background));
        }
        Rect r = d.screenRect;
        ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        switch (d.element->kind()) {
            case ElementKind::Panel: {
                auto* p = static_cast<Panel*>(d.element);
                if (p->color.a > 0) dl->AddRectFilled(a, b, toU32(p->color), p->cornerRadius * d.scale);
                if (p->outline.a > 0) dl->AddRect(a, b, toU32(p->outline), p->cornerRadius * d.scale, 0, 2 * d.scale);
                break;
            }
            case ElementKind::Image: {
                auto* im = static_cast<Image*>(d.element);
                if (im->color.a > 0) dl->AddRectFilled(a, b, toU32(im->color));
                dl->PushClipRect(a, b, true);
                drawShapes(dl, r, d.scale, im->shapes);
                dl->PopClipRect();
                break;
            }
            case ElementKind::Text: {
                TextLook look;
                if (lookOf(d, look)) drawText(dl, look);
                break;
            }
            case ElementKind::Button: {
                auto* bt = static_cast<Button*>(d.element);
                Color c = bt->color;
                float alpha = bt->interactable ? 1.0f : 0.5f;
                if (bt == hovered) c = shade(c, mouseDown ? 0.8f : 1.18f);
                dl->AddRectFilled(a, b, toU32(c, alpha), bt->cornerRadius * d.scale);
                TextLook look;
                if (lookOf(d, look)) drawText(dl, look);
                break;
            }
        }
    }
}

std::vector<DrawnText> drawnTexts(World& w) {
    std::vector<DrawnText> out;
    for (const DrawItem& d : collect(w, screenSize())) {
        TextLook look;
        if (lookOf(d, look)) out.push_back({d.object, look.box, layoutOf(look)});
    }
    return out;
}

void installImGuiDrawing(World& w) { UiSystem::of(w).drawHook = drawWithImGui; }

}  // namespace host::ui
