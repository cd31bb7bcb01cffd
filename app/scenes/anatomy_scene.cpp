// The anatomy browser's scene.
//
// Sections: the systems · building blocks · pictures · the menu · the system panels ·
// the second-level info panels · the tutorial · buildAnatomyScene.
//
// Drawing order is creation order, so the canvas is filled back to front: the menu, the six
// system panels (each hiding the menu while open), the back and info buttons, the
// second-level info panels, then the tutorial over everything. The house adverts draw on a
// canvas of their own above all of it.
#include "app/scenes/anatomy_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "anatomy/admanager.h"
#include "anatomy/back_button.h"
#include "anatomy/main_maneger.h"
#include "anatomy/organ_screens.h"
#include "anatomy/organ_texts.h"
#include "anatomy/traning_script.h"
#include "host/ui/elements.h"
#include "host/ui/house_adverts_view.h"

namespace app {

using host::Color;
using host::Object;
using host::Rect;
using host::Ref;
using host::Vec2;
using host::World;
using namespace host::ui;

// ---- the systems

namespace {

// Builds the anatomy browser as a tree of widgets and leaves its run-time behaviour to controller
// components, which the buttons reach through lists of actions. Builder makes the single widgets,
// the picture functions return vector shapes, and Scene holds the pointers that one build step
// leaves for the next. The system index ties everything together: the tables, the icons, the
// panels and the controller's lists share one order. The menu needs the controllers and the canvas
// to exist first, and the top buttons need the finished system panels.
struct SystemLook {
    const char* intro;
    Color color;
};

// The row number is the system index used throughout: kLooks, the cases in systemIcon and the
// switch in buildSystem follow the same order, so a row moved here must move there too. The third
// string is the key passed to organEntries, so its spelling has to stay as that function expects
// it.
constexpr AnatomySystem kSystems[kAnatomySystemCount] = {
    {"Skeleton", "Skeletal System", "Skeleton"},      {"Heart", "The Heart", "HeartScript"},
    {"Muscles", "Muscular System", "muscleScripts"},  {"Lungs", "Respiratory System", "LungsScripts"},
    {"Digestion", "Digestive System", "StomchScripts"}, {"Circulation", "Circulatory System", "CirculaoryScripts"},
};

const SystemLook kLooks[kAnatomySystemCount] = {
    {"The bones give the body its shape, protect the organs and anchor the muscles.", {0.93f, 0.89f, 0.78f, 1}},
    {"A muscular pump of four chambers that drives the blood around the body.", {0.86f, 0.22f, 0.27f, 1}},
    {"Muscles pull on the bones to move the body, and hold it upright.", {0.85f, 0.43f, 0.33f, 1}},
    {"The airways and lungs bring air in and pass oxygen to the blood.", {0.45f, 0.68f, 0.92f, 1}},
    {"From mouth to gut, food is broken down and taken into the body.", {0.86f, 0.65f, 0.3f, 1}},
    {"Arteries carry blood from the heart and veins bring it back.", {0.75f, 0.3f, 0.55f, 1}},
};

const Color kBackground{0.06f, 0.08f, 0.13f, 1};
const Color kCard{0.12f, 0.15f, 0.23f, 1};
const Color kDim{0, 0, 0, 0.72f};
const Color kText{0.92f, 0.94f, 0.98f, 1};
const Color kMuted{0.62f, 0.68f, 0.78f, 1};
const Color kAction{0.24f, 0.46f, 0.78f, 1};
const Color kQuiet{0.22f, 0.26f, 0.36f, 1};

// Scales the three colour channels and keeps alpha, so a factor below 1 darkens without making the
// colour transparent. The skeleton's red of 0.93 at 0.45 becomes about 0.42. Nothing is clamped.
Color tint(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// ---- building blocks

struct Builder {
    World& w;

    // Works for a component type that has a rect member. The rectangle is relative to the parent:
    // the six menu icons all use the same {18, 40, 70, 70}, each inside its own button.
    template <class T>
    T& element(Object* parent, const std::string& name, Rect r) {
        T& e = w.createObject(name, parent).addComponent<T>();
        e.rect = r;
        return e;
    }
    Panel& panel(Object* parent, const std::string& name, Rect r, Color color, float radius = 0) {
        Panel& p = element<Panel>(parent, name, r);
        p.color = color;
        p.cornerRadius = radius;
        return p;
    }
    // A transparent group that lets the pointer through.
    Object& group(Object* parent, const std::string& name, Rect r) {
        Panel& p = element<Panel>(parent, name, r);
        // The group's rectangle includes the gaps between its children, and as a pointer target it
        // would catch clicks there that are meant for what lies behind.
        p.raycastTarget = false;
        return p.object();
    }
    Text& text(Object* parent, const std::string& name, Rect r, std::string s, float size, HAlign align = HAlign::Left,
               Color color = kText) {
        Text& t = element<Text>(parent, name, r);
        t.text = std::move(s);
        t.fontSize = size;
        t.align = align;
        t.color = color;
        return t;
    }
    Button& button(Object* parent, const std::string& label, Rect r, std::vector<Action> actions, Color color = kAction,
                   float size = 20) {
        // The object's name comes from the label, so several objects end up as "Button Close"; a
        // search by that name cannot tell them apart.
        Button& b = element<Button>(parent, "Button " + label, r);
        b.label = label;
        b.color = color;
        b.fontSize = size;
        // Callers may append to this list after the button is made, as the menu and the top
        // buttons do once the objects they act on exist.
        b.onClick = std::move(actions);
        return b;
    }
    Image& image(Object* parent, const std::string& name, Rect r, std::vector<Shape> shapes) {
        Image& im = element<Image>(parent, name, r);
        im.shapes = std::move(shapes);
        return im;
    }
    // A dimmed screen with a card in the middle; returns the dim layer (what is shown and
    // hidden) and the card through `card`.
    Object& modal(Object* parent, const std::string& name, Rect cardRect, Object*& card) {
        // The layer is placed at the parent's origin with the full canvas size, so the parent has
        // to fill the canvas itself for the dimming to cover the screen.
        Panel& dim = panel(parent, name, {0, 0, 1280, 720}, kDim);
        // The card is a child of the dim layer, so hiding the layer hides both. The caller's
        // pointer is overwritten here: one that reuses it for a second modal must finish filling
        // the first card beforehand.
        card = &panel(&dim.object(), name + " Card", cardRect, kCard, 16).object();
        return dim.object();
    }
};

// ---- pictures, in a box of w x h units

std::vector<Shape> figure(float w, float h, Color c) {
    // The height alone sets the scale, and the width only centres the figure. At 260 x 440 a unit
    // is 44 and the arms reach 105.6 to each side of x = 130, which fits; a box narrower than
    // about 0.53 of its height would cut them off.
    float cx = w / 2, u = h / 10;
    return {Shape::circle(cx, u * 1.1f, u * 0.9f, c),
            Shape::rect(cx - u * 1.1f, u * 2.2f, u * 2.2f, u * 3.4f, c, u * 0.5f),
            Shape::line(cx - u * 1.1f, u * 2.6f, cx - u * 2.4f, u * 5.2f, c, u * 0.5f),
            Shape::line(cx + u * 1.1f, u * 2.6f, cx + u * 2.4f, u * 5.2f, c, u * 0.5f),
            Shape::line(cx - u * 0.6f, u * 5.5f, cx - u * 1.0f, u * 9.6f, c, u * 0.6f),
            Shape::line(cx + u * 0.6f, u * 5.5f, cx + u * 1.0f, u * 9.6f, c, u * 0.6f)};
}

std::vector<Shape> systemIcon(int system, float s) {
    // The colour is looked up before the switch, so the index must be 0 to 5 even though the
    // switch has a default. The shapes are fractions of s, which lets one drawing serve the menu,
    // the intro card and the tutorial.
    Color c = kLooks[system].color;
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

std::vector<Shape> menuPicture(float w, float h) {
    std::vector<Shape> s;
    float cw = w / 4, ch = h / 3;
    for (int i = 0; i < kAnatomySystemCount; ++i) {
        // The remainder gives the column and the integer quotient the row. In a 400 x 290 box a
        // card is 100 x 96.7; the third column starts at x = 260 and ends at 360, and the second
        // row ends at about y = 251, so all six fit.
        float x = cw * 0.4f + static_cast<float>(i % 3) * cw * 1.1f, y = ch * 0.4f + static_cast<float>(i / 3) * ch * 1.2f;
        s.push_back(Shape::rect(x, y, cw, ch, i == 0 ? kAction : kQuiet, 10));
        // Icons are drawn from the origin, so each shape is shifted into its card. The icon is 0.8
        // of the card's height: half the spare width goes on its left and a tenth of the height
        // above it.
        for (const Shape& icon : systemIcon(i, ch * 0.8f)) s.push_back(icon.moved({x + (cw - ch * 0.8f) / 2, y + ch * 0.1f}));
    }
    // The pointer on the first system.
    Vec2 p{cw * 1.1f, ch * 1.2f};
    // In the 400 x 290 box the tip is at (110, 116), inside the first card, which spans 40 to 140
    // across and 38.7 to 135.3 down.
    s.push_back(Shape::triangle(p, p + Vec2{34, 12}, p + Vec2{12, 34}, {1, 1, 1, 1}));
    return s;
}

std::vector<Shape> partsPicture(float w, float h) {
    std::vector<Shape> s;
    // The pitch of h / 6.5 is larger than the row height of h / 8, which leaves the gaps. At h =
    // 290 that is 44.6 against 36.25, and the sixth row ends at about 273.
    for (int i = 0; i < 6; ++i)
        s.push_back(Shape::rect(10, 14 + static_cast<float>(i) * h / 6.5f, w * 0.36f, h / 8, i == 1 ? kAction : kQuiet, 6));
    s.push_back(Shape::rect(w * 0.44f, 14, w * 0.54f, h - 28, kCard, 10));
    s.push_back(Shape::rect(w * 0.48f, 34, w * 0.22f, 14, {1, 0, 0, 1}, 4));
    for (int i = 0; i < 5; ++i)
        s.push_back(Shape::rect(w * 0.48f, 62 + static_cast<float>(i) * 22, w * 0.44f - static_cast<float>(i % 2) * 30, 9, kMuted, 4));
    // The two red bars stand for an entry's title and its "Function:" heading. The text rows use
    // fixed offsets, not fractions of h, so the picture needs a height of at least 218 for this
    // bar to stay on the card.
    s.push_back(Shape::rect(w * 0.48f, 190, w * 0.2f, 14, {1, 0, 0, 1}, 4));
    return s;
}

std::vector<Shape> backPicture(float w, float h) {
    float y = h / 2;
    return {Shape::rect(w * 0.1f, y - 40, w * 0.34f, 80, kQuiet, 12),
            Shape::triangle({w * 0.14f, y}, {w * 0.26f, y - 22}, {w * 0.26f, y + 22}, {1, 1, 1, 1}),
            Shape::rect(w * 0.25f, y - 8, w * 0.14f, 16, {1, 1, 1, 1}),
            Shape::circle(w * 0.72f, y, 48, kAction),
            Shape::circle(w * 0.72f, y - 22, 7, {1, 1, 1, 1}),
            Shape::rect(w * 0.72f - 6, y - 8, 12, 36, {1, 1, 1, 1}, 3)};
}

// ---- the menu

struct Scene {
    // The pointers below start as null and buildAnatomyScene fills them; the build methods
    // dereference them without a check. They are borrowed, since the world creates the objects.
    explicit Scene(World& w) : b{w} {}
    Builder b;
    Object* admanager = nullptr;
    anatomy::MainManeger* menu = nullptr;
    Object* tutorial = nullptr;
    Object* canvas = nullptr;
    // Position is the system index here and in the two lists below, so buildSystem has to run for
    // 0, 1, 2 and so on in that order.
    std::vector<Object*> panels;
    std::vector<Object*> overlays;        // each panel's intro card
    std::vector<Button*> systemButtons;   // the menu's, by system

    void buildMenu() {
        Object* m = &b.panel(canvas, "Menu", {0, 0, 1280, 720}, kBackground).object();
        b.text(m, "Menu Title", {0, 36, 1280, 60}, "Human Anatomy", 48, HAlign::Center);
        b.text(m, "Menu Subtitle", {0, 104, 1280, 30}, "Choose a body system", 22, HAlign::Center, kMuted);
        // Actions go to the controller's object, not to the menu panel m. The method is chosen by
        // a string, so renaming one in the controller means changing the string here as well.
        Object& menuObj = menu->object();
        for (int i = 0; i < kAnatomySystemCount; ++i) {
            // Three columns at a pitch of 380 with a width of 340 leave gaps of 40. The last
            // column runs from 850 to 1190, which gives the same margin of 90 on both sides.
            Rect r{90 + static_cast<float>(i % 3) * 380, 160 + static_cast<float>(i / 3) * 180, 340, 150};
            // Opening a system also raises its intro card, so its way back is always there.
            Button& btn = b.button(m, kSystems[i].button, r, {call(menuObj, "OnClick", i)}, kQuiet, 28);
            btn.cornerRadius = 14;
            // The intro card does not exist yet, so the button is kept and buildAnatomyScene adds
            // the action that shows the card after the system panels are built.
            systemButtons.push_back(&btn);
            b.image(&btn.object(), std::string("Icon ") + kSystems[i].button, {18, 40, 70, 70}, systemIcon(i, 70));
        }
        struct Item {
            const char* label;
            Action action;
        };
        Object& tut = *tutorial;
        // The 0 and 1 passed to infoPanelMethod are positions in infoTitles, which is also the
        // order in which the loop below fills infoPanel. Reset and Exit go to the tutorial's
        // object, not to the menu controller.
        std::vector<Item> items{
            {"Rate us", call(menuObj, "RateUs")},
            {"Privacy policy", call(menuObj, "PrivacyPolicy")},
            {"About", call(menuObj, "infoPanelMethod", 0)},
            {"How to use", call(menuObj, "infoPanelMethod", 1)},
            {"Watch a video", call(*admanager, "ShowRewardedAd")},
            {"Remove banner", call(menuObj, "removebaner")},
            {"Reset", call(tut, "Delete")},
            {"Exit", call(tut, "Exit")},
        };
        // Eight buttons fill the row: the last starts at 38 + 7 * 152 = 1102 and ends at 1242,
        // leaving 38 on the right as on the left. A ninth would end at 1394, beyond the canvas.
        for (std::size_t i = 0; i < items.size(); ++i)
            b.button(m, items[i].label, {38 + static_cast<float>(i) * 152, 560, 140, 48}, {items[i].action}, kQuiet, 17);

        // The menu's info panels: one shown at a time, closed by asking for none.
        const char* infoTitles[2] = {"About", "How to use"};
        const char* infoTexts[2] = {
            "A pocket guide to the systems of the human body: the skeleton, the heart, the muscles, the lungs, "
            "digestion and circulation.\n\nEvery part has a short description and a note on what it does.",
            "Choose a body system on the menu.\nRead its introduction, then press Start.\nTap a part on the left to "
            "read about it; Close puts the text away.\nMenu brings you back here; Info tells you more about the "
            "system."};
        for (int i = 0; i < 2; ++i) {
            Object* card = nullptr;
            Object& dim = b.modal(m, std::string("Info Panel ") + infoTitles[i], {290, 130, 700, 420}, card);
            b.text(card, "Title", {0, 24, 700, 44}, infoTitles[i], 34, HAlign::Center);
            b.text(card, "Text", {50, 90, 600, 240}, infoTexts[i], 21, HAlign::Left);
            b.button(card, "Close", {250, 344, 200, 50}, {call(menuObj, "infoPanelMethod", -1)});
            dim.setActive(false);
            // The push order is the index that infoPanelMethod receives, so About must stay first
            // and How to use second.
            menu->infoPanel.push_back(dim);
        }
    }
    // ---- the system panels

    void buildSystem(int i) {
        const AnatomySystem& sys = kSystems[i];
        Color c = kLooks[i].color;
        Object& p = b.panel(canvas, std::string("Panel ") + sys.button, {0, 0, 1280, 720}, kBackground).object();
        b.text(&p, "Title", {0, 18, 1280, 44}, sys.title, 34, HAlign::Center, c);

        // The figure and a hint, until a part's text covers them.
        b.image(&p, "Figure", {830, 110, 260, 440}, figure(260, 440, tint(c, 0.6f)));
        b.text(&p, "Hint", {650, 580, 600, 30}, "Choose a part on the left", 20, HAlign::Center, kMuted);

        // The part buttons, one per entry, in one or two columns.
        const auto& entries = anatomy::organEntries(sys.screen);
        int n = static_cast<int>(entries.size());
        // Up to ten entries stand in one column of 420; from eleven on there are two of 290, which
        // with the gap of 12 take 592 of the 600 units available.
        int cols = n > 10 ? 2 : 1;
        // Rounds up, so an odd entry still gets a row: 11 entries in two columns give (11 + 1) / 2
        // = 6 rows. No entries give 0 rows, and then the loop that divides by rows does not run.
        int rows = (n + cols - 1) / cols;
        float gap = 6, areaH = 560, colW = cols == 1 ? 420 : 290;
        // Buttons shrink once 44 units each no longer fit. Ten rows would allow 50.6 and are
        // capped at 44; 25 entries make 13 rows of (560 - 72) / 13 = 37.5, which is below 40 and
        // so also selects the smaller font. The max keeps an empty list from dividing by zero.
        float h = std::min(44.0f, (areaH - gap * static_cast<float>(rows - 1)) / static_cast<float>(std::max(rows, 1)));
        Object& parts = b.group(&p, "Parts", {30, 80, 600, areaH});

        // Spans 650 to 1250 by 80 to 640, so it covers both the figure and the hint when shown;
        // neither has to be hidden separately.
        Panel& textPanel = b.panel(&p, "Text Panel", {650, 80, 600, 560}, kCard, 16);
        Text& text = b.text(&textPanel.object(), "Text", {26, 18, 548, 470}, "", 19);
        // The entry's red title and "Function:" heading stand out above the description and
        // read on the dark card.
        text.headingScale = 1.3f;
        text.minContrast = 4.5f;
        textPanel.object().setActive(false);
        // Lies over the text panel's lower right corner but is a child of the system panel, so
        // hiding the text panel does not hide it. It is therefore shown by each part button and
        // handed to backButton below.
        Button& close = b.button(&p, "Close", {1066, 572, 160, 44}, {call(p, "backFromSkull")});
        close.object().setActive(false);

        std::vector<Ref<Object>> buttons;
        for (int k = 0; k < n; ++k) {
            // Fills column by column. With 6 rows, k = 6 goes to the top of the second column, at
            // x = 290 + 12 = 302.
            Rect r{static_cast<float>(k / rows) * (colW + 12), static_cast<float>(k % rows) * (h + gap), colW, h};
            Button& part = b.button(&parts, anatomy::organTitle(entries[static_cast<std::size_t>(k)]), r,
                                    {call(p, "infoButtons", k), show(textPanel.object()), show(close.object())},
                                    tint(c, 0.45f), h < 40 ? 16 : 18);
            part.cornerRadius = 8;
            // Keeps the order of the entries, so position k in this list matches the k passed to
            // infoButtons.
            buttons.push_back(part.object());
        }

        // The intro card over the panel; Start puts it away and brings the menu's buttons.
        Object* card = nullptr;
        // Created after the part buttons and the text panel so that it covers them, and the dim
        // layer spans the whole panel.
        Object& intro = b.modal(&p, "Intro", {340, 170, 600, 380}, card);
        b.image(card, "Icon", {265, 24, 70, 70}, systemIcon(i, 70));
        b.text(card, "Title", {0, 104, 600, 44}, sys.title, 34, HAlign::Center, c);
        b.text(card, "Text", {50, 160, 500, 100}, kLooks[i].intro, 22, HAlign::Center);
        b.button(card, "Start", {200, 290, 200, 52}, {call(p, "backbtn")});
        intro.setActive(false);

        // The buttons above address their calls to the panel object p, so the components that
        // answer them have to sit on p and not on a child.
        auto& back = p.addComponent<anatomy::backButton>();
        back.info = intro;
        back.Manager = *menu;
        back.textPanel = textPanel.object();
        back.backFromTaxtpanel = close.object();
        Ref<Text> t = text;
        // Each screen component names its button list and text differently, hence one case per
        // type. The default is system 5; a seventh system would also land there, and in the
        // default of systemIcon, unless both get a new case.
        switch (i) {
            case 0: {
                auto& s = p.addComponent<anatomy::Skeleton>();
                s.SkeletonButtons = buttons;
                s.skeletonText = t;
                break;
            }
            case 1: {
                auto& s = p.addComponent<anatomy::HeartScript>();
                s.HeartButtons = buttons;
                s.HeartText = t;
                break;
            }
            case 2: {
                auto& s = p.addComponent<anatomy::muscleScripts>();
                s.MuscleButtons = buttons;
                s.MuscleText = t;
                break;
            }
            case 3: {
                auto& s = p.addComponent<anatomy::LungsScripts>();
                s.LungsButtons = buttons;
                s.LungsText = t;
                break;
            }
            case 4: {
                auto& s = p.addComponent<anatomy::StomchScripts>();
                s.StmochButtons = buttons;
                s.StmochText = t;
                break;
            }
            default: {
                auto& s = p.addComponent<anatomy::CirculaoryScripts>();
                s.CirculatoryButtons = buttons;
                s.CirculatoryText = t;
                break;
            }
        }
        p.setActive(false);
        panels.push_back(&p);
        overlays.push_back(&intro);
        // The controller's list grows in step with panels and overlays, so the argument of OnClick
        // is the position of the panel in it.
        menu->panel.push_back(p);
    }

    // ---- the back and info buttons, the second-level info panels

    void buildTopButtons() {
        Object& menuObj = menu->object();
        Button& backMenu = b.button(canvas, "Menu", {24, 16, 140, 44}, {call(menuObj, "BackMenu")});
        Button& info = b.button(canvas, "Info", {1116, 16, 140, 44}, {call(menuObj, "infoButton", 0)});
        // One Info button serves all the systems and does not know which is open, so it calls
        // infoPanel on each panel after infoButton. This needs panels to be complete, so the
        // method must follow the buildSystem calls.
        for (Object* p : panels) info.onClick.push_back(call(*p, "infoPanel"));
        // Back on the menu there is no system to tell about.
        backMenu.onClick.push_back(hide(info.object()));
        // The controller gets both buttons because they stand on the canvas, outside the menu and
        // the system panels, and so do not appear or vanish with them.
        menu->backMenuBtn = backMenu.object();
        menu->infoButton2 = info.object();
    }

    void buildSecondInfo() {
        Object* card = nullptr;
        Object& bones = b.modal(canvas, "Skeleton Facts", {290, 120, 700, 460}, card);
        b.text(card, "Title", {0, 24, 700, 44}, "The skeleton in numbers", 32, HAlign::Center, kLooks[0].color);
        b.text(card, "Text", {50, 90, 600, 270},
               "An adult has 206 bones; a newborn has about 300, many of which fuse as it grows.\n\nMore than half of "
               "the bones are in the hands and feet.\n\nThe femur is the longest bone, the stapes in the ear the "
               "smallest.",
               21);
        // This button is on the card, so hiding the dim layer takes the button away with it.
        b.button(card, "Close", {250, 384, 200, 50}, {hide(bones)});
        bones.setActive(false);

        Object& heart = b.modal(canvas, "Heart Facts", {290, 120, 700, 460}, card);
        b.text(card, "Title", {0, 24, 700, 44}, "The heart at work", 32, HAlign::Center, kLooks[1].color);
        b.text(card, "Text", {50, 90, 600, 270},
               "The heart beats about 100,000 times a day and pumps some 7,500 litres of blood.\n\nThe right side "
               "sends blood to the lungs, the left side to the rest of the body.\n\nFour valves keep the blood "
               "flowing one way.",
               21);
        heart.setActive(false);
        // Unlike the skeleton's, this Close is a child of the canvas, so it needs the second
        // action below to hide itself. Its place matches a button at {250, 384} on the card: 290 +
        // 250 = 540 and 120 + 384 = 504.
        Button& fromHeart = b.button(canvas, "Close", {540, 504, 200, 50}, {hide(heart)});
        fromHeart.onClick.push_back(hide(fromHeart.object()));
        fromHeart.object().setName("Back From Heart");
        fromHeart.object().setActive(false);

        // The order follows the system index, skeleton 0 and heart 1; the other systems have no
        // second-level card.
        menu->infopanel2 = {bones, heart};
        menu->backfromheart = fromHeart.object();
    }

    // ---- the tutorial

    void buildTutorial(anatomy::TraningScript& script) {
        // The colour is fully opaque, so the tutorial hides the scene beneath instead of dimming
        // it as the modals do.
        Object& overlay = b.panel(canvas, "Training", {0, 0, 1280, 720}, {0.05f, 0.07f, 0.12f, 1}).object();
        struct Page {
            const char* title;
            const char* line;
            std::vector<Shape> picture;
        };
        // The pictures are laid out for 400 x 290, the size of the Picture rectangle below; change
        // both together. The page count and the counter text come from this list, so a page can be
        // added here alone.
        std::vector<Page> pages{
            {"Welcome", "Explore the human body, one system at a time.", figure(400, 290, kLooks[0].color)},
            {"Choose a system", "Tap a body system on the menu to open it.", menuPicture(400, 290)},
            {"Tap a part", "Tap a part to read what it is and what it does.", partsPicture(400, 290)},
            {"Find your way", "Menu takes you back; Info tells you more about the system.", backPicture(400, 290)},
        };
        Object& tut = script.object();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            Object& page = b.group(&overlay, "Page " + std::to_string(i + 1), {0, 0, 1280, 720});
            b.text(&page, "Title", {0, 60, 1280, 60}, pages[i].title, 44, HAlign::Center);
            Image& pic = b.image(&page, "Picture", {440, 150, 400, 290}, pages[i].picture);
            pic.color = {0.09f, 0.12f, 0.19f, 1};
            b.text(&page, "Text", {140, 466, 1000, 40}, pages[i].line, 24, HAlign::Center);
            b.text(&page, "Counter", {0, 630, 1280, 24},
                   std::to_string(i + 1) + " / " + std::to_string(pages.size()), 18, HAlign::Center, kMuted);
            // The last page offers Start instead of Skip and Next, so no button asks for a page
            // beyond the end. Skip and Start both call finish.
            if (i + 1 < pages.size()) {
                b.button(&page, "Skip", {440, 550, 180, 52}, {call(tut, "finish")}, kQuiet);
                b.button(&page, "Next", {660, 550, 180, 52}, {call(tut, "next")});
            } else {
                b.button(&page, "Start", {550, 550, 180, 52}, {call(tut, "finish")});
            }
            page.setActive(false);
            // Pages are stored in reading order and all start hidden, as does the overlay, so
            // nothing of the tutorial shows until it is activated.
            script.trainingPics.push_back(page);
        }
        overlay.setActive(false);
        script.training = overlay;
    }
};

}  // namespace

// Points at a constant table that lives as long as the program; the caller must not free it and
// has to take the length from kAnatomySystemCount.
const AnatomySystem* anatomySystems() { return kSystems; }

void buildAnatomyScene(World& w) {
    // Needed only while building: the pointers in it are gone on return, and what must last has
    // been stored in the components by then.
    Scene s(w);
    // The controller of an earlier scene stays the only one; this scene's removes itself.
    Object& ads = w.createObject("Admanager");
    ads.addComponent<anatomy::Admanager>();
    // Uses the surviving controller if there is one, since a menu button bound to this scene's
    // copy would lose its target when that copy goes. The fallback covers a first build, where no
    // instance may be set yet.
    s.admanager = anatomy::Admanager::instance ? &anatomy::Admanager::instance->object() : &ads;
    // The view is kept across scene loads, so building the scene again finds the old one; without
    // this test each visit would add another.
    if (!w.findComponent<HouseAdvertsView>()) {
        Object& view = w.createObject("House Adverts View");
        view.addComponent<HouseAdvertsView>();
        w.dontDestroyOnLoad(view);
    }

    // The controllers come before the canvas is filled because the menu's buttons take references
    // to their objects.
    Object& menuObj = w.createObject("Menu Manager");
    s.menu = &menuObj.addComponent<anatomy::MainManeger>();
    Object& tutObj = w.createObject("Tutorial");
    auto& tutorial = tutObj.addComponent<anatomy::TraningScript>();
    s.tutorial = &tutObj;

    Object& canvas = w.createObject("Canvas");
    Canvas& c = canvas.addComponent<Canvas>();
    // The rectangles in this code are in these units, and full-screen layers repeat 1280 x 720 as
    // literals, so a new size has to be changed there too.
    c.referenceSize = {1280, 720};
    c.background = kBackground;
    s.canvas = &canvas;

    s.buildMenu();
    for (int i = 0; i < kAnatomySystemCount; ++i) s.buildSystem(i);
    // Runs after the system panels because the intro cards are made there. The action is appended,
    // so it stands behind OnClick in each button's list.
    for (std::size_t i = 0; i < s.panels.size(); ++i) s.systemButtons[i]->onClick.push_back(show(*s.overlays[i]));
    s.buildTopButtons();
    s.buildSecondInfo();
    s.buildTutorial(tutorial);
}

}  // namespace app
