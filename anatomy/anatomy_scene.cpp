// The anatomy browser's scene.
//
// Sections: the systems · the menu · the system panels (part list, diagram, text panel,
// intro card) · the back and info buttons · the search · the second-level info panels ·
// the tutorial · the keys · buildAnatomyScene.
//
// Drawing order is creation order, so the canvas is filled back to front: the menu, the six
// system panels (each hiding the menu while open), the back and info buttons, the search
// field and its results, the second-level info panels, then the tutorial over everything.
// The house adverts draw on a canvas of their own above all of it.
#include "anatomy/anatomy_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "anatomy/admanager.h"
#include "anatomy/back_button.h"
#include "anatomy/browser_keys.h"
#include "anatomy/diagram_layout.h"
#include "anatomy/figures.h"
#include "anatomy/main_maneger.h"
#include "anatomy/organ_screens.h"
#include "anatomy/organ_texts.h"
#include "anatomy/part_navigator.h"
#include "anatomy/part_search.h"
#include "anatomy/scene_builder.h"
#include "anatomy/scene_pictures.h"
#include "anatomy/traning_script.h"
#include "host/ui/confirmation.h"
#include "anatomy/house_adverts_view.h"
#include "host/ui/message_line.h"

namespace anatomy {

using host::Color;
using host::Object;
using host::Rect;
using host::Ref;
using host::Vec2;
using host::World;
using namespace host::ui;
using namespace anatomy::scene;

namespace {

// ---- the systems

const char* const kIntros[kAnatomySystemCount] = {
    "The bones give the body its shape, protect the organs and anchor the muscles.",
    "A muscular pump of four chambers that drives the blood around the body.",
    "Muscles pull on the bones to move the body, and hold it upright.",
    "The airways and lungs bring air in and pass oxygen to the blood.",
    "From mouth to gut, food is broken down and taken into the body.",
    "Arteries carry blood from the heart and veins bring it back.",
};

// Where things sit on a system panel, in canvas units.
constexpr Rect kList{24, 76, 220, 576};
// With the list and the text panel this makes three columns 12 units apart: 24 to 244, 256 to 796
// and 808 to 1256, which leaves 24 at the right edge of the 1280-unit canvas.
constexpr Rect kDiagram{256, 76, 540, 576};
constexpr Rect kTextPanel{808, 76, 448, 576};
constexpr float kLabelWidth = 150, kLabelGap = 10, kMarkerSize = 14;
const Color kMarker{0.96f, 0.76f, 0.3f, 1};
const Color kMarked{1, 0.36f, 0.32f, 1};

// ---- the scene being built

struct Scene {
    explicit Scene(World& w) : b{w} {}
    Builder b;
    // The object that "Watch a video" calls; it may belong to a controller created by an earlier
    // scene.
    Object* admanager = nullptr;
    MainManeger* menu = nullptr;
    Object* tutorial = nullptr;
    Object* canvas = nullptr;
    // buildSystem appends one item per call to panels, intros and navigators, and buildMenu one
    // per system to systemButtons, so the same index means the same system in all four.
    std::vector<Object*> panels;
    std::vector<Object*> intros;             // each panel's intro card
    std::vector<Button*> systemButtons;      // the menu's, by system
    std::vector<PartNavigator*> navigators;  // by system
    std::vector<Ref<Button>> backButtons;    // what Escape presses, frontmost first
    // Kept because the Info button they must also hide is created only after the panels;
    // buildTopButtons adds that action.
    std::vector<Button*> introBacks;         // each intro card's way back to the menu
    std::vector<Ref<Object>> covers;         // cards that hide the search
    Button* menuButton = nullptr;
    Button* infoButton = nullptr;

    // ---- the menu

