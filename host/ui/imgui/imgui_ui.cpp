/*
 * Paints the items that collect() gathers, in their order, so later ones cover earlier ones.
 * drawWithImGui() branches on each element's kind, and the helpers turn canvas units into pixels
 * with the item's scale. Texts and button labels go through drawText(), which gives layoutRuns()
 * ImGui's own font as the measuring function, so line breaks fit the glyphs drawn.
 * installImGuiDrawing() stores the entry point in the world's UiSystem, whose drawIfDue() calls
 * it.
 */
#include "host/ui/imgui/imgui_ui.h"

#include <cfloat>

#include <imgui.h>

#include "host/ui/rich_text.h"
#include "host/ui/ui_system.h"

namespace host::ui {

namespace {

// alphaScale fades a colour without changing the stored one: a disabled button passes 0.5, so an
// alpha of 0.8 is drawn as 0.4.
ImU32 toU32(Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

// A factor above 1 brightens and one below 1 darkens. The cap keeps bright channels in range, as
// 0.9 * 1.18 would give 1.062; alpha is kept.
Color shade(Color c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }

// r is already in window pixels, so only p, in the element's canvas units, is scaled.
ImVec2 at(Rect r, Vec2 p, float scale) { return ImVec2(r.x + p.x * scale, r.y + p.y * scale); }

void drawText(ImDrawList* dl, Rect box, const std::string& s, Color color, float fontSize, bool rich, bool wrap,
              HAlign align, VAlign valign) {
    if (s.empty() || fontSize <= 0) return;
    ImFont* font = ImGui::GetFont();
    std::vector<TextRun> runs = rich ? parseRichText(s, color) : std::vector<TextRun>{{s, color}};
    // Passes the end pointer because a string_view need not end in a zero. FLT_MAX and 0 turn off
    // ImGui's own width limits and leave line breaking to layoutRuns().
    MeasureText measure = [font](std::string_view t, float size) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    };
    TextLayout l = layoutRuns(runs, fontSize, wrap ? box.width : 0, measure);
    float y0 = box.y;
    // Text taller than the box gives a negative shift, so it overflows evenly and the clip cuts
    // both ends.
    if (valign == VAlign::Middle) y0 += (box.height - l.height()) * 0.5f;
    if (valign == VAlign::Bottom) y0 += box.height - l.height();
    dl->PushClipRect(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height), true);
    for (const PlacedRun& p : l.pieces) {
        float lineW = l.lineWidths[static_cast<std::size_t>(p.line)];
        float x0 = box.x;
        if (align == HAlign::Center) x0 += (box.width - lineW) * 0.5f;
        if (align == HAlign::Right) x0 += box.width - lineW;
        // Centres the glyphs in the line: at font size 20 and the default spacing a line is 25
        // high, so the text starts 2.5 below its top.
        float y = y0 + static_cast<float>(p.line) * l.lineHeight + (l.lineHeight - fontSize) * 0.5f;
        dl->AddText(font, fontSize, ImVec2(x0 + p.x, y), toU32(p.color), p.text.data(), p.text.data() + p.text.size());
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
    // The same hit test as for clicks, so a disabled button, or one behind an element that stops
    // the pointer, is not highlighted.
    Button* hovered = buttonAt(w, mouse, screen);
    const Canvas* lastCanvas = nullptr;
    for (const DrawItem& d : items) {
        // Items of one canvas are contiguous, so a new canvas pointer marks its start. The
        // background fills the whole window, margins included, over the canvases below; a canvas
        // with no visible element gets none.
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
                // Shapes may reach past the image, so they are cut at its edge.
                dl->PushClipRect(a, b, true);
                drawShapes(dl, r, d.scale, im->shapes);
                dl->PopClipRect();
                break;
            }
            case ElementKind::Text: {
                auto* t = static_cast<Text*>(d.element);
                drawText(dl, r, t->text, t->color, t->fontSize * d.scale, t->richText, t->wrap, t->align, t->valign);
                break;
            }
            case ElementKind::Button: {
                auto* bt = static_cast<Button*>(d.element);
                Color c = bt->color;
                float alpha = bt->interactable ? 1.0f : 0.5f;
                if (bt == hovered) c = shade(c, mouseDown ? 0.8f : 1.18f);
                dl->AddRectFilled(a, b, toU32(c, alpha), bt->cornerRadius * d.scale);
                // Keeps 6 canvas units free on each side, so a 100-unit button wraps and clips its
                // label at 88.
                Rect inner{r.x + 6 * d.scale, r.y, r.width - 12 * d.scale, r.height};
                drawText(dl, inner, bt->label, bt->labelColor, bt->fontSize * d.scale, true, true, HAlign::Center,
                         VAlign::Middle);
                break;
            }
        }
    }
}

void installImGuiDrawing(World& w) { UiSystem::of(w).drawHook = drawWithImGui; }

}  // namespace host::ui
