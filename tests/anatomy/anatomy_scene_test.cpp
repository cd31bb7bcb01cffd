/*
 * Drives the anatomy scene by clicking its labels and checks what shows afterwards: tutorial, body
 * systems, info cards, menu panels, adverts and a reload. The tests that are not about the
 * tutorial call finishTutorial before they click, because its overlay stops the pointer. Inside a
 * system the path is the system's button, then Start to put the intro card away, then a part, Info
 * or Menu. A failed ASSERT ends the test where the later steps build on that click.
 */
#include <gtest/gtest.h>

#include "anatomy/admanager.h"
#include "anatomy/anatomy_scene.h"
#include "anatomy/main_maneger.h"
#include "anatomy/organ_texts.h"
#include "host/input/input.h"
#include "host/platform/log.h"
#include "host/platform/open_link.h"
#include "host/platform/settings.h"
#include "host/render/render.h"
#include "host/ui/rich_text.h"
#include "host/ui/ui_system.h"
#include "tests/anatomy/scene_fixture.h"

using anatomy::testing::SceneTest;

TEST_F(SceneTest, TheFirstRunShowsTheTutorialOverTheMenuUntilItIsFinished) {
    EXPECT_TRUE(shows("Welcome"));
    EXPECT_TRUE(shows("1 / 4"));
    // The overlay stops the pointer: the menu under it cannot be used.
    EXPECT_TRUE(visible("Skeleton"));
    // click returns true although the covered button does nothing, so its result does not prove
    // that a button acted. The panel's state does.
    EXPECT_TRUE(click("Skeleton"));
    EXPECT_FALSE(w->find("Panel Skeleton")->activeSelf());

    // Three presses of Next lead from step 1 to step 4, where Start takes the place of Next.
    ASSERT_TRUE(click("Next"));
    EXPECT_TRUE(shows("Choose a system"));
    EXPECT_FALSE(shows("Welcome"));
    EXPECT_TRUE(click("Next"));
    EXPECT_TRUE(click("Next"));
    EXPECT_TRUE(shows("4 / 4"));
    EXPECT_FALSE(visible("Next"));
    ASSERT_TRUE(click("Start"));
    EXPECT_FALSE(shows("Find your way"));
    EXPECT_EQ(host::settings().getInt("training"), 1);

    // The training value stored above outlives this new start and keeps the tutorial away.
    start();
    EXPECT_FALSE(shows("Welcome"));
    // Reset clears every setting, so the next start shows the tutorial again.
    host::settings().setString("Path", "last.xml");
    ASSERT_TRUE(click("Reset"));
    // The first press only changes the button's label to the question. Path, a second setting
    // beside training, must survive it and go with the next press.
    EXPECT_TRUE(host::settings().hasKey("Path"));  // it asks first, in place
    ASSERT_TRUE(click("Reset, sure?"));
    EXPECT_FALSE(host::settings().hasKey("Path"));
    EXPECT_TRUE(visible("Settings cleared"));
    start();
    EXPECT_TRUE(shows("Welcome"));
    // Skip closes the tutorial from its first step, without going through the others.
    ASSERT_TRUE(click("Skip"));
    EXPECT_FALSE(shows("Welcome"));
}