    void buildMenu() {
        Object* m = &b.panel(canvas, "Menu", {0, 0, 1280, 720}, kBackground).object();
        b.text(m, "Menu Title", {0, 16, 1280, 60}, "Human Anatomy", 44, HAlign::Center);
        b.text(m, "Menu Subtitle", {0, 76, 1280, 26}, "Choose a body system, or search for a part", 20, HAlign::Center,
               kMuted);
        Object& menuObj = menu->object();
        for (int i = 0; i < kAnatomySystemCount; ++i) {
            // Three columns and two rows, 40 units apart across and 30 down. System 4 falls in
            // column 1, row 1: x = 90 + 380 = 470 and y = 160 + 180 = 340.
            Rect r{90 + static_cast<float>(i % 3) * 380, 160 + static_cast<float>(i / 3) * 180, 340, 150};
            // Opening a system also raises its intro card, so its way back is always there.
            Button& btn = b.button(m, anatomySystems()[i].button, r, {call(menuObj, "OnClick", i)}, kQuiet, 28);
            btn.cornerRadius = 14;
            // Remembered so that buildAnatomyScene can add the action that shows the intro card,
            // which does not exist yet.
            systemButtons.push_back(&btn);
            b.image(&btn.object(), std::string("Icon ") + anatomySystems()[i].button, {18, 40, 70, 70}, systemIcon(i, 70));
        }
        struct Item {
            const char* label;
            Action action;
        };
        Object& tut = *tutorial;
        std::vector<Item> items{
            {"Rate us", call(menuObj, "RateUs")},
            {"Privacy policy", call(menuObj, "PrivacyPolicy")},
            {"About", call(menuObj, "infoPanelMethod", 0)},
            {"How to use", call(menuObj, "infoPanelMethod", 1)},
            {"Watch a video", call(*admanager, "ShowRewardedAd")},
            {"Remove banner", call(menuObj, "removebaner")},
            {"Reset", {}},
            {"Exit", call(tut, "Exit")},
        };
        // Eight buttons 140 wide at a step of 152 fill the row: the first starts at 38 and the
        // last at 38 + 7 * 152 = 1102, ending at 1242, so both margins are 38.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Button& item =
                b.button(m, items[i].label, {38 + static_cast<float>(i) * 152, 560, 140, 48}, {items[i].action}, kQuiet, 17);
            if (std::string(items[i].label) != "Reset") continue;
            // Clearing every setting asks first, on the button itself.
            item.onClick = {call(item.object(), "confirm")};
            auto& ask = item.object().addComponent<Confirmation>();
            ask.prompt = "Reset, sure?";
            ask.done = "Settings cleared";
            ask.actions = {call(tut, "Delete")};
        }
        Text& line = b.text(m, "Message Line", {40, 616, 1200, 30}, "", 18, HAlign::Center, kMuted);
        line.valign = VAlign::Middle;
        // The component goes on the Menu Manager object, next to MainManeger, while its text
        // element belongs to the menu panel.
        menuObj.addComponent<MessageLine>().line = line;

        // The menu's info panels: one shown at a time, closed by asking for none.
        const char* infoTitles[2] = {"About", "How to use"};
        const char* infoTexts[2] = {
            "A pocket guide to the systems of the human body: the skeleton, the heart, the muscles, the lungs, "
            "digestion and circulation.\n\nEvery part has a short description and a note on what it does.",
            "Choose a body system on the menu.\nOr type a part's name and press Return to go straight to it.\n"
            "Choose a part in the list or on the figure; Up and Down step through the parts.\nEscape closes the "
            "text, then goes back to the menu. Info tells you more about the system."};
        // The order is a contract: card 0 is About and card 1 is How to use, the numbers that the
        // menu's buttons pass to infoPanelMethod.
        for (int i = 0; i < 2; ++i) {
            Object* card = nullptr;
            Object& dim = b.modal(m, std::string("Info Panel ") + infoTitles[i], {290, 130, 700, 420}, card);
            b.text(card, "Title", {0, 24, 700, 44}, infoTitles[i], 34, HAlign::Center);
            b.text(card, "Text", {50, 90, 600, 240}, infoTexts[i], 21, HAlign::Left);
            backButtons.push_back(b.button(card, "Close", {250, 344, 200, 50}, {call(menuObj, "infoPanelMethod", -1)}));
            dim.setActive(false);
            menu->infoPanel.push_back(dim);
            covers.push_back(dim);
        }
    }

    // ---- the system panels

