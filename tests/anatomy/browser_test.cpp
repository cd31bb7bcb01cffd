// Finding, showing and moving through the parts in the anatomy browser's scene: search,
// the diagrams' markers, the keys, the wheel, Reset's question and the store link's message.
#include <gtest/gtest.h>

#include "anatomy/part_navigator.h"
#include "host/platform/open_link.h"
#include "host/platform/status_messages.h"
#include "host/ui/rich_text.h"
#include "tests/anatomy/scene_fixture.h"

using anatomy::PartNavigator;
using anatomy::testing::SceneTest;
using host::ui::Button;

namespace {

struct BrowserTest : SceneTest {
    void SetUp() override {
        SceneTest::SetUp();
        finishTutorial();
    }
    PartNavigator& navigator(const std::string& system) {
        return *w->find("Panel " + system)->getComponent<PartNavigator>();
    }
    host::ui::TextField& field() { return *w->find("Search Field")->getComponent<host::ui::TextField>(); }
    bool focused() { return host::ui::UiSystem::of(*w).focused() == &field(); }
    // The labels of the results shown, as shown, and the one highlighted.
    std::vector<std::string> results(std::size_t first = 99, std::string* highlighted = nullptr) {
        std::vector<std::string> out;
        for (const auto& d : host::ui::collect(*w, host::ui::screenSize()))
            if (d.element->kind() == host::ui::ElementKind::Button && d.object->name().rfind("Result ", 0) == 0) {
                auto* b = static_cast<Button*>(d.element);
                if (out.size() < first) out.push_back(host::ui::stripRichText(b->label));
                if (highlighted && b->selected) *highlighted = host::ui::stripRichText(b->label);
            }
        return out;
    }
    int count(const std::string& logged) {
        int n = 0;
        for (const auto& line : host::log::captured()) n += line.find(logged) != std::string::npos;
        return n;
    }
    void openSystem(const std::string& system) {
        ASSERT_TRUE(click(system));
        ASSERT_TRUE(click("Start"));
    }
};

}  // namespace

TEST_F(BrowserTest, TypingOnTheMenuSearchesAndReturnOpensThePartOnItsScreen) {
    type("fe");
    EXPECT_TRUE(focused());
    // Titles first, the shortest first; then the entries whose texts match.
    EXPECT_EQ(results(4), (std::vector<std::string>{"Femur  Skeleton", "Femoral Vein  Circulation",
                                                    "Femoral Artery  Circulation", "Pelvis  Skeleton"}));
    type("mur");
    ASSERT_FALSE(results().empty());
    EXPECT_EQ(results()[0], "Femur  Skeleton");
    host::log::clearCapture();
    press("Return");
    EXPECT_TRUE(panelShown("Skeleton"));
    EXPECT_FALSE(w->find("Panel Skeleton")->findChild("Intro")->activeSelf());
    EXPECT_TRUE(visible("Menu"));
    EXPECT_TRUE(shows("Femur:"));
    EXPECT_EQ(navigator("Skeleton").selected, 7);
    EXPECT_TRUE(host::ui::findButton(*w, "Femur")->selected);
    EXPECT_TRUE(w->find("Marker Femur")->getComponent<Button>()->selected);
    // Opening the system asked for the full-screen advert, as a click on the menu does.
    EXPECT_EQ(count("Showwwww"), 1);
    EXPECT_EQ(field().text, "");
    EXPECT_FALSE(focused());

    // Escape closes the entry, then the screen.
    press("Escape");
    EXPECT_FALSE(shows("Femur:"));
    EXPECT_EQ(navigator("Skeleton").selected, -1);
    EXPECT_FALSE(host::ui::findButton(*w, "Femur")->selected);
    EXPECT_TRUE(panelShown("Skeleton"));
    press("Backspace");
    EXPECT_FALSE(panelShown("Skeleton"));
    EXPECT_FALSE(visible("Menu"));
    EXPECT_FALSE(visible("Info"));
    EXPECT_TRUE(shows("Choose a body system"));
}