TEST_F(SceneTest, OpeningASystemShowsItsPartsAndAPartShowsItsEntry) {
    finishTutorial();
    // An ASSERT, because the next line indexes the first banner.
    ASSERT_EQ(ads->banners.size(), 1u);
    EXPECT_TRUE(ads->banners[0]->shown);
    EXPECT_FALSE(visible("Menu"));
    EXPECT_FALSE(visible("Info"));

    ASSERT_TRUE(click("Skeleton"));
    EXPECT_TRUE(host::log::capturedContains("Showwwww"));
    EXPECT_EQ(anatomy::MainManeger::j, 0);
    EXPECT_TRUE(shows("Skeletal System"));
    // The intro card lies over the parts until Start.
    EXPECT_TRUE(click("Skull"));
    // The click landed on the card, so no entry opened behind it.
    EXPECT_FALSE(shows("The skull is"));
    ASSERT_TRUE(click("Start"));
    EXPECT_TRUE(visible("Menu"));
    EXPECT_TRUE(visible("Info"));

    // One part button per entry, labelled by title, and a label beside its marker.
    for (const auto& e : anatomy::organEntries("Skeleton")) {
        EXPECT_TRUE(visible(anatomy::organTitle(e))) << e;
        EXPECT_NE(w->find("Marker " + anatomy::organTitle(e)), nullptr) << e;
    }
    ASSERT_TRUE(click("Mandible"));
    // The colon belongs to the entry's text, which tells it apart from the button labelled with
    // the bare title.
    EXPECT_TRUE(shows("Mandible:"));
    EXPECT_TRUE(shows("lower jaw"));
    ASSERT_TRUE(click("Skull"));
    EXPECT_TRUE(shows("The skull is"));
    // Only one entry shows at a time: the skull's text has replaced the mandible's.
    EXPECT_FALSE(shows("lower jaw"));
    ASSERT_TRUE(click("Close"));
    EXPECT_FALSE(shows("The skull is"));

    // Menu has to undo all that opening did: the panel closes, both buttons are put away and the
    // menu's prompt is back.
    ASSERT_TRUE(click("Menu"));
    EXPECT_FALSE(w->find("Panel Skeleton")->activeSelf());
    EXPECT_FALSE(visible("Menu"));
    EXPECT_FALSE(visible("Info"));
    EXPECT_TRUE(shows("Choose a body system"));
}

TEST_F(SceneTest, EverySystemOpensItsOwnPanelWithItsOwnEntries) {
    finishTutorial();
    // The index serves twice: it picks the system from the table and is the value MainManeger::j
    // must take once that system is open.
    for (int i = 0; i < anatomy::kAnatomySystemCount; ++i) {
        const auto& sys = anatomy::anatomySystems()[i];
        SCOPED_TRACE(sys.button);
        ASSERT_TRUE(click(sys.button));
        EXPECT_EQ(anatomy::MainManeger::j, i);
        ASSERT_TRUE(click("Start"));
        const auto& entries = anatomy::organEntries(sys.screen);
        // back() needs a list with at least one entry. The last one is used because it is the
        // hardest to reach in a long list.
        const std::string& last = entries.back();
        // A long list scrolls to its end under the wheel.
        if (!visible(anatomy::organTitle(last))) wheel({134, 364}, -40);
        ASSERT_TRUE(click(anatomy::organTitle(last)));
        auto texts = host::ui::visibleTexts(*w);
        // Compares the whole entry, not a fragment. Its markup is stripped first, since the
        // visible texts are matched as plain text.
        EXPECT_NE(std::find(texts.begin(), texts.end(), host::ui::stripRichText(last)), texts.end());
        // Returns to the menu, where the next round looks for its system's button.
        ASSERT_TRUE(click("Menu"));
    }
}

TEST_F(SceneTest, TheInfoButtonTellsMoreAboutTheSkeletonAndTheHeartOnly) {
    finishTutorial();
    ASSERT_TRUE(click("Skeleton"));
    ASSERT_TRUE(click("Start"));
    ASSERT_TRUE(click("Info"));
    EXPECT_TRUE(shows("The skeleton in numbers"));
    EXPECT_FALSE(visible("Menu"));  // the intro card is back, with the buttons put away
    ASSERT_TRUE(click("Close"));
    EXPECT_FALSE(shows("The skeleton in numbers"));
    // Info brought the intro card back, so Start is needed again before Menu can be pressed.
    ASSERT_TRUE(click("Start"));
    ASSERT_TRUE(click("Menu"));

    ASSERT_TRUE(click("Heart"));
    ASSERT_TRUE(click("Start"));
    ASSERT_TRUE(click("Info"));
    EXPECT_TRUE(shows("The heart at work"));
    ASSERT_TRUE(click("Close"));  // the heart panel's own back button
    EXPECT_FALSE(shows("The heart at work"));
    // Looks at the object's own switch as well, so a back button left active would be noticed even
    // with the text gone.
    EXPECT_FALSE(w->find("Back From Heart")->activeSelf());
    ASSERT_TRUE(click("Start"));
    ASSERT_TRUE(click("Menu"));

    ASSERT_TRUE(click("Lungs"));
    ASSERT_TRUE(click("Start"));
    ASSERT_TRUE(click("Info"));
    // For a system without an extra card, Info must show neither of the two texts and leave the
    // system's heading in place.
    EXPECT_FALSE(shows("The skeleton in numbers"));
    EXPECT_FALSE(shows("The heart at work"));
    EXPECT_TRUE(shows("Respiratory System"));
}

