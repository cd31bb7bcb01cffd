/*
 * Builds small canvases and checks what the collection step reports, then how clicks use it.
 * Collecting walks the object tree and yields the shown elements with their canvas and screen
 * rectangles and the colour behind them. Clicks go through Input and two frames, and the counter
 * records which buttons acted and in what order. The last tests run button actions directly and
 * count the calls of the drawing hook.
 */
#include <gtest/gtest.h>

#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "host/ui/elements.h"
#include "host/ui/ui_system.h"
#include "tests/host/ui_fixture.h"

using namespace host;
using namespace host::ui;
using host::testing::UiTest;

TEST_F(UiTest, ElementsAreCollectedInTreeOrderRelativeToTheirParentsAndHiddenWithThem) {
    Panel& panel = add<Panel>("Panel", {100, 50, 400, 300});
    Text& inner = add<Text>("Inner", {10, 20, 100, 30}, &panel.object());
    Object& group = w.createObject("Group", &panel.object());  // no element: adds no offset
    Text& deep = add<Text>("Deep", {5, 5, 10, 10}, &group);
    add<Text>("After", {0, 0, 10, 10});
    inner.text = "<color=red>Hi</color>";
    deep.text = "deep";

    auto items = collect(w, {1280, 720});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object->name(), "Panel");
    // The panel's corner is added to the child's own: 100 + 10 and 50 + 20.
    EXPECT_EQ(items[1].canvasRect, (Rect{110, 70, 100, 30}));
    // Only the panel's offset counts here, 100 + 5 and 50 + 5, although the group lies between
    // them in the tree.
    EXPECT_EQ(items[2].canvasRect, (Rect{105, 55, 10, 10}));
    EXPECT_EQ(items[3].object->name(), "After");
    // Colour tags are removed, the panel adds no entry, and a text without content is listed as an
    // empty string.
    EXPECT_EQ(visibleTexts(w), (std::vector<std::string>{"Hi", "deep", ""}));

    panel.object().setActive(false);
    // Hiding the panel's object takes everything below it along, even through the group, so just
    // "After" is left.
    ASSERT_EQ(collect(w, {1280, 720}).size(), 1u);
    panel.object().setActive(true);
    // Disabling the component drops this one element; its siblings stay.
    inner.enabled = false;
    EXPECT_EQ(collect(w, {1280, 720}).size(), 3u);
}

TEST_F(UiTest, ACanvasScalesUniformlyToFitTheWindowAndStaysCentred) {
    add<Panel>("Panel", {0, 0, 1280, 720});
    struct Case {
        Vec2 screen;
        Rect expected;
    };
    // The smaller of the two window ratios is the scale, and spare room is split evenly. At 2560
    // by 720 the ratios are 2 and 1, so the scale is 1 and the spare 1280 pixels leave 640 on each
    // side.
    for (auto c : {Case{{1280, 720}, {0, 0, 1280, 720}}, Case{{640, 360}, {0, 0, 640, 360}},
                   Case{{2560, 720}, {640, 0, 1280, 720}}, Case{{1280, 1440}, {0, 360, 1280, 720}}}) {
        auto items = collect(w, c.screen);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].screenRect, c.expected) << c.screen.x << "x" << c.screen.y;
    }
    CanvasLayout l = layoutOf(*root->getComponent<Canvas>(), {640, 360});
    // The window is half the canvas size, so a pixel position doubles on its way to the canvas.
    EXPECT_EQ(l.toCanvas({320, 180}), (Vec2{640, 360}));
}

