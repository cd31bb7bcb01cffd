/*
 * Turns the item list from collect() into ImGui draw commands in list order, so later items cover
 * earlier ones. drawWithImGui picks a routine by element kind. Texts and button labels share one
 * path: lookOf reduces the element to a TextLook and layoutOf breaks that into placed pieces.
 * drawnTexts runs the same two steps without drawing, so both work from the same layout. Sizes
 * kept in elements are in canvas units and are multiplied by the item's scale here, while
 * screenRect and clip are used as window pixels.
 */
#include "host/ui/imgui/imgui_ui.h"

#include <algorithm>
#include <cfloat>
#include <vector>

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

// Factors above 1 lighten and those below 1 darken. Each channel is capped at 1, alpha is kept,
// and black stays black at any factor.
Color shade(Color c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }

// Maps a point in the element's own units to window pixels: with r.x at 100 and a scale of 2, x =
// 10 lands at 120.
ImVec2 at(Rect r, Vec2 p, float scale) { return ImVec2(r.x + p.x * scale, r.y + p.y * scale); }

// How a text is drawn; sizes in pixels.
struct TextLook {
    // Borrowed from the element, so a look must not outlive it or a change to its string.
    const std::string* text = nullptr;
    Rect box;
    Color color;
    float fontSize = 0;
    // 0 means there is no heading size, and layoutRuns then sets everything at the body size.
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
        // Six units of padding on the left and right: at scale 1 a button 100 wide leaves 88 for
        // its label. `rich` and `wrap` keep their defaults, so colour tags work in a label and a
        // long one wraps.
        look.box = {r.x + 6 * d.scale, r.y, r.width - 12 * d.scale, r.height};
        look.color = b->labelColor;
        look.fontSize = b->fontSize * d.scale;
        look.align = b->labelAlign;
        look.valign = VAlign::Middle;
    } else {
        return false;
    }
    return !look.text->empty() && look.fontSize > 0;
}

// Laid out at the sizes the fonts are rasterised at.
TextLayout layoutOf(const TextLook& look) {
    // The size textFont answers with goes into the layout, not the one asked for, so that widths
    // and line heights belong to the font really used.
    const float body = gl::textFont(look.fontSize).size;
    const float heading = look.headingSize > 0 ? gl::textFont(look.headingSize).size : 0;
    // With `rich` off the whole string is one run in the base colour, so tags appear as typed.
    std::vector<TextRun> runs =
        look.rich ? parseRichText(*look.text, look.color) : std::vector<TextRun>{{*look.text, look.color}};
    MeasureText measure = [](std::string_view t, float size) {
        // The end pointer is passed because a string_view need not end in a zero byte. FLT_MAX and
        // 0 switch off ImGui's own width limit and wrapping, since layoutRuns breaks the lines.
        gl::SizedFont f = gl::textFont(size);
        return f.font->CalcTextSizeA(f.size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    };
    // A width of 0 tells layoutRuns not to wrap. The factor 1.25 makes lines of 20-pixel text 25
    // pixels high.
    return layoutRuns(runs, body, look.wrap ? look.box.width : 0, measure, 1.25f, heading);
}

void drawText(ImDrawList* dl, const TextLook& look) {
    const TextLayout l = layoutOf(look);
    const Rect box = look.box;
    float y0 = box.y;
    // A text taller than its box gets a negative offset: 60 pixels of text in a box of 40 start 10
    // above it, and the clip below cuts both ends equally.
    if (look.valign == VAlign::Middle) y0 += (box.height - l.height()) * 0.5f;
    if (look.valign == VAlign::Bottom) y0 += box.height - l.height();
    // `true` intersects this with the clip already pushed, so a text inside a scroll view is cut
    // by the view as well as by its own box.
    dl->PushClipRect(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height), true);
    for (const PlacedRun& p : l.pieces) {
        const auto line = static_cast<std::size_t>(p.line);
        float x0 = box.x;
        if (look.align == HAlign::Center) x0 += (box.width - l.lineWidths[line]) * 0.5f;
        if (look.align == HAlign::Right) x0 += box.width - l.lineWidths[line];
        // Centres the piece in its line: 20-pixel text in a 25-pixel line starts 2.5 pixels down.
        float y = y0 + l.lineTops[line] + (l.lineHeights[line] - p.size) * 0.5f;
        // Done piece by piece because tags can give each its own colour. At 1 or below the colours
        // are left alone.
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
                // `b` is a size here, so the far corner is the sum: (10, 20) with size (30, 40)
                // ends at (40, 60).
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
            case Shape::Kind::Polyline:
            case Shape::Kind::Polygon: {
                std::vector<ImVec2> pts;
                pts.reserve(s.points.size());
                for (Vec2 p : s.points) pts.push_back(at(r, p, scale));
                int n = static_cast<int>(pts.size());
                // Leaves only the switch, so the shapes after this one are still drawn.
                if (n < 2) break;
                if (s.kind == Shape::Kind::Polygon && s.filled) {
                    dl->AddConvexPolyFilled(pts.data(), n, col);
                } else {
                    // A polygon outline joins its last point to the first, while a polyline keeps
                    // its ends apart.
                    bool closed = s.kind == Shape::Kind::Polygon;
                    dl->AddPolyline(pts.data(), n, col, closed ? ImDrawFlags_Closed : 0, s.thickness * scale);
                    // Round joints, so a thick bent path has no notches.
                    if (s.kind == Shape::Kind::Polyline && s.thickness * scale > 3)
                        for (int i = 1; i + 1 < n; ++i) dl->AddCircleFilled(pts[static_cast<std::size_t>(i)], s.thickness * scale * 0.5f, col);
                }
                break;
            }
        }
    }
}