    // The list of part buttons, one per entry, scrolling when they do not all fit.
    std::vector<Ref<Button>> buildList(Object& p, const std::vector<std::string>& titles, Color c, ScrollView*& list) {
        list = &b.element<ScrollView>(&p, "Parts", kList);
        // One title over 18 bytes is enough to change the row height and font size of the whole
        // list, which keeps its rows uniform.
        bool longTitles = std::any_of(titles.begin(), titles.end(), [](const std::string& t) { return t.size() > 18; });
        // Counting at least one title avoids a division by zero for an empty list. The rows share
        // the 576 units within limits: 12 short titles get 48 each, while 30 would get 19.2, are
        // raised to 28 and take 840 units, so the list scrolls.
        const float n = static_cast<float>(std::max<std::size_t>(titles.size(), 1));
        // Long titles take two lines.
        const float pitch = std::clamp(kList.height / n, longTitles ? 44.0f : 28.0f, 52.0f);
        std::vector<Ref<Button>> out;
        for (std::size_t k = 0; k < titles.size(); ++k) {
            // Each button sits 3 units inside its row, top and bottom, so neighbours are 6 apart.
            // A pitch of 48 gives a button 42 high.
            Rect r{3, static_cast<float>(k) * pitch + 3, kList.width - 14, pitch - 6};
            // The click list stays empty here; buildSystem fills it once the panel's other pieces
            // exist.
            Button& part = b.button(&list->object(), titles[k], r, {}, tint(c, 0.45f), pitch < 34 || longTitles ? 14 : 16);
            part.cornerRadius = 8;
            out.push_back(part);
        }
        return out;
    }

    // The figure with a marker, a leader line and a label for every part.
    void buildDiagram(Object& p, const char* screen, const std::vector<std::string>& titles, PartNavigator& nav) {
        const Figure& fig = systemFigure(screen);
        const std::vector<Vec2>& places = organPlaces(screen);
        Object& d = b.group(&p, "Diagram", kDiagram);
        const Rect local{0, 0, kDiagram.width, kDiagram.height};
        // The layout works in the group's own coordinates, starting at 0, 0, because everything it
        // places becomes a child of the group.
        DiagramLayout l = layoutDiagram(fig.size, places, local, kLabelWidth, kLabelGap, 34, 36);
        std::vector<Shape> picture;
        // The shapes take the layout's scale so that the drawing agrees with the rectangle and the
        // marker positions from the same layout.
        for (const Shape& s : fig.shapes) picture.push_back(s.scaled(l.scale));
        b.image(&d, "Figure", l.figure, std::move(picture));
        // All leader lines go into one picture the size of the group, so their end points can be
        // used as they are. It is created after the figure and before the markers, which puts the
        // lines between the two.
        std::vector<Shape> leaders;
        const Color lead{0.62f, 0.68f, 0.78f, 0.8f};
        for (std::size_t k = 0; k < l.markers.size(); ++k) {
            Vec2 a = l.labels[k].anchor;
            // The line starts 4 units from the label's anchor, so it does not touch the text: a
            // left label anchored at x = 150 has its line start at 154, and a right label anchored
            // at 400 at 396.
            Vec2 end{a.x + (l.labels[k].left ? 4.0f : -4.0f), a.y};
            leaders.push_back(Shape::line(end.x, end.y, l.markers[k].x, l.markers[k].y, lead, 1.5f));
        }
        b.image(&d, "Leaders", local, std::move(leaders));
        nav.labelColor = kText;
        nav.markedLabelColor = kMarked;
        // Stops at the shorter of the two lists, since a label needs both a place and a title.
        // Index k stays the part's number in nav.labels and nav.markers.
        for (std::size_t k = 0; k < l.markers.size() && k < titles.size(); ++k) {
            Text& t = b.text(&d, "Label " + titles[k], l.labels[k].rect, titles[k], 14,
                             l.labels[k].left ? HAlign::Right : HAlign::Left);
            t.valign = VAlign::Middle;
            nav.labels.push_back(t);
            Vec2 m = l.markers[k];
            // The layout gives the marker's centre but the button wants its corner: a centre of
            // (200, 100) becomes {193, 93, 14, 14}. The radius of 7 set below makes it round.
            Button& mark = b.button(&d, "", {m.x - kMarkerSize / 2, m.y - kMarkerSize / 2, kMarkerSize, kMarkerSize}, {},
                                    kMarker);
            // The button has no label, as the part's name is already written beside the figure, so
            // the object's name is given separately.
            mark.object().setName("Marker " + titles[k]);
            mark.cornerRadius = kMarkerSize / 2;
            mark.selectedColor = kMarked;
            nav.markers.push_back(mark);
        }
    }