TEST_F(SceneTest, TheMenuInfoPanelsAdvertsAndStoreLink) {
    finishTutorial();
    ASSERT_TRUE(click("About"));
    EXPECT_TRUE(shows("A pocket guide"));
    ASSERT_TRUE(click("How to use"));  // covered by the About card: nothing happens
    EXPECT_TRUE(shows("A pocket guide"));
    ASSERT_TRUE(click("Close"));
    EXPECT_FALSE(shows("A pocket guide"));
    ASSERT_TRUE(click("How to use"));
    EXPECT_TRUE(shows("Choose a body system on the menu."));
    ASSERT_TRUE(click("Close"));

    std::vector<std::string> links;
    // Records each address instead of opening it; returning true reports success to the caller.
    host::setLinkOpener([&](const std::string& url) {
        links.push_back(url);
        return true;
    });
    ASSERT_TRUE(click("Rate us"));
    ASSERT_TRUE(click("Privacy policy"));
    // The opener holds a reference to the local list, so it is taken out once the clicks are done.
    host::setLinkOpener(nullptr);
    // Two buttons were pressed but one address is expected: the store link from Rate us, and
    // nothing from Privacy policy.
    EXPECT_EQ(links, std::vector<std::string>{"market://details?id=org.neurogarden.app"});

    host::log::clearCapture();
    ASSERT_TRUE(click("Watch a video"));
    EXPECT_TRUE(host::log::capturedContains("Rewarded ad not loaded"));
    // Loaded only now, so the video button above met the case without an advert. Remove banner
    // then hides the banner and shows this full-screen advert once.
    ads->loadFullScreen();
    ASSERT_TRUE(click("Remove banner"));
    EXPECT_FALSE(ads->banners.back()->shown);
    EXPECT_EQ(ads->fullScreens.back()->shows, 1);

    // Cleared before the click so that the request can only come from Exit, and again afterwards
    // so that it does not reach later tests.
    host::clearQuitRequest();
    ASSERT_TRUE(click("Exit"));
    EXPECT_TRUE(host::quitRequested());
    host::clearQuitRequest();
}

TEST_F(SceneTest, LoadingTheSceneAgainKeepsTheFirstAdvertController) {
    // Kept as a pointer, so the check after the reload compares identity: an equal but new
    // controller would fail it.
    anatomy::Admanager* first = anatomy::Admanager::instance;
    ASSERT_NE(first, nullptr);
    w->loadScene(2);
    w->advance(0.02);
    w->advance(0.02);
    EXPECT_EQ(anatomy::Admanager::instance, first);
    // The training setting was not stored before the reload, so the tutorial covers the menu and
    // must be finished first.
    finishTutorial();
    host::log::clearCapture();
    ASSERT_TRUE(click("Watch a video"));  // wired to the surviving controller
    EXPECT_TRUE(host::log::capturedContains("Rewarded ad not loaded"));
    // A button still bound to a controller that is gone would log this instead of reaching the
    // first one.
    EXPECT_FALSE(host::log::capturedContains("has no receiver"));
}
