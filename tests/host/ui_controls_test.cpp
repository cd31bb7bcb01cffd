/*
 * Drives the controls through the world's Input and checks scrolling, hovering, focus, typing,
 * confirmation and the message line. The helpers queue an event and then advance the world by a
 * frame, because the controls react only while a frame runs. Results are read from the controls
 * themselves, from UiSystem's hover and focus, and from the numbers the fixture's counter
 * receives. Shapes are plain geometry and are tested without a world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/platform/status_messages.h"
#include "host/ui/confirmation.h"
#include "host/ui/message_line.h"
#include "host/ui/ui_system.h"
#include "tests/host/ui_fixture.h"

using namespace host;
using namespace host::ui;
using host::testing::UiTest;

namespace {

// Adds pointer, wheel and key helpers to the fixture. Points are in window pixels from the
// top-left, which equal canvas units at the fixture's 1280 by 720.
struct ControlsTest : UiTest {
    void hover(Vec2 p) {
        // Input measures y from the bottom of the window, so the point is flipped: y 10 in a
        // window 720 high becomes 710.
        Input::of(w).mouseMove({p.x, static_cast<float>(screen().height) - p.y});
        w.advance(0.02);
    }
    void wheel(Vec2 p, float steps) {
        Input& in = Input::of(w);
        // The pointer is moved first because the wheel acts on the view under it.
        in.mouseMove({p.x, static_cast<float>(screen().height) - p.y});
        in.wheel(steps);
        w.advance(0.02);
    }
    void type(std::string_view text) {
        Input::of(w).typeText(text);
        w.advance(0.02);
    }
    void press(std::string_view key) {
        Input& in = Input::of(w);
        in.keyDown(key);
        // The key is held for one frame and released in the next, so the press is seen before the
        // release.
        w.advance(0.02);
        in.keyUp(key);
        w.advance(0.02);
    }
    // Ten buttons of 40 units in a view 100 high: content 400, so it scrolls 0 to 300.
    ScrollView& list(std::vector<Button*>& rows) {
        ScrollView& sv = add<ScrollView>("List", {100, 100, 200, 100});
        for (int i = 0; i < 10; ++i) {
            std::string label = "Row " + std::to_string(i);
            Button& b = add<Button>("Row", {0, static_cast<float>(i) * 40, 200, 36}, &sv.object());
            b.label = label;
            // Each row reports its own index, so the counter tells which row a click reached.
            b.onClick.push_back(call(counter->object(), "Hit", i));
            rows.push_back(&b);
        }
        return sv;
    }
};

}  // namespace

TEST_F(ControlsTest, AScrollViewShowsItsContentMovedByItsScrollAndOnlyWhereItShows) {
    std::vector<Button*> rows;
    ScrollView& sv = list(rows);
    // The last row starts at 9 * 40 = 360 and is 36 high, so the content ends at 396. Less the 100
    // of the view, that leaves 296 to scroll.
    EXPECT_EQ(sv.contentHeight(), 396);
    EXPECT_EQ(sv.maxScroll(), 296);
    // Row 2 spans 80 to 116 and still shows in part, while row 3 starts at 120, below the view.
    EXPECT_EQ(visibleTexts(w), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));

    sv.scroll = 50;
    auto items = collect(w, {1280, 720});
    ASSERT_EQ(items[1].element, rows[1]);
    EXPECT_EQ(items[1].canvasRect, (Rect{100, 90, 200, 36}));  // row 1 sits at 40 - 50 below the top
    EXPECT_EQ(items[1].clip, (Rect{100, 100, 200, 100}));
    // The part of row 1 above the view is clipped away: a press there is on whatever lies behind.
    EXPECT_EQ(buttonAt(w, {150, 95}, {1280, 720}), nullptr);
    // Ten units lower the point is inside the view and still on row 1, which reaches down to 126.
    EXPECT_EQ(buttonAt(w, {150, 105}, {1280, 720}), rows[1]);
    // 95 below the top of the view plus the scroll of 50 is 145 in the content, inside row 3 (120
    // to 156).
    click({150, 195});
    EXPECT_EQ(counter->got, std::vector<int>{3});

    // The wheel scrolls the view under the pointer, a step at a time, never past its ends.
    wheel({150, 150}, -1);
    // One step down moves the content by 48, from 50 to 98.
    EXPECT_EQ(sv.scroll, 98);
    wheel({150, 150}, -20);
    EXPECT_EQ(sv.scroll, 296);
    // This pointer is outside the view, so the scroll stays as it was.
    wheel({500, 500}, 3);
    EXPECT_EQ(sv.scroll, 296);
    wheel({150, 150}, 20);
    EXPECT_EQ(sv.scroll, 0);

    // Showing a row scrolls as little as it takes, down or up.
    sv.scrollToShow(rows[5]->rect.y, rows[5]->rect.height);
    // Row 5 spans 200 to 236. Its bottom edge meets the bottom of the view at 236 - 100 = 136.
    EXPECT_EQ(sv.scroll, 136);
    sv.scrollToShow(rows[2]->rect.y, rows[2]->rect.height);
    // Row 2 starts at 80, above the current 136, so the view moves up until the row's top is at
    // its top.
    EXPECT_EQ(sv.scroll, 80);
    sv.scrollToShow(rows[3]->rect.y, rows[3]->rect.height);
    // Row 3 spans 120 to 156, already inside the visible 80 to 180, so nothing moves.
    EXPECT_EQ(sv.scroll, 80);
}

TEST_F(ControlsTest, HoveringAButtonLightsTheButtonsLitWithIt) {
    Button& marker = button("Marker", {0, 0, 20, 20}, 1);
    Button& part = button("Part", {100, 0, 100, 30}, 2);
    Button& other = button("Other", {300, 0, 100, 30}, 3);
    // The link is stored on the marker alone, yet it must work from both buttons.
    marker.litWith.push_back(part);
    UiSystem& ui = UiSystem::of(w);
    hover({10, 10});
    EXPECT_EQ(ui.hovered(), &marker);
    EXPECT_TRUE(ui.lit(marker));
    EXPECT_TRUE(ui.lit(part));
    EXPECT_FALSE(ui.lit(other));
    hover({150, 10});  // either way round
    EXPECT_TRUE(ui.lit(marker));
    hover({350, 10});
    EXPECT_FALSE(ui.lit(marker));
    EXPECT_FALSE(ui.lit(part));
    hover({700, 700});
    EXPECT_EQ(ui.hovered(), nullptr);
}

TEST_F(ControlsTest, AFocusedTextFieldTakesTypingAndBackspaceAndAClickElsewhereEndsIt) {
    TextField& field = add<TextField>("Field", {100, 100, 300, 40});
    button("Elsewhere", {100, 300, 100, 40}, 1);
    UiSystem& ui = UiSystem::of(w);
    // No field has the focus and none catches typing, so the text is lost.
    type("ignored");
    EXPECT_EQ(field.text, "");

    click({150, 120});
    EXPECT_EQ(ui.focused(), &field);
    type("F\xc3\xa9mur\t\n");  // control characters are dropped
    EXPECT_EQ(field.text, "F\xc3\xa9mur");
    // Five characters were kept, so four backspaces leave the first.
    press("Backspace");
    press("Backspace");
    press("Backspace");
    press("Backspace");
    EXPECT_EQ(field.text, "F");  // the two bytes of the accented letter went as one
    // With "F" already there, a limit of 4 leaves room for three more and the "d" is dropped.
    field.maxLength = 4;
    type("abcd");
    EXPECT_EQ(field.text, "Fabc");

    // The click that ends the focus still presses the button it lands on, hence the 1 in the
    // counter.
    click({150, 320});
    EXPECT_EQ(ui.focused(), nullptr);
    EXPECT_EQ(counter->got, std::vector<int>{1});
    type("x");
    EXPECT_EQ(field.text, "Fabc");

    // A field that is hidden gives up the focus.
    click({150, 120});
    field.object().setActive(false);
    // The focus is given up while a frame runs, not at the moment the field is hidden.
    w.advance(0.02);
    EXPECT_EQ(ui.focused(), nullptr);
}

TEST_F(ControlsTest, TypingALetterWithNoFieldFocusedGoesToTheFieldThatCatchesTyping) {
    TextField& plain = add<TextField>("Plain", {100, 100, 300, 40});
    TextField& search = add<TextField>("Search", {100, 200, 300, 40});
    search.catchesTyping = true;
    UiSystem& ui = UiSystem::of(w);
    // The text begins with a space, so the "x" behind it does not start the catching either.
    type(" x");  // not a letter or a digit first
    EXPECT_EQ(ui.focused(), nullptr);
    // The letter that moves the focus is not lost: both characters land in the field.
    type("fe");
    EXPECT_EQ(ui.focused(), &search);
    EXPECT_EQ(search.text, "fe");
    // With another field focused, typing stays there.
    click({150, 120});
    type("a");
    EXPECT_EQ(plain.text, "a");
    EXPECT_EQ(search.text, "fe");
    // A hidden catcher catches nothing.
    click({700, 700});
    search.object().setActive(false);
    type("b");
    EXPECT_EQ(ui.focused(), nullptr);
}

TEST_F(ControlsTest, TheUiDumpListsTextFieldsWithTheirText) {
    TextField& field = add<TextField>("Field", {10, 20, 300, 40});
    field.text = "femur";
    button("Go", {10, 80, 100, 40}, 1);
    auto j = nlohmann::json::parse(visibleTextsJson(w));
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["kind"], "text-field");
    EXPECT_EQ(j[0]["text"], "femur");
    EXPECT_EQ(j[0]["rect"], nlohmann::json({10, 20, 300, 40}));
    EXPECT_EQ(j[1]["kind"], "button");
}

TEST(UiShapes, ContainsAndBoundsFollowEachKindOfShape) {
    struct Case {
        const char* what;
        Shape shape;
        Vec2 inside, outside;
        Rect bounds;
    };
    const Color c{1, 1, 1, 1};
    // Each outside point lies just past an edge that matters. The line is 4 thick, so 1.9 from its
    // axis is inside and 2.1 is not, and its bounds grow by 2 on every side. The polyline is only
    // a stroke, so (5, 5) within its bend is outside. For the circle, (3, 3) is about 4.24 from
    // the centre and (4, 4) about 5.66, against a radius of 5.
    const Case cases[] = {
        {"rect", Shape::rect(10, 10, 20, 10, c), {29, 19}, {31, 15}, {10, 10, 20, 10}},
        {"circle", Shape::circle(0, 0, 5, c), {3, 3}, {4, 4}, {-5, -5, 10, 10}},
        {"line", Shape::line(0, 0, 10, 0, c, 4), {10, 1.9f}, {5, 2.1f}, {-2, -2, 14, 4}},
        {"triangle", Shape::triangle({0, 0}, {10, 0}, {0, 10}, c), {4, 4}, {6, 6}, {0, 0, 10, 10}},
        {"polyline", Shape::polyline({{0, 0}, {10, 0}, {10, 10}}, c, 2), {10.5f, 5}, {5, 5}, {-1, -1, 12, 12}},
        {"polygon", Shape::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, c), {5, 5}, {11, 5}, {0, 0, 10, 10}},
        {"ellipse", Shape::ellipse(0, 0, 20, 5, c), {18, 0}, {0, 6}, {-20, -5, 40, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_TRUE(k.shape.contains(k.inside));
        EXPECT_FALSE(k.shape.contains(k.outside));
        Rect b = k.shape.bounds();
        EXPECT_NEAR(b.x, k.bounds.x, 0.01f);
        EXPECT_NEAR(b.y, k.bounds.y, 0.01f);
        EXPECT_NEAR(b.width, k.bounds.width, 0.01f);
        EXPECT_NEAR(b.height, k.bounds.height, 0.01f);
        // Scaled and moved, the same point scaled and moved is still inside.
        EXPECT_TRUE(k.shape.scaled(2).moved({100, 50}).contains(k.inside * 2 + Vec2{100, 50}));
    }
}

TEST_F(ControlsTest, AConfirmationAsksOnTheFirstClickAndActsOnTheSecond) {
    Button& reset = button("Reset", {0, 0, 100, 40}, 0);
    // Replaces the action the fixture added, so a click only asks. The counter can be reached
    // through the confirmation's actions alone.
    reset.onClick = {call(reset.object(), "confirm")};
    auto& confirm = reset.object().addComponent<Confirmation>();
    confirm.prompt = "Reset, sure?";
    confirm.done = "Cleared";
    confirm.seconds = 1;
    confirm.actions.push_back(call(counter->object(), "Hit", 7));

    click({50, 20});
    EXPECT_EQ(reset.label, "Reset, sure?");
    EXPECT_TRUE(counter->got.empty());
    click({50, 20});
    EXPECT_EQ(counter->got, std::vector<int>{7});
    EXPECT_EQ(reset.label, "Cleared");
    // 60 frames of 0.02 make 1.2 seconds, past the one second after which the label returns.
    for (int i = 0; i < 60; ++i) w.advance(0.02);
    EXPECT_EQ(reset.label, "Reset");

    // Asked and left alone, it forgets the question.
    click({50, 20});
    for (int i = 0; i < 60; ++i) w.advance(0.02);
    EXPECT_EQ(reset.label, "Reset");
    // The question has lapsed, so this click asks afresh instead of acting, and the counter keeps
    // its single 7.
    click({50, 20});
    EXPECT_EQ(counter->got, std::vector<int>{7});
}

TEST_F(ControlsTest, AMessageLineShowsTheNewestMessageForItsTime) {
    Text& text = add<Text>("Line", {0, 0, 600, 30});
    w.createObject("Messages").addComponent<MessageLine>().line = text;
    w.advance(0.02);
    EXPECT_EQ(text.text, "");
    // Both are posted before the next frame, so the line goes straight to the second.
    w.service<StatusMessages>().post("first");
    w.service<StatusMessages>().post("second");
    w.advance(0.02);
    EXPECT_EQ(text.text, "second");
    // The checks stand five frames before the end of the showing time and five after it, so
    // rounding in the summed frame times cannot tip them.
    int frames = static_cast<int>(StatusMessages::kShownSeconds / 0.02);
    for (int i = 0; i < frames - 5; ++i) w.advance(0.02);
    EXPECT_EQ(text.text, "second");
    for (int i = 0; i < 10; ++i) w.advance(0.02);
    EXPECT_EQ(text.text, "");
}