    void buildSystem(int i) {
        const AnatomySystem& sys = anatomySystems()[i];
        Color c = systemColor(i);
        Object& p = b.panel(canvas, std::string("Panel ") + sys.button, {0, 0, 1280, 720}, kBackground).object();
        Text& title = b.text(&p, "Title", {184, 16, 600, 44}, sys.title, 34, HAlign::Left, c);
        title.valign = VAlign::Middle;

        // The order of these entries sets the part numbers used by the list, the labels, the
        // markers and openPart.
        const auto& entries = organEntries(sys.screen);
        std::vector<std::string> titles;
        for (const std::string& e : entries) titles.push_back(organTitle(e));
        auto& nav = p.addComponent<PartNavigator>();
        ScrollView* list = nullptr;
        nav.parts = buildList(p, titles, c, list);
        nav.list = *list;
        buildDiagram(p, sys.screen, titles, nav);
        // The list button and the marker of a part share one click action, so either opens the
        // same entry. This runs after both have been built, because the marker copies the list
        // button's actions.
        for (std::size_t k = 0; k < nav.parts.size(); ++k) {
            Button* part = nav.parts[k].get();
            part->onClick = {call(p, "openPart", static_cast<int>(k))};
            // There can be fewer markers than parts, when the figure has fewer places than there
            // are titles; such a part is reached from the list alone.
            if (k < nav.markers.size()) {
                Button* mark = nav.markers[k].get();
                mark->onClick = part->onClick;
                mark->litWith.push_back(*part);
            }
        }

        // The text panel, with a hint behind it until a part is chosen.
        Text& hint = b.text(&p, "Hint", {kTextPanel.x + 24, kTextPanel.y + 220, kTextPanel.width - 48, 120},
                            "Choose a part in the list or on the figure.\nUp and Down step through the parts.", 20,
                            HAlign::Center, kMuted);
        hint.valign = VAlign::Middle;
        Panel& textPanel = b.panel(&p, "Text Panel", kTextPanel, kCard, 16);
        Text& text = b.text(&textPanel.object(), "Text", {24, 14, kTextPanel.width - 48, 496}, "", 19);
        // The entry's red title and "Function:" heading stand out above the description and
        // read on the dark card.
        text.headingScale = 1.3f;
        text.minContrast = 4.5f;
        Button& prev = b.button(&textPanel.object(), "Previous", {24, 516, 128, 44}, {call(p, "previousPart")}, kQuiet, 18);
        Button& next = b.button(&textPanel.object(), "Next", {164, 516, 128, 44}, {call(p, "nextPart")}, kQuiet, 18);
        textPanel.object().setActive(false);
        Button& close =
            b.button(&p, "Close", {kTextPanel.x + 304, kTextPanel.y + 516, 120, 44}, {call(p, "closePart")});
        // Not being inside the text panel, this button is not hidden along with it and needs its
        // own switch. That is why both the navigator and the backButton component hold a reference
        // to it.
        close.object().setActive(false);
        nav.textPanel = textPanel.object();
        nav.closeButton = close.object();
        nav.previous = prev;
        nav.next = next;
        // Goes in before the intro card's Back, so the text's own way out is tried first within a
        // system.
        backButtons.push_back(close);

        // The intro card over the panel; Start puts it away and brings the menu's buttons.
        Object* card = nullptr;
        // The returned object is the whole overlay, which is what gets shown and hidden; card
        // receives the box inside it, where the content goes. The box is centred: 340 + 600 + 340
        // = 1280 and 170 + 380 + 170 = 720.
        Object& intro = b.modal(&p, "Intro", {340, 170, 600, 380}, card);
        b.image(card, "Icon", {265, 24, 70, 70}, systemIcon(i, 70));
        b.text(card, "Title", {0, 104, 600, 44}, sys.title, 34, HAlign::Center, c);
        b.text(card, "Text", {50, 160, 500, 100}, kIntros[i], 22, HAlign::Center);
        Button& back = b.button(card, "Back", {80, 290, 200, 52}, {call(menu->object(), "BackMenu")}, kQuiet);
        // The message goes to the system panel, where the backButton component added further down
        // answers it.
        b.button(card, "Start", {320, 290, 200, 52}, {call(p, "backbtn")});
        intro.setActive(false);
        nav.intro = intro;
        backButtons.push_back(back);
        introBacks.push_back(&back);
        covers.push_back(intro);

        // Gives the panel the handlers for "backbtn" and "infoPanel". The overlay it controls is
        // the intro card, so the Info button brings back the same card that greeted the user.
        auto& backs = p.addComponent<backButton>();
        backs.info = intro;
        backs.Manager = *menu;
        backs.textPanel = textPanel.object();
        backs.backFromTaxtpanel = close.object();
        // Needs the finished part list, since it copies the references to the buttons' objects.
        addScreen(p, i, nav.parts, text);
        p.setActive(false);
        panels.push_back(&p);
        intros.push_back(&intro);
        navigators.push_back(&nav);
        // The menu's list must grow in system order, as a system button sends only its number with
        // "OnClick".
        menu->panel.push_back(p);
    }