TEST_F(UiTest, AnElementsBackdropIsTheCanvasWithTheFillsOfWhatItSitsIn) {
    root->getComponent<Canvas>()->background = {0.2f, 0.2f, 0.2f, 1};
    Panel& dim = add<Panel>("Dim", {0, 0, 1280, 720});
    // Half-transparent black lets half of the canvas colour through, unlike the opaque card below.
    dim.color = {0, 0, 0, 0.5f};
    Panel& card = add<Panel>("Card", {100, 100, 400, 300}, &dim.object());
    card.color = {0.1f, 0.2f, 0.3f, 1};
    add<Text>("On the card", {10, 10, 100, 20}, &card.object());
    add<Text>("On the dim", {600, 10, 100, 20}, &dim.object());
    Button& b = add<Button>("Button", {10, 50, 100, 30}, &card.object());
    b.color = {0.5f, 0.5f, 0.5f, 0.5f};
    add<Image>("Icon", {2, 2, 10, 10}, &b.object());

    auto items = collect(w, {1280, 720});
    ASSERT_EQ(items.size(), 6u);  // Dim, Card, On the card, Button, Icon, On the dim
    EXPECT_EQ(items[0].backdrop, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(items[2].backdrop, (Color{0.1f, 0.2f, 0.3f, 1}));  // an opaque fill hides what is behind
    // Red is 0.5 * 0.5 + 0.5 * 0.1 = 0.3 and blue is 0.5 * 0.5 + 0.5 * 0.3 = 0.4.
    EXPECT_NEAR(items[4].backdrop.r, 0.3f, 1e-6);                // the button's half grey over the card
    EXPECT_NEAR(items[4].backdrop.b, 0.4f, 1e-6);
    // This text sits beside the card, not in it, so the card's fill does not count: 0.2 * 0.5 =
    // 0.1.
    EXPECT_NEAR(items[5].backdrop.g, 0.1f, 1e-6);                // half black over the canvas
}

TEST_F(UiTest, APressAndReleaseOnTheSameButtonClicksItOnce) {
    button("A", {100, 100, 200, 50}, 1);
    button("B", {100, 200, 200, 50}, 2);
    click({150, 120});
    EXPECT_EQ(counter->got, std::vector<int>{1});
    click({150, 120}, {150, 220});  // pressed on A, released on B: neither
    // Nothing lies at this point, so the counter must not change.
    click({10, 10});
    EXPECT_EQ(counter->got, std::vector<int>{1});
    // At half the window size the same button is at half the pixels.
    screen() = {640, 360};
    // The scale is now 0.5, so pixel (75, 110) is canvas point (150, 220), on B.
    click({75, 110});
    EXPECT_EQ(counter->got, (std::vector<int>{1, 2}));
}

TEST_F(UiTest, TheFrontmostElementTakesThePointerAndHiddenOrDisabledButtonsDoNot) {
    Button& under = button("Under", {0, 0, 400, 400}, 1);
    Panel& cover = add<Panel>("Cover", {0, 0, 200, 200});
    button("OnTop", {10, 10, 50, 50}, 2, &cover.object());
    add<Text>("Caption", {250, 250, 100, 100});  // texts let the pointer through

    // Covered by the cover's own child, which spans 10 to 60 and is drawn in front of it, so 2 is
    // recorded.
    click({30, 30});
    click({100, 100});  // on the cover, not a button
    // Outside the cover but under the caption; the click passes through the text and records 1.
    click({300, 300});
    EXPECT_EQ(counter->got, (std::vector<int>{2, 1}));

    // The cover is still drawn but no longer stops the pointer, so the click reaches the button
    // below.
    cover.raycastTarget = false;
    click({100, 100});
    // Hiding the cover hides its child button too, so the same point now belongs to the button
    // below.
    cover.object().setActive(false);
    click({30, 30});
    under.interactable = false;
    click({300, 300});
    EXPECT_EQ(counter->got, (std::vector<int>{2, 1, 1, 1}));

    // A canvas drawn later is hit first.
    under.interactable = true;
    Object& top = w.createObject("Top");
    top.addComponent<Canvas>().sortOrder = 5;
    Button& front = w.createObject("Front", &top).addComponent<Button>();
    front.rect = {250, 250, 50, 50};
    front.onClick.push_back(call(counter->object(), "Hit", 9));
    // With 10 against 5 the first canvas is in front, so its button gets the click. Set to 0 it
    // falls behind and the other one wins.
    root->getComponent<Canvas>()->sortOrder = 10;
    click({260, 260});
    EXPECT_EQ(counter->got.back(), 1);
    root->getComponent<Canvas>()->sortOrder = 0;
    click({260, 260});
    EXPECT_EQ(counter->got.back(), 9);
    EXPECT_EQ(buttonAt(w, {260, 260}, {1280, 720}), &front);
}

TEST_F(UiTest, ButtonActionsRunInOrderAndAGoneTargetOnlyLogs) {
    Object& a = w.createObject("A");
    Object& b = w.createObject("B");
    b.setActive(false);
    Button& btn = button("Go", {0, 0, 10, 10}, 4);
    btn.onClick.push_back(hide(a));
    btn.onClick.push_back(show(b));
    btn.onClick.push_back(call(counter->object(), "Hit", 5));
    // Runs the actions at once, without a pointer or a frame. The action the fixture added comes
    // first, so 4 precedes 5.
    btn.click();
    EXPECT_EQ(counter->got, (std::vector<int>{4, 5}));
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());

    log::clearCapture();
    // Only the action aimed at the destroyed object is skipped. The second click still delivers 4
    // and 5, which brings the count to four.
    w.destroy(b);
    btn.click();
    EXPECT_TRUE(log::capturedContains("button action \"show\": its target is gone"));
    EXPECT_EQ(counter->got.size(), 4u);
    EXPECT_EQ(findButton(w, "Go"), &btn);
    EXPECT_EQ(findButton(w, "Stop"), nullptr);
}

TEST_F(UiTest, TheDrawingHookRunsOncePerGuiPassHoweverManyCanvasesThereAre) {
    int draws = 0;
    UiSystem::of(w).drawHook = [&](World&) { ++draws; };
    // Together with the fixture's canvas there are now two, and the hook must still run once per
    // pass.
    w.createObject("Second").addComponent<Canvas>();
    w.advance(0.02);
    EXPECT_EQ(draws, 0);  // no GUI pass without a GUI
    GuiRecorder gui;
    w.setGui(&gui);
    w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(draws, 2);
    // The recorder is local to this test while the world lives on in the fixture, so it is
    // detached before it goes out of scope.
    w.setGui(nullptr);
}