// The fill colour is settled in steps that multiply: the base or selected colour, then hover or
// press, then a lift for a selected button without a colour of its own. Such a button, when lit,
// ends at 1.18 * 1.3, about 1.53 times its base.
void drawButton(ImDrawList* dl, const DrawItem& d, const Button& bt, bool lit, bool pressed) {
    Rect r = d.screenRect;
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    Color c = bt.selected && bt.selectedColor.a > 0 ? bt.selectedColor : bt.color;
    // Fades the fill alone; the label and the ring keep their strength.
    float alpha = bt.interactable ? 1.0f : 0.5f;
    if (lit) c = shade(c, pressed ? 0.8f : 1.18f);
    if (bt.selected && bt.selectedColor.a <= 0) c = shade(c, 1.3f);
    dl->AddRectFilled(a, b, toU32(c, alpha), bt.cornerRadius * d.scale);
    // A ring just outside: strong for the selected button, faint for a lit one.
    if (bt.selected || lit) {
        // The padding is added to the corner radius too, so the ring runs parallel to the button's
        // edge. Its width has a floor of 1.5 pixels to stay visible at small scales.
        float pad = 2 * d.scale, ring = std::max(1.5f, 2 * d.scale);
        dl->AddRect(ImVec2(a.x - pad, a.y - pad), ImVec2(b.x + pad, b.y + pad),
                    toU32({1, 1, 1, bt.selected ? 0.95f : 0.45f}), bt.cornerRadius * d.scale + pad, 0, ring);
    }
    TextLook look;
    if (lookOf(d, look)) drawText(dl, look);
}

// Does not use TextLook: what the user types is shown character for character on one line, with no
// tags parsed and no wrapping.
void drawTextField(ImDrawList* dl, const DrawItem& d, const TextField& f, bool focused) {
    Rect r = d.screenRect;
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    dl->AddRectFilled(a, b, toU32(f.color), f.cornerRadius * d.scale);
    Color edge = focused ? Color{0.55f, 0.72f, 1, 1} : shade(f.color, 1.8f);
    dl->AddRect(a, b, toU32(edge), f.cornerRadius * d.scale, 0, std::max(1.0f, (focused ? 2.0f : 1.0f) * d.scale));
    float pad = 10 * d.scale;
    // The floor of 0 keeps a very narrow field from turning its clip rectangle inside out.
    Rect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
    gl::SizedFont font = gl::textFont(f.fontSize * d.scale);
    const float size = font.size;
    const std::string& shownText = f.text.empty() ? f.placeholder : f.text;
    // At scale 1, a text 130 wide in an inner width of 100 is shifted left by 130 + 2 - 100 = 32,
    // which leaves room for the caret after its end. A placeholder is not shifted.
    float width = font.font->CalcTextSizeA(size, FLT_MAX, 0, shownText.c_str()).x;
    // A text longer than the field shows its end, where the caret is.
    float x = r.x + pad - std::max(0.0f, f.text.empty() ? 0.0f : width + 2 * d.scale - inner.width);
    float y = r.y + (r.height - size) * 0.5f;
    dl->PushClipRect(ImVec2(inner.x, inner.y), ImVec2(inner.x + inner.width, inner.y + inner.height), true);
    dl->AddText(font.font, size, ImVec2(x, y), toU32(f.text.empty() ? f.placeholderColor : f.textColor), shownText.c_str());
    if (focused) {
        // In an empty field the caret stands at the start of the placeholder, not after it.
        // Otherwise it sits one unit past the text, within the two units reserved above.
        float cx = f.text.empty() ? r.x + pad : x + width + d.scale;
        dl->AddLine(ImVec2(cx, y), ImVec2(cx, y + size), toU32(f.textColor), std::max(1.0f, 1.5f * d.scale));
    }
    dl->PopClipRect();
}