TEST_F(BrowserTest, ResultsMoveWithTheArrowsOpenOnAClickAndEscapeClearsThem) {
    type("pulmonary");
    std::string highlighted;
    EXPECT_EQ(results(3, &highlighted), (std::vector<std::string>{"Pulmonary Vein  Circulation", "Pulmonary Artery  Heart",
                                                                  "Pulmonary Artery  Circulation"}));
    EXPECT_EQ(highlighted, "Pulmonary Vein  Circulation");
    press("Up");  // stays on the first
    press("PageDown");
    press("PageDown");  // stops at the last
    const std::size_t n = results().size();
    results(0, &highlighted);
    EXPECT_EQ(highlighted, results().back()) << n;
    press("PageUp");
    press("PageUp");
    press("Down");
    press("Down");
    press("Up");
    results(0, &highlighted);
    EXPECT_EQ(highlighted, "Pulmonary Artery  Heart");
    press("Return");
    EXPECT_TRUE(panelShown("Heart"));
    EXPECT_EQ(navigator("Heart").selected, 1);

    // From a system's screen, a result on another system's screen opens that screen.
    type("clav");
    ASSERT_FALSE(results().empty());
    ASSERT_EQ(results()[0], "Clavicle  Skeleton");
    ASSERT_TRUE(click("Clavicle  <color=#8f9bb3>Skeleton</color>"));
    EXPECT_TRUE(panelShown("Skeleton"));
    EXPECT_FALSE(panelShown("Heart"));
    EXPECT_EQ(anatomy::MainManeger::j, 0);
    EXPECT_EQ(navigator("Skeleton").selected, 19);

    // Backspace edits the query while the field has the focus; Escape clears it.
    type("xyzw");
    press("Backspace");
    EXPECT_EQ(field().text, "xyz");
    EXPECT_TRUE(panelShown("Skeleton"));
    EXPECT_TRUE(shows("No part matches"));
    press("Return");  // nothing to open
    press("Escape");
    EXPECT_EQ(field().text, "");
    EXPECT_FALSE(focused());
    EXPECT_FALSE(shows("No part matches"));
    EXPECT_TRUE(shows("Clavicle:"));  // the entry stays
}

TEST_F(BrowserTest, TheSearchIsNotThereUnderTheTutorialOrACard) {
    ASSERT_TRUE(click("About"));
    type("femur");
    EXPECT_FALSE(focused());
    EXPECT_EQ(w->find("Search Field")->activeInHierarchy(), false);
    press("Escape");  // closes the card
    EXPECT_FALSE(shows("A pocket guide"));
    type("femur");
    EXPECT_TRUE(focused());
    press("Escape");

    ASSERT_TRUE(click("Heart"));  // its intro card is up
    type("lung");
    EXPECT_FALSE(focused());
    press("Escape");  // the intro's Back
    EXPECT_FALSE(panelShown("Heart"));
    EXPECT_FALSE(visible("Info"));

    host::settings().deleteAll();
    start();  // the tutorial again
    type("femur");
    press("Return");
    EXPECT_FALSE(panelShown("Skeleton"));
    EXPECT_TRUE(shows("Welcome"));
}

TEST_F(BrowserTest, TheKeysAndThePreviousAndNextButtonsStepThroughTheParts) {
    openSystem("Circulation");
    PartNavigator& nav = navigator("Circulation");
    host::ui::ScrollView& list = *nav.list;
    press("Down");  // nothing shown yet: the first part
    EXPECT_EQ(nav.selected, 0);
    EXPECT_TRUE(shows("External Jugular Vein:"));
    press("PageDown");
    int page = nav.pageSize();
    EXPECT_GT(page, 5);
    EXPECT_EQ(nav.selected, page);
    press("PageDown");
    press("PageDown");
    press("PageDown");
    EXPECT_EQ(nav.selected, 27);  // stops at the last
    // The list has followed the selection to its end.
    EXPECT_EQ(list.scroll, list.maxScroll());
    EXPECT_TRUE(host::ui::reachable(*w, nav.parts[27]->object()));
    EXPECT_FALSE(nav.next->interactable);
    ASSERT_TRUE(click("Previous"));
    EXPECT_EQ(nav.selected, 26);
    EXPECT_TRUE(shows("Subclacian Artery:"));
    press("Up");
    EXPECT_EQ(nav.selected, 25);
    ASSERT_TRUE(click("Next"));
    EXPECT_EQ(nav.selected, 26);
    press("PageUp");
    press("PageUp");
    press("PageUp");
    press("PageUp");
    EXPECT_EQ(nav.selected, 0);
    EXPECT_EQ(list.scroll, 0);
    EXPECT_FALSE(nav.previous->interactable);

    // The wheel scrolls the list under the pointer, not the selection.
    wheel({134, 364}, -2);
    EXPECT_GT(list.scroll, 0);
    EXPECT_EQ(nav.selected, 0);
    // Close puts the entry away; the list keys then start again from an end.
    ASSERT_TRUE(click("Close"));
    EXPECT_EQ(nav.selected, -1);
    press("Up");
    EXPECT_EQ(nav.selected, 27);
}

