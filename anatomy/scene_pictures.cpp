/*
 * Composes small vector pictures from rectangles, circles, lines and triangles. The colour and
 * icon functions serve as building blocks: the menu picture repeats the icons inside little
 * buttons, while the welcome and parts pictures scale a copy of the skeleton figure to the box
 * they are given. Nothing is kept between calls apart from the constant colour table, and the
 * caller receives a fresh list of shapes.
 */
#include "anatomy/scene_pictures.h"

#include <algorithm>

#include "anatomy/body_systems.h"
#include "anatomy/figures.h"
#include "anatomy/scene_builder.h"

namespace anatomy::scene {

using host::Color;
using host::Vec2;
using host::ui::Shape;

Color systemColor(int system) {
    static const Color colors[kAnatomySystemCount] = {
        {0.93f, 0.89f, 0.78f, 1}, {0.86f, 0.22f, 0.27f, 1}, {0.85f, 0.43f, 0.33f, 1},
        {0.45f, 0.68f, 0.92f, 1}, {0.86f, 0.65f, 0.3f, 1},  {0.75f, 0.3f, 0.55f, 1},
    };
    // An index outside the table takes the nearest end, so -1 gives the first colour and a too
    // large index the last one.
    return colors[std::clamp(system, 0, kAnatomySystemCount - 1)];
}

std::vector<Shape> systemIcon(int system, float s) {
    Color c = systemColor(system);
    // Coordinates are fractions of `s`, so an icon scales as a whole. An index without a case of
    // its own, even a negative one, draws the vessel.
    switch (system) {
        case 0:  // a bone
            return {Shape::rect(s * 0.3f, s * 0.42f, s * 0.4f, s * 0.16f, c), Shape::circle(s * 0.28f, s * 0.38f, s * 0.1f, c),
                    Shape::circle(s * 0.28f, s * 0.62f, s * 0.1f, c), Shape::circle(s * 0.72f, s * 0.38f, s * 0.1f, c),
                    Shape::circle(s * 0.72f, s * 0.62f, s * 0.1f, c)};
        case 1:  // a heart
            return {Shape::circle(s * 0.36f, s * 0.38f, s * 0.17f, c), Shape::circle(s * 0.64f, s * 0.38f, s * 0.17f, c),
                    Shape::triangle({s * 0.2f, s * 0.45f}, {s * 0.8f, s * 0.45f}, {s * 0.5f, s * 0.85f}, c)};
        case 2:  // a flexed arm
            return {Shape::line(s * 0.15f, s * 0.75f, s * 0.55f, s * 0.75f, c, s * 0.14f),
                    Shape::line(s * 0.55f, s * 0.75f, s * 0.7f, s * 0.25f, c, s * 0.12f),
                    Shape::circle(s * 0.42f, s * 0.62f, s * 0.16f, c)};
        case 3:  // two lungs and the windpipe
            return {Shape::rect(s * 0.47f, s * 0.1f, s * 0.06f, s * 0.35f, c),
                    Shape::rect(s * 0.18f, s * 0.35f, s * 0.26f, s * 0.5f, c, s * 0.12f),
                    Shape::rect(s * 0.56f, s * 0.35f, s * 0.26f, s * 0.5f, c, s * 0.12f)};
        case 4:  // a stomach and gut
            return {Shape::circle(s * 0.4f, s * 0.32f, s * 0.18f, c),
                    Shape::line(s * 0.5f, s * 0.45f, s * 0.75f, s * 0.55f, c, s * 0.08f),
                    Shape::line(s * 0.75f, s * 0.55f, s * 0.3f, s * 0.68f, c, s * 0.08f),
                    Shape::line(s * 0.3f, s * 0.68f, s * 0.72f, s * 0.84f, c, s * 0.08f)};
        default: {  // a branching vessel, red out and blue back
            Color blue{0.35f, 0.5f, 0.95f, 1};
            return {Shape::line(s * 0.4f, s * 0.1f, s * 0.4f, s * 0.9f, c, s * 0.08f),
                    Shape::line(s * 0.4f, s * 0.4f, s * 0.15f, s * 0.7f, c, s * 0.06f),
                    Shape::line(s * 0.6f, s * 0.1f, s * 0.6f, s * 0.9f, blue, s * 0.08f),
                    Shape::line(s * 0.6f, s * 0.4f, s * 0.85f, s * 0.7f, blue, s * 0.06f)};
        }
    }
}

std::vector<Shape> welcomePicture(float w, float h) {
    const Figure& f = systemFigure("Skeleton");
    // The height decides the scale, leaving 10 pixels above and below: a figure 400 high in a box
    // of 420 keeps its size. The width is only centred, so in a narrow box `at.x` turns negative
    // and the figure sticks out on both sides.
    float scale = (h - 20) / f.size.y;
    Vec2 at{(w - f.size.x * scale) / 2, 10};
    std::vector<Shape> out;
    for (const Shape& s : f.shapes) out.push_back(s.scaled(scale).moved(at));
    return out;
}

std::vector<Shape> menuPicture(float w, float h) {
    std::vector<Shape> s;
    float cw = w / 4, ch = h / 3;
    for (int i = 0; i < kAnatomySystemCount; ++i) {
        // Three buttons to a row, counted left to right and then down. System 4 falls in column 1
        // of row 1, at x = 1.5 cw and y = 1.6 ch; the third column ends at 3.6 cw, inside the
        // box's 4.
        float x = cw * 0.4f + static_cast<float>(i % 3) * cw * 1.1f, y = ch * 0.4f + static_cast<float>(i / 3) * ch * 1.2f;
        s.push_back(Shape::rect(x, y, cw, ch, i == 0 ? kAction : kQuiet, 10));
        // The icon's square is 0.8 of the button's height; half of the space left over goes on
        // either side, which centres it in the button.
        for (const Shape& icon : systemIcon(i, ch * 0.8f)) s.push_back(icon.moved({x + (cw - ch * 0.8f) / 2, y + ch * 0.1f}));
    }
    // The pointer on the first system.
    Vec2 p{cw * 1.1f, ch * 1.2f};
    // The tip lies at 1.1 cw and 1.2 ch, inside the first button, which spans 0.4 to 1.4 in both
    // directions.
    s.push_back(Shape::triangle(p, p + Vec2{34, 12}, p + Vec2{12, 34}, {1, 1, 1, 1}));
    return s;
}

std::vector<Shape> partsPicture(float w, float h) {
    std::vector<Shape> s;
    const Color marker{1, 0.84f, 0.35f, 1};
    // The list, one part chosen.
    for (int i = 0; i < 7; ++i)
        s.push_back(Shape::rect(10, 14 + static_cast<float>(i) * 28, w * 0.2f, 22, i == 2 ? kAction : kQuiet, 5));
    // The figure with its markers, labels and leader lines.
    const Figure& f = systemFigure("Skeleton");
    // The figure is centred in a strip that starts at a quarter of the width and is 0.28 of it
    // wide. With w = 1000 and a scaled figure 200 wide, fx = 250 + (280 - 200) / 2 = 290.
    float scale = (h - 28) / f.size.y, fx = w * 0.25f + (w * 0.28f - f.size.x * scale) / 2;
    for (const Shape& shape : f.shapes) s.push_back(shape.scaled(scale).moved({fx, 14}));
    // These points are in the figure's own units and take the same scale and offset as its shapes,
    // so they stay on the same spots at any box size.
    const Vec2 marks[3] = {{fx + 92 * scale, 14 + 22 * scale}, {fx + 62 * scale, 14 + 164 * scale},
                           {fx + 120 * scale, 14 + 354 * scale}};
    for (int i = 0; i < 3; ++i) {
        float ly = marks[i].y;
        // Both ends share the mark's height, which keeps the leader line level.
        s.push_back(Shape::line(w * 0.26f, ly, marks[i].x, marks[i].y, kMuted, 1.5f));
        s.push_back(Shape::circle(marks[i].x, marks[i].y, 5, i == 1 ? Color{1, 0.35f, 0.3f, 1} : marker));
    }
    // The entry: a red title, lines of text, a red heading.
    s.push_back(Shape::rect(w * 0.56f, 14, w * 0.42f, h - 28, kCard, 10));
    s.push_back(Shape::rect(w * 0.6f, 34, w * 0.16f, 14, {1, 0, 0, 1}, 4));
    // Every second line is 24 pixels shorter, like ragged text. The fifth starts at 62 + 4 * 22 =
    // 150, clear of the heading at 190.
    for (int i = 0; i < 5; ++i)
        s.push_back(Shape::rect(w * 0.6f, 62 + static_cast<float>(i) * 22, w * 0.34f - static_cast<float>(i % 2) * 24, 9, kMuted, 4));
    s.push_back(Shape::rect(w * 0.6f, 190, w * 0.14f, 14, {1, 0, 0, 1}, 4));
    return s;
}

std::vector<Shape> backPicture(float w, float h) {
    // Everything is placed around the middle height. Positions across follow the width, but most
    // sizes are fixed in pixels, so a small box does not shrink the buttons.
    float y = h / 2;
    return {Shape::rect(w * 0.1f, y - 40, w * 0.34f, 80, kQuiet, 12),
            Shape::triangle({w * 0.14f, y}, {w * 0.26f, y - 22}, {w * 0.26f, y + 22}, {1, 1, 1, 1}),
            Shape::rect(w * 0.25f, y - 8, w * 0.14f, 16, {1, 1, 1, 1}),
            Shape::circle(w * 0.72f, y, 48, kAction),
            Shape::circle(w * 0.72f, y - 22, 7, {1, 1, 1, 1}),
            Shape::rect(w * 0.72f - 6, y - 8, 12, 36, {1, 1, 1, 1}, 3)};
}

}  // namespace anatomy::scene