void drawScrollView(ImDrawList* dl, const DrawItem& d, const ScrollView& sv) {
    Rect r = d.screenRect;
    if (sv.color.a > 0) dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), toU32(sv.color));
    // Content height and rect.height are both unscaled units, so they compare directly.
    float content = sv.contentHeight();
    if (content <= sv.rect.height || content <= 0) return;
    // A thin bar at the right edge: how much of the content shows, and where.
    float track = r.height, w = 4 * d.scale;
    // The thumb is the visible share of the track: a view 200 high over 800 of content, on a
    // 400-pixel track, gives 100. The floor keeps it visible for very long content.
    float thumb = std::max(track * sv.rect.height / content, 16 * d.scale);
    // The thumb travels over track - thumb, so at maxScroll its lower edge meets the end of the
    // track.
    float top = r.y + (track - thumb) * (sv.maxScroll() > 0 ? sv.scroll / sv.maxScroll() : 0);
    dl->AddRectFilled(ImVec2(r.x + r.width - w, top), ImVec2(r.x + r.width, top + thumb), toU32({1, 1, 1, 0.35f}), w);
}


}  // namespace

void drawWithImGui(World& w) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    Vec2 screen = screenSize();
    bool mouseDown = ImGui::GetIO().MouseDown[0];
    std::vector<DrawItem> items = collect(w, screen);
    const UiSystem& ui = UiSystem::of(w);
    const Canvas* lastCanvas = nullptr;
    for (const DrawItem& d : items) {
        // Relies on the items of one canvas being consecutive. The background is painted at the
        // first of them, over earlier canvases and under its own elements; a canvas without items
        // gets none.
        if (d.canvas != lastCanvas) {
            lastCanvas = d.canvas;
            if (d.canvas->background.a > 0)
                dl->AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), toU32(d.canvas->background));
        }
        Rect r = d.screenRect;
        ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        // Popped after the switch, so each case must end in `break`; a `return` or `continue`
        // would leave the clip on ImGui's stack.
        dl->PushClipRect(ImVec2(d.clip.x, d.clip.y), ImVec2(d.clip.x + d.clip.width, d.clip.y + d.clip.height), true);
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
                // Shapes may reach past the image, and this second clip cuts them at its edge.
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
                // A button can also be lit through another one's litWith, so the pressed look asks
                // for the pointer on this very button.
                drawButton(dl, d, *bt, ui.lit(*bt), mouseDown && ui.hovered() == bt);
                break;
            }
            case ElementKind::TextField: {
                auto* f = static_cast<TextField*>(d.element);
                drawTextField(dl, d, *f, ui.focused() == f);
                break;
            }
            case ElementKind::ScrollView: drawScrollView(dl, d, *static_cast<ScrollView*>(d.element)); break;
        }
        dl->PopClipRect();
    }
}

std::vector<DrawnText> drawnTexts(World& w) {
    std::vector<DrawnText> out;
    // The item's clip is not consulted, so a text that is partly or wholly clipped is still listed
    // when collect returns it.
    for (const DrawItem& d : collect(w, screenSize())) {
        TextLook look;
        if (lookOf(d, look)) out.push_back({d.object, look.box, layoutOf(look)});
    }
    return out;
}

// Replaces whatever hook the world's UiSystem held; nothing is drawn until that hook is called.
void installImGuiDrawing(World& w) { UiSystem::of(w).drawHook = drawWithImGui; }

}  // namespace host::ui