TEST_F(BrowserTest, TheDiagramShowsWhereEachPartIsAndItsMarkersOpenThem) {
    openSystem("Lungs");
    PartNavigator& nav = navigator("Lungs");
    ASSERT_EQ(nav.markers.size(), 11u);
    for (std::size_t k = 0; k < nav.markers.size(); ++k)
        EXPECT_TRUE(host::ui::reachable(*w, nav.markers[k]->object())) << k;  // none hidden under another

    host::Object& marker = *w->find("Marker Diaphragm");
    auto& ui = host::ui::UiSystem::of(*w);
    hover(marker);
    EXPECT_TRUE(ui.lit(*nav.parts[7]));
    EXPECT_FALSE(ui.lit(*nav.parts[6]));
    hover(nav.parts[0]->object());
    EXPECT_TRUE(ui.lit(*nav.markers[0]));

    ASSERT_TRUE(clickObject(marker));
    EXPECT_EQ(nav.selected, 7);
    EXPECT_TRUE(shows("Diaphragm:"));
    EXPECT_TRUE(nav.parts[7]->selected);
    EXPECT_TRUE(nav.markers[7]->selected);
    EXPECT_FALSE(nav.markers[0]->selected);
    EXPECT_EQ(nav.labels[7]->color, nav.markedLabelColor);
    ASSERT_TRUE(click("Trachea"));
    EXPECT_FALSE(nav.markers[7]->selected);
    EXPECT_TRUE(nav.markers[0]->selected);
    EXPECT_EQ(nav.labels[7]->color, nav.labelColor);
}

TEST_F(BrowserTest, EscapeClosesTheFrontmostCardFirst) {
    openSystem("Skeleton");
    ASSERT_TRUE(click("Info"));
    EXPECT_TRUE(shows("The skeleton in numbers"));
    press("Escape");
    EXPECT_FALSE(shows("The skeleton in numbers"));
    EXPECT_TRUE(panelShown("Skeleton"));  // back on the intro card
    EXPECT_TRUE(w->find("Panel Skeleton")->findChild("Intro")->activeSelf());
    press("Escape");
    EXPECT_FALSE(panelShown("Skeleton"));
    press("Escape");  // nothing left to close
    EXPECT_TRUE(shows("Choose a body system"));

    openSystem("Heart");
    ASSERT_TRUE(click("Info"));
    press("Escape");
    EXPECT_FALSE(shows("The heart at work"));
    EXPECT_FALSE(w->find("Back From Heart")->activeSelf());
}

TEST_F(BrowserTest, RateUsShowsTheStoreLinkWhenNothingOpensIt) {
    host::setLinkOpener([](const std::string&) { return false; });
    ASSERT_TRUE(click("Rate us"));
    host::setLinkOpener(nullptr);
    w->advance(0.02);
    EXPECT_TRUE(shows("market://details?id=org.neurogarden.app"));
    for (int i = 0; i < static_cast<int>(host::StatusMessages::kShownSeconds / 0.02) + 5; ++i) w->advance(0.02);
    EXPECT_FALSE(shows("market://"));

    host::setLinkOpener([](const std::string&) { return true; });
    ASSERT_TRUE(click("Rate us"));
    host::setLinkOpener(nullptr);
    EXPECT_FALSE(shows("market://"));
}
