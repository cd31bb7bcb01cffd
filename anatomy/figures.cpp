// The six diagram figures.
//
// Sections: helpers · the body outline · skeleton · muscles · heart · lungs · digestion ·
// circulation · systemFigure.
//
// The human figures face the viewer, so the body's right side is on the left of the picture.
// Where a part has a pair, both are drawn and the labelled one is the one on the side its
// label goes (see the places in organ_texts.json).
#include "anatomy/figures.h"

#include <cmath>
#include <map>
#include <string>

namespace anatomy {

using host::Color;
using host::Vec2;
using host::ui::Shape;

namespace {

// ---- helpers

using Shapes = std::vector<Shape>;

// The shape reflected across the upright line x = axis.
Shape mirrored(Shape s, float axis) {
    auto flip = [axis](Vec2 p) { return Vec2{2 * axis - p.x, p.y}; };
    if (s.kind == Shape::Kind::Rect) {
        s.a.x = 2 * axis - s.a.x - s.b.x;
    } else {
        s.a = flip(s.a);
        if (s.kind == Shape::Kind::Line || s.kind == Shape::Kind::Triangle) s.b = flip(s.b);
        if (s.kind == Shape::Kind::Triangle) s.c = flip(s.c);
    }
    for (Vec2& p : s.points) p = flip(p);
    return s;
}

// Appends the shapes and their mirror images across x = axis.
void pair(Shapes& out, const Shapes& side, float axis) {
    for (const Shape& s : side) out.push_back(s);
    for (const Shape& s : side) out.push_back(mirrored(s, axis));
}

void add(Shapes& out, const Shapes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The polygon with every corner moved `d` further from the corners' centre.
std::vector<Vec2> grown(const std::vector<Vec2>& pts, float d) {
    Vec2 c{0, 0};
    for (Vec2 p : pts) c = c + p;
    c = c * (1.0f / static_cast<float>(pts.size()));
    std::vector<Vec2> out;
    for (Vec2 p : pts) {
        Vec2 v = p - c;
        float len = std::sqrt(v.x * v.x + v.y * v.y);
        out.push_back(len > 0 ? p + v * (d / len) : p);
    }
    return out;
}

// A path that runs from x0 to x1 and back, `rows` times, `gap` apart from `top` down, turning
// in half circles.
std::vector<Vec2> serpentine(float x0, float x1, float top, int rows, float gap) {
    std::vector<Vec2> pts;
    for (int row = 0; row < rows; ++row) {
        float y = top + gap * static_cast<float>(row);
        bool right = row % 2 == 0;
        pts.push_back({right ? x0 : x1, y});
        if (row + 1 == rows) {
            pts.push_back({right ? x1 : x0, y});
            break;
        }
        // The turn at the far end, down to the next row.
        const float r = gap / 2, cx = right ? x1 : x0;
        for (int k = 0; k <= 8; ++k) {
            float t = 3.14159265f * static_cast<float>(k) / 8;
            pts.push_back({cx + (right ? 1 : -1) * r * std::sin(t), y + r - r * std::cos(t)});
        }
    }
    return pts;
}

constexpr Color kOutline{0.2f, 0.24f, 0.33f, 1};

// ---- the body outline: a person of 200 x 560 units, arms at the sides

constexpr float kBodyAxis = 100;

Shapes body(Color c) {
    Shapes s{Shape::ellipse(100, 40, 25, 31, c), Shape::rect(89, 64, 22, 32, c, 6),
             Shape::polygon({{58, 96}, {142, 96}, {152, 110}, {146, 200}, {136, 236}, {64, 236}, {54, 200}, {48, 110}}, c),
             Shape::polygon({{64, 232}, {136, 232}, {146, 270}, {144, 306}, {56, 306}, {54, 270}}, c)};
    pair(s,
         {Shape::line(52, 106, 38, 206, c, 22), Shape::line(38, 206, 28, 298, c, 18), Shape::ellipse(27, 320, 10, 22, c),
          Shape::line(78, 300, 76, 416, c, 36), Shape::line(76, 416, 74, 520, c, 26), Shape::ellipse(72, 536, 13, 16, c)},
         kBodyAxis);
    return s;
}

// ---- skeleton

Figure skeleton() {
    const Color bone{0.93f, 0.89f, 0.78f, 1}, shade{0.7f, 0.66f, 0.56f, 1}, hollow{0.16f, 0.19f, 0.27f, 1};
    Figure f{{200, 560}, body(kOutline)};
    Shapes& s = f.shapes;
    // Shoulder blades behind the ribs.
    pair(s, {Shape::triangle({60, 98}, {78, 106}, {66, 150}, shade)}, kBodyAxis);
    // The spine, a column of vertebrae from the neck to the sacrum.
    for (float y = 76; y < 268; y += 9) s.push_back(Shape::rect(95, y, 10, 7, bone, 2));
    // Ribs, from the breastbone out and down.
    const float halfWidths[10] = {22, 28, 33, 36, 38, 39, 39, 38, 35, 31};
    for (int i = 0; i < 10; ++i) {
        float y = 106 + 11 * static_cast<float>(i), hw = halfWidths[i];
        pair(s, {Shape::polyline({{96, y}, {100 - hw * 0.6f, y + 4}, {100 - hw, y + 14}, {100 - hw * 0.95f, y + 22}}, bone, 4)},
             kBodyAxis);
    }
    s.push_back(Shape::rect(96, 102, 8, 66, bone, 3));  // sternum
    pair(s, {Shape::line(97, 100, 60, 94, bone, 5)}, kBodyAxis);  // clavicles
    // Skull and jaw.
    add(s, {Shape::ellipse(100, 36, 22, 27, bone), Shape::circle(91, 38, 5, hollow), Shape::circle(109, 38, 5, hollow),
            Shape::triangle({100, 43}, {96, 52}, {104, 52}, hollow),
            Shape::polyline({{80, 50}, {82, 62}, {90, 70}, {100, 73}, {110, 70}, {118, 62}, {120, 50}}, bone, 6)});
    // Pelvis and sacrum.
    add(s, {Shape::ellipse(80, 270, 20, 15, bone), Shape::ellipse(120, 270, 20, 15, bone),
            Shape::polyline({{84, 282}, {92, 300}, {100, 302}, {108, 300}, {116, 282}}, bone, 6),
            Shape::triangle({90, 268}, {110, 268}, {100, 296}, shade)});
    // Arms: humerus, radius (the outer bone) and ulna, wrist, fingers.
    pair(s,
         {Shape::circle(53, 106, 6, bone), Shape::line(52, 108, 40, 202, bone, 8), Shape::line(35, 212, 25, 294, bone, 5),
          Shape::line(43, 212, 33, 296, bone, 5), Shape::rect(20, 298, 20, 14, bone, 4),
          Shape::line(22, 314, 18, 340, bone, 3), Shape::line(27, 314, 25, 344, bone, 3),
          Shape::line(32, 314, 32, 345, bone, 3), Shape::line(37, 313, 39, 340, bone, 3),
          Shape::line(40, 306, 46, 324, bone, 3)},
         kBodyAxis);
    // Legs: femur, kneecap, tibia (the inner bone) and fibula, ankle, foot bones, toes.
    pair(s,
         {Shape::circle(86, 296, 6, bone), Shape::line(82, 300, 79, 408, bone, 9), Shape::circle(75, 416, 6, bone),
          Shape::line(78, 424, 78, 520, bone, 7), Shape::line(67, 428, 69, 516, bone, 4),
          Shape::rect(62, 522, 22, 12, bone, 4), Shape::line(82, 536, 86, 550, bone, 3),
          Shape::line(76, 536, 78, 552, bone, 3), Shape::line(70, 536, 70, 552, bone, 3),
          Shape::line(64, 535, 62, 550, bone, 3), Shape::line(86, 552, 87, 558, bone, 3),
          Shape::line(78, 554, 78, 559, bone, 3), Shape::line(70, 554, 70, 559, bone, 3)},
         kBodyAxis);
    return f;
}

// ---- muscles

Figure muscles() {
    const Color muscle{0.8f, 0.32f, 0.28f, 1}, deep{0.62f, 0.22f, 0.2f, 1};
    Figure f{{200, 560}, body({0.36f, 0.27f, 0.25f, 1})};
    Shapes& s = f.shapes;
    s.push_back(Shape::polygon({{90, 76}, {110, 76}, {140, 98}, {60, 98}}, deep));  // trapezius
    pair(s,
         {Shape::ellipse(84, 56, 6, 9, muscle),                                                     // masseter
          Shape::polygon({{98, 102}, {98, 146}, {82, 150}, {64, 140}, {60, 112}, {70, 104}}, muscle),  // pectoral
          Shape::ellipse(54, 112, 11, 16, muscle),                                                  // deltoid
          Shape::ellipse(45, 156, 8, 26, muscle),                                                   // biceps
          Shape::ellipse(40, 156, 5, 24, deep),                                                     // triceps
          Shape::line(36, 216, 29, 290, deep, 10),                                                  // forearm
          Shape::ellipse(78, 352, 15, 46, muscle),                                                  // quadriceps
          Shape::ellipse(64, 452, 7, 28, deep),                                                     // calf
          Shape::line(78, 430, 76, 510, muscle, 8)},                                                // shin
         kBodyAxis);
    // The abdominals, three pairs of blocks.
    for (int row = 0; row < 3; ++row)
        for (float x : {88.0f, 101.0f}) s.push_back(Shape::rect(x, 160 + 24 * static_cast<float>(row), 11, 20, muscle, 4));
    return f;
}

// ---- heart: a section through the four chambers, 220 x 320 units

Figure heart() {
    const Color wall{0.55f, 0.12f, 0.16f, 1}, blue{0.42f, 0.45f, 0.8f, 1}, red{0.88f, 0.36f, 0.38f, 1};
    const Color artery{0.9f, 0.25f, 0.25f, 1}, vein{0.35f, 0.5f, 0.95f, 1}, valve{0.95f, 0.9f, 0.85f, 1};
    Figure f{{220, 320}, {}};
    f.shapes = {
        Shape::rect(34, 20, 26, 150, vein, 8),  // superior vena cava, into the right atrium
        Shape::polyline({{126, 200}, {124, 100}, {132, 58}, {156, 40}, {180, 46}, {194, 70}, {196, 136}}, artery, 22),
        Shape::ellipse(110, 190, 98, 92, wall),
        Shape::triangle({20, 214}, {202, 204}, {124, 314}, wall),
        Shape::ellipse(62, 160, 38, 38, blue),                                                 // right atrium
        Shape::ellipse(158, 146, 36, 30, red),                                                 // left atrium
        Shape::polygon({{30, 212}, {100, 204}, {108, 288}, {70, 274}}, blue),                  // right ventricle
        Shape::polygon({{122, 200}, {190, 192}, {184, 252}, {128, 304}, {118, 262}}, red),     // left ventricle
        Shape::line(110, 204, 118, 292, wall, 10),                                             // septum
        // The valves between the atria and the ventricles.
        Shape::line(40, 204, 92, 198, valve, 3), Shape::line(130, 192, 182, 186, valve, 3),
        // The pulmonary trunk in front, from the right ventricle to both lungs.
        Shape::polyline({{96, 206}, {98, 120}, {110, 92}, {150, 90}}, blue, 18),
        Shape::line(102, 106, 64, 96, blue, 12),
    };
    return f;
}

// ---- lungs: the airways, both lungs in their pleura, and the diaphragm, 220 x 300 units

Figure lungs() {
    const Color lung{0.86f, 0.52f, 0.58f, 1}, fissure{0.6f, 0.3f, 0.38f, 1}, airway{0.93f, 0.86f, 0.88f, 1};
    const Color pleura{0.9f, 0.88f, 0.96f, 1}, fluid{0.5f, 0.75f, 1, 1}, muscle{0.75f, 0.35f, 0.35f, 1};
    const std::vector<Vec2> right{{88, 40}, {98, 64}, {100, 250}, {70, 264}, {28, 262}, {14, 210}, {22, 120}, {50, 60}};
    Figure f{{220, 300}, {}};
    Shapes& s = f.shapes;
    Shapes side{Shape::polygon(grown(right, 7), pleura, false), Shape::polygon(grown(right, 3.5f), fluid, false),
                Shape::polygon(right, lung)};
    side[0].thickness = 3;
    pair(s, side, 110);
    // The heart's notch in the left lung.
    s.push_back(Shape::ellipse(126, 236, 18, 30, {0.06f, 0.08f, 0.13f, 1}));
    // Fissures between the lobes: two on the right lung (three lobes), one on the left.
    add(s, {Shape::line(98, 150, 24, 146, fissure, 2), Shape::line(94, 96, 42, 252, fissure, 2),
            Shape::line(126, 96, 186, 244, fissure, 2)});
    // Windpipe with its rings, the main stem bronchi, the bronchi and bronchioles.
    s.push_back(Shape::rect(102, 14, 16, 98, airway, 5));
    for (float y = 22; y < 108; y += 10) s.push_back(Shape::line(103, y, 117, y, fissure, 1.5f));
    add(s, {Shape::line(108, 108, 80, 140, airway, 10), Shape::line(112, 108, 144, 144, airway, 9),
            Shape::line(80, 140, 56, 172, airway, 6), Shape::line(80, 140, 62, 114, airway, 5),
            Shape::line(144, 144, 168, 176, airway, 6), Shape::line(144, 144, 160, 116, airway, 5),
            Shape::line(168, 176, 180, 200, airway, 3), Shape::line(168, 176, 160, 204, airway, 3),
            Shape::line(160, 116, 178, 106, airway, 3), Shape::line(56, 172, 44, 210, airway, 3),
            Shape::line(62, 114, 44, 102, airway, 3)});
    // A cluster of alveoli at the end of one bronchiole.
    for (Vec2 c : {Vec2{40, 218}, Vec2{49, 221}, Vec2{36, 227}, Vec2{45, 230}, Vec2{53, 229}})
        s.push_back(Shape::circle(c.x, c.y, 5, {0.96f, 0.7f, 0.74f, 1}));
    s.push_back(Shape::polyline({{4, 296}, {26, 278}, {66, 268}, {110, 274}, {154, 268}, {194, 278}, {216, 296}}, muscle, 8));
    return f;
}

// ---- digestion: from the mouth to the anus in an outline of head and trunk, 220 x 480 units

Figure digestion() {
    const Color mouth{0.35f, 0.12f, 0.15f, 1}, tongue{0.9f, 0.45f, 0.5f, 1}, tube{0.85f, 0.55f, 0.45f, 1};
    const Color liver{0.6f, 0.25f, 0.22f, 1}, gall{0.45f, 0.7f, 0.35f, 1}, bile{0.75f, 0.78f, 0.32f, 1};
    const Color stomach{0.88f, 0.6f, 0.5f, 1}, pancreas{0.9f, 0.78f, 0.45f, 1}, colon{0.72f, 0.5f, 0.38f, 1};
    const Color gut{0.9f, 0.62f, 0.6f, 1}, muscle{0.7f, 0.35f, 0.35f, 1};
    Figure f{{220, 480}, {}};
    f.shapes = {
        Shape::ellipse(110, 44, 34, 40, kOutline), Shape::rect(96, 78, 28, 36, kOutline, 6),
        Shape::polygon({{50, 110}, {170, 110}, {184, 140}, {178, 440}, {150, 470}, {70, 470}, {42, 440}, {36, 140}}, kOutline),
        Shape::circle(96, 36, 4, mouth), Shape::circle(124, 36, 4, mouth),  // the eyes
        Shape::ellipse(110, 60, 22, 11, mouth), Shape::ellipse(112, 65, 14, 5, tongue),
        Shape::polyline({{110, 70}, {110, 190}, {118, 214}}, tube, 9),
        Shape::polyline({{38, 206}, {70, 190}, {110, 186}, {150, 190}, {182, 206}}, muscle, 6),
        Shape::polygon({{44, 202}, {112, 200}, {124, 210}, {100, 244}, {56, 252}, {40, 232}}, liver),
        Shape::ellipse(80, 254, 8, 11, gall),
        Shape::polygon({{116, 212}, {146, 206}, {170, 220}, {172, 252}, {156, 274}, {128, 276}, {114, 256}}, stomach),
        Shape::polyline({{86, 246}, {98, 262}, {106, 280}}, bile, 3),
        Shape::polyline({{124, 274}, {110, 284}, {106, 300}}, gut, 7),
        Shape::ellipse(140, 292, 30, 7, pancreas),
        Shape::polyline(serpentine(86, 138, 332, 7, 12), gut, 8),
        Shape::line(64, 424, 70, 446, colon, 5),  // appendix
        Shape::polyline({{64, 420}, {60, 330}, {62, 310}, {158, 310}, {162, 330}, {160, 410}, {140, 426}, {118, 430},
                         {112, 444}, {110, 458}},
                        colon, 14),
        Shape::circle(110, 462, 5, mouth),
    };
    return f;
}

// ---- circulation: arteries on the body's left (the picture's right), veins on its right

Figure circulation() {
    const Color artery{0.92f, 0.27f, 0.27f, 1}, vein{0.36f, 0.52f, 0.98f, 1}, organ{0.42f, 0.3f, 0.36f, 1};
    Figure f{{200, 560}, body(kOutline)};
    Shapes& s = f.shapes;
    // Organs the vessels meet: the heart, the kidneys.
    add(s, {Shape::ellipse(104, 142, 14, 16, {0.6f, 0.2f, 0.3f, 1}), Shape::ellipse(76, 222, 7, 12, organ),
            Shape::ellipse(124, 222, 7, 12, organ)});
    // Veins.
    add(s, {Shape::line(98, 134, 96, 104, vein, 6),                                   // superior vena cava
            Shape::line(95, 104, 92, 66, vein, 4),                                    // internal jugular
            Shape::line(87, 98, 84, 66, vein, 3),                                     // external jugular
            Shape::polyline({{96, 104}, {80, 98}, {62, 102}}, vein, 5),               // subclavian
            Shape::line(62, 102, 52, 118, vein, 4),                                   // axillary
            Shape::polyline({{52, 118}, {40, 160}, {34, 206}, {26, 290}}, vein, 3),   // cephalic
            Shape::polyline({{54, 122}, {52, 170}, {44, 210}, {36, 292}}, vein, 3),   // basilic
            Shape::polyline({{98, 152}, {94, 200}, {94, 284}}, vein, 6),              // inferior vena cava
            Shape::line(94, 222, 80, 222, vein, 3),                                   // renal
            Shape::polyline({{94, 204}, {84, 236}, {78, 262}}, vein, 3),              // superior mesenteric
            Shape::polyline({{94, 284}, {82, 304}, {78, 410}, {76, 520}}, vein, 4),   // femoral
            Shape::polyline({{86, 306}, {90, 360}, {88, 420}, {84, 520}}, vein, 3),   // great saphenous
            Shape::line(84, 141, 96, 143, artery, 4)});                               // pulmonary vein
    // Arteries.
    add(s, {Shape::polyline({{108, 130}, {108, 112}, {114, 104}, {122, 106}, {124, 116}}, artery, 6),  // aortic arch
            Shape::polyline({{124, 116}, {114, 140}, {108, 170}, {106, 200}, {106, 284}}, artery, 6),  // aorta
            Shape::line(112, 105, 110, 66, artery, 4),                                                // carotid
            Shape::polyline({{120, 106}, {132, 98}, {144, 100}}, artery, 4),                          // subclavian
            Shape::line(144, 100, 152, 116, artery, 4),                                               // axillary
            Shape::line(152, 116, 160, 206, artery, 4),                                               // brachial
            Shape::line(160, 206, 168, 296, artery, 3), Shape::line(160, 206, 163, 298, artery, 3),
            Shape::line(106, 220, 118, 222, artery, 3),                                               // renal
            Shape::polyline({{106, 200}, {118, 236}, {126, 262}}, artery, 3),                         // superior mesenteric
            Shape::line(106, 284, 118, 304, artery, 5),                                               // common iliac
            Shape::line(116, 302, 110, 322, artery, 3),                                               // internal iliac
            Shape::line(118, 304, 124, 410, artery, 4),                                               // femoral
            Shape::polyline({{124, 410}, {128, 420}, {130, 520}}, artery, 3),                         // anterior tibial
            Shape::line(130, 520, 134, 540, artery, 3),                                               // dorsalis pedis
            Shape::polyline({{126, 546}, {134, 542}, {142, 546}}, artery, 3),                         // arch of the foot
            Shape::line(104, 136, 100, 124, vein, 4),                                                 // pulmonary artery
            Shape::line(100, 124, 86, 120, vein, 4), Shape::line(100, 124, 116, 122, vein, 4)});
    return f;
}

}  // namespace

// ---- systemFigure

const Figure& systemFigure(std::string_view screen) {
    static const std::map<std::string, Figure, std::less<>> figures{
        {"Skeleton", skeleton()},     {"muscleScripts", muscles()},   {"HeartScript", heart()},
        {"LungsScripts", lungs()},    {"StomchScripts", digestion()}, {"CirculaoryScripts", circulation()},
    };
    static const Figure none;
    auto it = figures.find(screen);
    return it == figures.end() ? none : it->second;
}

}  // namespace anatomy