    // The organ screen component of system i, wired to its buttons and text element.
    static void addScreen(Object& p, int i, const std::vector<Ref<Button>>& parts, Text& text) {
        std::vector<Ref<Object>> buttons;
        // The screens hold plain objects instead of buttons; the order of the parts is kept.
        for (const Ref<Button>& part : parts) buttons.push_back(part->object());
        Ref<Text> t = text;
        // Each screen type has its own field names, so each is wired by hand. The case numbers
        // follow the rows of the system table, and Circulation, number 5, takes the default; a
        // system added to the table needs a case of its own.
        switch (i) {
            case 0: {
                auto& s = p.addComponent<Skeleton>();
                s.SkeletonButtons = buttons;
                s.skeletonText = t;
                break;
            }
            case 1: {
                auto& s = p.addComponent<HeartScript>();
                s.HeartButtons = buttons;
                s.HeartText = t;
                break;
            }
            case 2: {
                auto& s = p.addComponent<muscleScripts>();
                s.MuscleButtons = buttons;
                s.MuscleText = t;
                break;
            }
            case 3: {
                auto& s = p.addComponent<LungsScripts>();
                s.LungsButtons = buttons;
                s.LungsText = t;
                break;
            }
            case 4: {
                auto& s = p.addComponent<StomchScripts>();
                s.StmochButtons = buttons;
                s.StmochText = t;
                break;
            }
            default: {
                auto& s = p.addComponent<CirculaoryScripts>();
                s.CirculatoryButtons = buttons;
                s.CirculatoryText = t;
                break;
            }
        }
    }

    // ---- the back and info buttons

    void buildTopButtons() {
        Object& menuObj = menu->object();
        menuButton = &b.button(canvas, "Menu", {24, 16, 140, 44}, {call(menuObj, "BackMenu")});
        infoButton = &b.button(canvas, "Info", {1116, 16, 140, 44}, {call(menuObj, "infoButton", 0)});
        // One Info button serves all the systems: after its call to the menu it sends "infoPanel"
        // to each of the six panels, seven actions in all. The panels must therefore be built
        // first.
        for (Object* p : panels) infoButton->onClick.push_back(call(*p, "infoPanel"));
        // Back on the menu there is no system to tell about.
        menuButton->onClick.push_back(hide(infoButton->object()));
        // These buttons were made with only "BackMenu"; now that the Info button exists, they hide
        // it just as the Menu button does.
        for (Button* back : introBacks) back->onClick.push_back(hide(infoButton->object()));
        menu->backMenuBtn = menuButton->object();
        menu->infoButton2 = infoButton->object();
    }

    // ---- the search

    PartSearch& buildSearch() {
        Object& o = w().createObject("Part Search");
        auto& search = o.addComponent<PartSearch>();
        // Created without a size, because the search has two places for it, set below: on the menu
        // between the subtitle, which ends at 102, and the buttons, which start at 160; on a
        // system panel between the title and the Info button.
        TextField& field = b.element<TextField>(canvas, "Search Field", {});
        field.placeholder = "Search the parts";
        field.fontSize = 18;
        field.color = {0.1f, 0.13f, 0.2f, 1};
        field.catchesTyping = true;
        search.field = field;
        search.menuPlace = {390, 108, 500, 40};
        search.screenPlace = {800, 16, 300, 44};

        Panel& drop = b.panel(canvas, "Search Results", {}, kCard, 10);
        drop.outline = {0.4f, 0.5f, 0.7f, 1};
        ScrollView& list = b.element<ScrollView>(&drop.object(), "Result List", {});
        // One result button is made for each entry of all the systems, so even a search that
        // matches everything has enough rows and none need creating while the user types.
        std::size_t total = 0;
        for (int i = 0; i < kAnatomySystemCount; ++i) total += organEntries(anatomySystems()[i].screen).size();
        for (std::size_t k = 0; k < total; ++k) {
            // The button sends its row number, not a part number, so PartSearch has to know which
            // part a row currently stands for. Rows are rowHeight apart with 4 units left between
            // them.
            Button& r = b.button(&list.object(), "", {0, static_cast<float>(k) * search.rowHeight, 400, search.rowHeight - 4},
                                 {call(o, "openResult", static_cast<int>(k))}, {0.17f, 0.21f, 0.31f, 1}, 17);
            r.object().setName("Result " + std::to_string(k));
            r.labelAlign = HAlign::Left;
            r.object().setActive(false);
            search.resultButtons.push_back(r);
        }
        Text& none = b.text(&drop.object(), "No Match", {}, "No part matches", 18, HAlign::Left, kMuted);
        none.valign = VAlign::Middle;
        drop.object().setActive(false);
        search.results = drop.object();
        search.resultList = list;
        search.noMatch = none;
        // The two lists are filled in pairs, so a system's navigator and its menu button share an
        // index. Both must exist by now, which is why the menu and the panels are built before the
        // search.
        for (std::size_t i = 0; i < navigators.size(); ++i) {
            search.systems.push_back(*navigators[i]);
            search.systemButtons.push_back(*systemButtons[i]);
        }
        return search;
    }

