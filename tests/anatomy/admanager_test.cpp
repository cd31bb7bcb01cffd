/*
 * Drives one Admanager component against a scripted advert service that records each request, show
 * and handler subscription. The fixture adds the controller to an empty world and runs one step,
 * so its start requests are already made when a test body begins. Tests then call the controller's
 * methods or raise service events, move time on with fixed steps, and compare request counts and
 * captured log lines. The log capture and Admanager::instance are shared by the whole process, so
 * the capture is cleared first and the world is torn down after each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "anatomy/admanager.h"
#include "host/platform/log.h"
#include "scripted_ad_service.h"

using anatomy::Admanager;
using anatomy::testing::ScopedAdService;

namespace {

// The service is declared before the world and so outlives it. The controller drops its
// subscriptions when it is destroyed, which needs the service to be there still.
struct AdmanagerTest : ::testing::Test {
    ScopedAdService ads;
    std::unique_ptr<host::World> world = std::make_unique<host::World>();
    Admanager* ctl = nullptr;

    void SetUp() override {
        host::log::clearCapture();
        ctl = &world->createObject("Admanager").addComponent<Admanager>();
        world->advance(0.02);  // start step
    }
    void TearDown() override { world.reset(); }
    // Adding 0.5 rounds to the nearest whole step, since a quotient just under a whole number
    // would otherwise lose one. 4.9 s gives 245 steps and 0.2 s gives 10, so the pair ends at 5.1
    // s.
    void runFor(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) world->advance(0.02);
    }
    std::size_t fullScreenRequests() const { return ads->fullScreens.size(); }
    std::size_t rewardedRequests() const { return ads->rewarded.loadCount(); }
};

}  // namespace

TEST_F(AdmanagerTest, StartRequestsBothAdvertsAndSubscribesTheFourHandlers) {
    EXPECT_EQ(Admanager::instance, ctl);
    ASSERT_EQ(fullScreenRequests(), 1u);
    EXPECT_EQ(ads->fullScreens[0]->unit, ctl->fullScreenAdID);
    EXPECT_EQ(ads->fullScreens[0]->loads, 1);
    // The default rewarded unit is empty, and that is what is asked for.
    ASSERT_EQ(ads->rewarded.loadUnits, std::vector<std::string>{""});
    EXPECT_EQ(ctl->rewardedAd.get(), &ads->rewarded);
    EXPECT_EQ(ads->rewarded.onAdLoaded.size(), 1u);
    EXPECT_EQ(ads->rewarded.onAdFailedToLoad.size(), 1u);
    EXPECT_EQ(ads->rewarded.onAdRewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded.onAdClosed.size(), 1u);
    EXPECT_TRUE(ads->banners.empty());  // only the menu asks for a banner
    // In order: the full-screen advert, then the rewarded request, then the handlers.
    EXPECT_EQ(ads->rewarded.fullScreensAtLoad, std::vector<std::size_t>{1});
    EXPECT_EQ(ads->rewarded.loadedHandlersAtLoad, std::vector<std::size_t>{0});
}

TEST_F(AdmanagerTest, AccountIdentifiersComeFromTheShippedSettings) {
    const auto& s = anatomy::advertSettings();
    EXPECT_FALSE(s.appID.empty());
    EXPECT_FALSE(s.bannerID.empty());
    EXPECT_FALSE(s.fullScreenAdID.empty());
    EXPECT_EQ(ctl->appID, s.appID);
    EXPECT_EQ(ctl->bannerID, s.bannerID);
    EXPECT_EQ(ctl->fullScreenAdID, s.fullScreenAdID);
    EXPECT_EQ(ctl->rewardedAdID, "");
}

TEST(AdvertSettings, AMissingOrMistypedValueKeepsItsDefaultAndLogs) {
    host::log::clearCapture();
    // Three kinds of damage at once: a number where text belongs, an absent key, and a nested
    // object with just one of its values. Each field falls back by itself, so the good values
    // beside it are kept.
    auto s = anatomy::parseAdvertSettings(R"({"appID": "a", "bannerID": 7, "house": {"loadSeconds": 0.5}})");
    EXPECT_EQ(s.appID, "a");
    EXPECT_EQ(s.bannerID, "");
    EXPECT_EQ(s.fullScreenAdID, "");
    EXPECT_DOUBLE_EQ(s.house.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(s.house.rewardedSeconds, host::ads::HouseAdConfig{}.rewardedSeconds);
    EXPECT_TRUE(host::log::capturedContains("\"bannerID\" has the wrong type"));
    EXPECT_TRUE(host::log::capturedContains("\"fullScreenAdID\" is missing"));
    // This is valid JSON but not an object, so there are no keys to read and the defaults come
    // back.
    EXPECT_EQ(anatomy::parseAdvertSettings("[1,2]").appID, "");
}

TEST_F(AdmanagerTest, ShowingAFullScreenAdvertThatIsStillLoadingStartsANewLoadAtOnce) {
    // The advert requested at start has not been reported as loaded, so the call takes the
    // not-ready branch. Despite its wording, the log line checked next belongs to that branch: it
    // is absent when an advert really shows.
    ctl->ShowInterstitialAd();
    EXPECT_TRUE(host::log::capturedContains("FullScreen Ad loaded"));
    EXPECT_EQ(ads->fullScreens[0]->shows, 0);
    ASSERT_EQ(fullScreenRequests(), 2u);
    EXPECT_EQ(ads->fullScreens[1]->loads, 1);
    EXPECT_EQ(ctl->fullScreenAd, ads->fullScreens[1]);
    // Six seconds is past the five-second reload delay, so a timer started by the call above would
    // have made a third request by now.
    runFor(6);
    EXPECT_EQ(fullScreenRequests(), 2u);  // no timed reload for an advert never shown
}

TEST_F(AdmanagerTest, ALoadedFullScreenAdvertShowsAndIsReplacedFiveSecondsLater) {
    ads->loadFullScreen();
    ctl->ShowInterstitialAd();
    EXPECT_EQ(ads->fullScreens[0]->shows, 1);
    EXPECT_FALSE(host::log::capturedContains("FullScreen Ad loaded"));
    // The two waits bracket the delay: nothing new at 4.9 s, a second request by 5.1 s.
    runFor(4.9);
    EXPECT_EQ(fullScreenRequests(), 1u);
    runFor(0.2);
    ASSERT_EQ(fullScreenRequests(), 2u);
    EXPECT_EQ(ctl->fullScreenAd, ads->fullScreens[1]);
}

TEST_F(AdmanagerTest, ALoadedRewardedVideoShowsAndIsRequestedAgainFiveSecondsLater) {
    ads->rewardedLoads();
    ctl->ShowRewardedAd();
    EXPECT_EQ(ads->rewarded.shows, 1);
    runFor(4.9);
    EXPECT_EQ(rewardedRequests(), 1u);
    runFor(0.2);
    // The same rewarded object is asked to load again, so its load count rises. A full-screen
    // advert is replaced by a new object instead.
    EXPECT_EQ(rewardedRequests(), 2u);
    EXPECT_FALSE(host::log::capturedContains("Rewarded ad not loaded"));
}

TEST_F(AdmanagerTest, NoRewardedVideoShowsAFullScreenAdvertInsteadAndAsksAgainThreeSecondsLater) {
    ads->loadFullScreen();
    ctl->ShowRewardedAd();
    EXPECT_TRUE(host::log::capturedContains("Rewarded ad not loaded"));
    EXPECT_EQ(ads->rewarded.shows, 0);
    EXPECT_EQ(ads->fullScreens[0]->shows, 1);
    // Two timers run side by side here: three seconds for the rewarded video and five for the
    // full-screen advert shown in its place. The waits add up to 2.9, 3.1 and 5.1 s, so each timer
    // is checked after its own delay.
    runFor(2.9);
    EXPECT_EQ(rewardedRequests(), 1u);
    runFor(0.2);
    EXPECT_EQ(rewardedRequests(), 2u);
    runFor(2);  // and the full-screen advert's own reload, 5 s after its show
    EXPECT_EQ(fullScreenRequests(), 2u);
}

TEST_F(AdmanagerTest, RewardedVideoEventsAreLoggedAndACloseRequestsTheNextVideo) {
    ads->rewardedLoads();
    ads->rewardedFails("No fill");
    ads->rewardedRewards("coins", 10);
    ads->rewardedRewards("gems", 2.5);
    EXPECT_EQ(rewardedRequests(), 1u);  // a failed load waits for the next show or close
    ads->rewardedCloses();
    // No step runs between the close and this check, so the request is made by the close handler
    // itself and not by a timer.
    EXPECT_EQ(rewardedRequests(), 2u);
    auto lines = host::log::captured();
    std::vector<std::string> expected{"Rewarded Video ad loaded successfully", "Failed to load rewarded video ad : No fill",
                                      "You have been rewarded with  10 coins", "You have been rewarded with  2.5 gems",
                                      "Rewarded video has closed"};
    // The whole capture is compared, so an extra line logged at any time since SetUp cleared it
    // would fail the test too.
    EXPECT_EQ(lines, expected);
}

TEST(RewardLine, TheAmountIsInTheDefaultNumberText) {
    // Plain digits are used from 0.0001 up to below 1e15, and an exponent outside that range:
    // 0.0001 stays as it is, while 0.00001 becomes 1E-05. The exponent has a sign and at least two
    // digits. 0.30000000000000004 keeps all its digits, so the text still tells it apart from 0.3.
    const std::pair<double, const char*> cases[] = {
        {10, "10"},          {2.5, "2.5"},         {100000, "100000"},      {1e6, "1000000"},
        {-3, "-3"},          {0, "0"},             {0.1, "0.1"},            {0.0001, "0.0001"},
        {0.00001, "1E-05"},  {1.234e-7, "1.234E-07"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},     {-1.5e20, "-1.5E+20"}, {1e100, "1E+100"},       {0.30000000000000004, "0.30000000000000004"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(anatomy::defaultNumberText(v), text) << v;
    EXPECT_EQ(anatomy::rewardLine({"coins", 100000}), "You have been rewarded with  100000 coins");
}

TEST_F(AdmanagerTest, EventsFromTheServiceThreadAreHandledAndStopWhenTheControllerGoes) {
    std::thread t([&] {
        ads->rewardedRewards("coins", 1);
        ads->rewardedCloses();
    });
    // The join comes before any check, so the counts and log are not read while the other thread
    // changes them. No world step follows, so the handling cannot depend on one.
    t.join();
    EXPECT_TRUE(host::log::capturedContains("You have been rewarded with  1 coins"));
    EXPECT_TRUE(host::log::capturedContains("Rewarded video has closed"));
    EXPECT_EQ(rewardedRequests(), 2u);

    // Destruction takes effect at once, without a step. It has to remove the handlers as well as
    // the instance pointer, or the close event raised below would call into a controller that is
    // gone.
    world->destroy(ctl->object());
    EXPECT_EQ(Admanager::instance, nullptr);
    EXPECT_EQ(ads->rewarded.onAdClosed.size(), 0u);
    host::log::clearCapture();
    ads->rewardedCloses();
    EXPECT_TRUE(host::log::captured().empty());
}

TEST_F(AdmanagerTest, EachBannerRequestMakesANewShownBannerAndHidesTheOldOne) {
    ctl->HideBanner();  // nothing to hide yet
    ctl->RequestBanner();
    ASSERT_EQ(ads->banners.size(), 1u);
    // A copy of the list element, not a reference to it, because the second request grows the list
    // and may move its elements.
    auto first = ads->banners[0];
    EXPECT_EQ(first->unit, ctl->bannerID);
    EXPECT_EQ(first->size.width, 320);
    EXPECT_EQ(first->size.height, 50);
    EXPECT_EQ(first->position, host::ads::AdPosition::Bottom);
    EXPECT_EQ(first->loads, 1);
    EXPECT_TRUE(first->shown);
    ctl->RequestBanner();
    ASSERT_EQ(ads->banners.size(), 2u);
    EXPECT_FALSE(first->shown);
    EXPECT_TRUE(ads->banners[1]->shown);
    ctl->HideBanner();
    EXPECT_FALSE(ads->banners[1]->shown);
}

TEST(AdmanagerInstance, ALaterControllerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    ScopedAdService ads;
    host::World w;
    // Both scenes make their own controller, as an application would when each scene can be the
    // first one loaded. The fixture is not used because the controllers must come from scene
    // loads.
    auto scene = [](host::World& w) { w.createObject("Admanager").addComponent<Admanager>(); };
    w.registerScene(0, scene);
    w.registerScene(1, scene);
    w.loadScene(0);
    w.advance(0.02);
    Admanager* first = Admanager::instance;
    ASSERT_NE(first, nullptr);
    w.loadScene(1);
    w.advance(0.02);
    EXPECT_EQ(Admanager::instance, first);
    EXPECT_TRUE(first->alive());
    // The second scene's object is there, without a controller.
    int objects = 0, controllers = 0;
    // A slot may hold no object, so the pointer is tested before the name is read. The object
    // count and the controller count are kept apart because a later controller removes just its
    // component and leaves its object behind.
    for (std::uint32_t i = 0; i < w.objectSlots(); ++i)
        if (host::Object* o = w.objectAt(i); o && o->name() == "Admanager") {
            ++objects;
            controllers += o->getComponent<Admanager>() != nullptr;
        }
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(ads->fullScreens.size(), 1u);  // the removed one never started
}