    // ---- the second-level info panels

    void buildSecondInfo() {
        Object* card = nullptr;
        Object& bones = b.modal(canvas, "Skeleton Facts", {290, 120, 700, 460}, card);
        b.text(card, "Title", {0, 24, 700, 44}, "The skeleton in numbers", 32, HAlign::Center, systemColor(0));
        b.text(card, "Text", {50, 90, 600, 270},
               "An adult has 206 bones; a newborn has about 300, many of which fuse as it grows.\n\nMore than half of "
               "the bones are in the hands and feet.\n\nThe femur is the longest bone, the stapes in the ear the "
               "smallest.",
               21);
        // Inside the card, so hiding the overlay takes this button away too; the heart's button
        // below works differently.
        Button& closeBones = b.button(card, "Close", {250, 384, 200, 50}, {hide(bones)});
        bones.setActive(false);

        Object& heart = b.modal(canvas, "Heart Facts", {290, 120, 700, 460}, card);
        b.text(card, "Title", {0, 24, 700, 44}, "The heart at work", 32, HAlign::Center, systemColor(1));
        b.text(card, "Text", {50, 90, 600, 270},
               "The heart beats about 100,000 times a day and pumps some 7,500 litres of blood.\n\nThe right side "
               "sends blood to the lungs, the left side to the rest of the body.\n\nFour valves keep the blood "
               "flowing one way.",
               21);
        heart.setActive(false);
        // This button lies on the canvas, not in the card, at the spot where the other card has
        // its own: 290 + 250 = 540 and 120 + 384 = 504.
        Button& fromHeart = b.button(canvas, "Close", {540, 504, 200, 50}, {hide(heart)});
        // Hiding the heart card does not hide a button outside it, so the button must also hide
        // itself. For the same reason it starts inactive and is handed to the menu separately.
        fromHeart.onClick.push_back(hide(fromHeart.object()));
        fromHeart.object().setName("Back From Heart");
        fromHeart.object().setActive(false);

        // Same order as the systems: index 0 is the skeleton and index 1 the heart.
        menu->infopanel2 = {bones, heart};
        menu->backfromheart = fromHeart.object();
        // These cards lie over everything else: Escape closes them first.
        backButtons.insert(backButtons.begin(), {fromHeart, closeBones});
        covers.push_back(bones);
        covers.push_back(heart);
    }

    // ---- the tutorial

    void buildTutorial(TraningScript& script) {
        Object& overlay = b.panel(canvas, "Training", {0, 0, 1280, 720}, {0.05f, 0.07f, 0.12f, 1}).object();
        struct Page {
            const char* title;
            const char* line;
            std::vector<Shape> picture;
        };
        // The pictures are made for 400 by 290, the size of the "Picture" element each page gives
        // them, so the two sizes must change together.
        std::vector<Page> pages{
            {"Welcome", "Explore the human body, one system at a time.", welcomePicture(400, 290)},
            {"Choose a system", "Tap a body system on the menu to open it.", menuPicture(400, 290)},
            {"Tap a part", "Tap a part in the list or on the figure to read what it does.", partsPicture(400, 290)},
            {"Find your way", "Menu takes you back; Info tells you more; type a name to find any part.",
             backPicture(400, 290)},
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
            // Pages before the last offer Skip and Next; the last has Start alone. With four
            // pages, i = 3 gives 4 < 4, which is false. Skip and Start both send "finish", so
            // leaving early and reading to the end take the same path.
            if (i + 1 < pages.size()) {
                b.button(&page, "Skip", {440, 550, 180, 52}, {call(tut, "finish")}, kQuiet);
                b.button(&page, "Next", {660, 550, 180, 52}, {call(tut, "next")});
            } else {
                b.button(&page, "Start", {550, 550, 180, 52}, {call(tut, "finish")});
            }
            page.setActive(false);
            // Pages are stored in reading order and all start hidden, as does the overlay around
            // them.
            script.trainingPics.push_back(page);
        }
        overlay.setActive(false);
        script.training = overlay;
        covers.push_back(overlay);
    }

    // ---- the keys

    void buildKeys(PartSearch& search, HouseAdvertsView* adverts) {
        auto& keys = w().createObject("Browser Keys").addComponent<BrowserKeys>();
        keys.search = search;
        for (PartNavigator* n : navigators) keys.systems.push_back(*n);
        // The list is copied, so buttons added to it later would not be seen here. By now it holds
        // 16: the two facts cards, the menu's two info panels, then Close and Back for each of six
        // systems. The Menu button comes last, behind all the cards.
        keys.backButtons = backButtons;
        keys.backButtons.push_back(*menuButton);
        // The overlay is read back from the tutorial component, so buildTutorial has to run first;
        // without an overlay no blocker is added.
        if (Object* t = tutorial->getComponent<TraningScript>()->training.get()) keys.blockers.push_back(*t);
        // Also a copy, taken after the info panels, intro cards, facts cards and tutorial have all
        // been added.
        search.covers = covers;
        if (adverts) {
            keys.adverts = *adverts;
            search.adverts = *adverts;
        }
    }

    World& w() { return b.w; }
};

}  // namespace

// Creates the objects that receive messages first, then the canvas and its contents, and links the
// pieces as they appear. The order of the build steps sets both what is drawn on top and which
// pointers are ready for the next step. The local Scene only carries pointers between steps; what
// must last is stored in the components.
void buildAnatomyScene(World& w) {
    Scene s(w);
    // The controller of an earlier scene stays the only one; this scene's removes itself.
    Object& ads = w.createObject("Admanager");
    ads.addComponent<Admanager>();
    // If a controller is already live, the menu has to call that one, because the component just
    // added will remove itself. In the first scene there is none yet and the new object is used.
    s.admanager = Admanager::instance ? &Admanager::instance->object() : &ads;
    // The view survives scene loads, so a rebuilt scene finds the existing one and does not add a
    // second.
    HouseAdvertsView* adverts = w.findComponent<HouseAdvertsView>();
    if (!adverts) {
        Object& view = w.createObject("House Adverts View");
        adverts = &view.addComponent<HouseAdvertsView>();
        w.dontDestroyOnLoad(view);
    }

    // The menu manager and the tutorial come before the canvas contents because the menu's buttons
    // name them as targets.
    Object& menuObj = w.createObject("Menu Manager");
    s.menu = &menuObj.addComponent<MainManeger>();
    Object& tutObj = w.createObject("Tutorial");
    auto& tutorial = tutObj.addComponent<TraningScript>();
    s.tutorial = &tutObj;

    Object& canvas = w.createObject("Canvas");
    Canvas& c = canvas.addComponent<Canvas>();
    c.referenceSize = {1280, 720};
    c.background = kBackground;
    s.canvas = &canvas;

    s.buildMenu();
    for (int i = 0; i < kAnatomySystemCount; ++i) s.buildSystem(i);
    // Added after the button's "OnClick" call, so the system is opened first and its intro card
    // shown second. It waits until here because the cards are made by buildSystem.
    for (std::size_t i = 0; i < s.panels.size(); ++i) s.systemButtons[i]->onClick.push_back(show(*s.intros[i]));
    s.buildTopButtons();
    PartSearch& search = s.buildSearch();
    s.buildSecondInfo();
    s.buildTutorial(tutorial);
    // Last, because it collects the back buttons, covers and tutorial overlay that the earlier
    // steps leave behind.
    s.buildKeys(search, adverts);
}

}  // namespace anatomy
