/*
 * Exercises the adverts of HouseAdService and the view that draws them. An advert is asked to
 * load, becomes ready once loadSeconds have been ticked away, and can then be shown; showing()
 * reports what is up. The first three tests tick a service by hand, while the last two install one
 * with setAdService and let HouseAdvertsView pass the world's time on to it. Those two also change
 * the global screen size, and at the end they restore it and clear the service.
 */
#include <gtest/gtest.h>

#include "host/platform/adverts.h"
#include "host/render/render.h"
#include "host/ui/house_adverts_view.h"
#include "host/ui/ui_system.h"

using namespace host;
using namespace host::ads;

namespace {

// Short times let a few ticks or frames cover a whole load or a whole rewarded video.
HouseAdConfig quick() {
    HouseAdConfig c;
    c.loadSeconds = 0.1;
    c.rewardedSeconds = 0.5;
    c.rewardType = "coins";
    c.rewardAmount = 3;
    return c;
}

// Writes the video's events down as strings in the order they arrive. The handlers capture this,
// so the object has to stay in place for as long as the video can raise events.
struct Events {
    std::vector<std::string> seen;
    explicit Events(RewardedVideo& r) {
        r.onAdLoaded.add([this](RewardedVideo*, const EventArgs&) { seen.push_back("loaded"); });
        r.onAdRewarded.add([this](RewardedVideo*, const Reward& w) {
            // The cast drops any fraction, so an amount of 3 reads "rewarded coins 3" whatever
            // numeric type holds it.
            seen.push_back("rewarded " + w.type + " " + std::to_string(static_cast<int>(w.amount)));
        });
        r.onAdClosed.add([this](RewardedVideo*, const EventArgs&) { seen.push_back("closed"); });
    }
};

}  // namespace

TEST(HouseAdverts, EachAdvertLoadsAfterTheDelayAndAFullScreenAdvertShowsOnce) {
    HouseAdService s(quick());
    auto f = s.createFullScreenAd("unit");
    f->show();  // not loaded: nothing
    EXPECT_FALSE(s.showing().fullScreen);
    f->loadAd({});
    // Half of the 0.1 second load time is not enough; the second tick completes it.
    s.tick(0.05);
    EXPECT_FALSE(f->isLoaded());
    s.tick(0.05);
    EXPECT_TRUE(f->isLoaded());
    f->show();
    EXPECT_TRUE(s.showing().fullScreen);
    // Showing uses up the loaded advert.
    EXPECT_FALSE(f->isLoaded());
    f.reset();  // the card stays up until closed, whatever became of the advert
    EXPECT_TRUE(s.showing().fullScreen);
    s.closeFullScreen();
    EXPECT_FALSE(s.showing().fullScreen);

    auto b = s.createBanner("b", AdSize::banner(), AdPosition::Bottom);
    b->loadAd({});
    // The request is kept while the banner loads: it appears after the tick without a second
    // show().
    b->show();
    EXPECT_FALSE(s.showing().banner);  // still loading
    s.tick(0.1);
    EXPECT_TRUE(s.showing().banner);
    b->hide();
    EXPECT_FALSE(s.showing().banner);
    // Shown again first, so that it is the reset that takes the banner down.
    b->show();
    b.reset();  // a dropped banner is gone
    EXPECT_FALSE(s.showing().banner);
}

TEST(HouseAdverts, ARewardedVideoWatchedToTheEndRewardsThenCloses) {
    HouseAdService s(quick());
    // The service hands out a reference to its rewarded video, whereas banners and full-screen
    // adverts come as handles the caller can reset.
    RewardedVideo& r = s.rewardedVideo();
    Events ev(r);
    r.loadAd({}, "");
    s.tick(0.1);
    ASSERT_TRUE(r.isLoaded());
    r.show();
    EXPECT_FALSE(r.isLoaded());
    EXPECT_TRUE(s.showing().rewarded);
    s.tick(0.3);
    // 0.5 - 0.3 leaves 0.2, compared with a tolerance because the subtraction is in floating
    // point.
    EXPECT_NEAR(s.showing().rewardedLeft, 0.2, 1e-9);
    s.tick(0.3);
    // 0.6 of 0.5 seconds have now passed; the time left stops at exactly zero instead of going
    // negative.
    EXPECT_EQ(s.showing().rewardedLeft, 0);
    s.closeRewarded();
    // The list is read only after closing, so this fixes the order of the two events, not the
    // moment the reward is given.
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "rewarded coins 3", "closed"}));
}

TEST(HouseAdverts, ARewardedVideoClosedEarlyGivesNoReward) {
    HouseAdService s(quick());
    RewardedVideo& r = s.rewardedVideo();
    Events ev(r);
    r.show();  // not loaded: nothing
    EXPECT_FALSE(s.showing().rewarded);
    r.loadAd({}, "");
    s.tick(0.2);
    r.show();
    // Only 0.2 of the 0.5 seconds are watched before the close.
    s.tick(0.2);
    s.closeRewarded();
    // The second call must not add another "closed".
    s.closeRewarded();  // already closed
    // Runs well past the video's full length, to show that no reward arrives late.
    s.tick(1);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "closed"}));
}

TEST(HouseAdverts, TheViewShowsWhatTheServiceShowsAndItsCloseButtonsWork) {
    auto svc = std::make_shared<HouseAdService>(quick());
    setAdService(svc);
    Screen saved = screen();
    screen() = {1280, 720};
    {
        // The inner block ends the world and its view before the service is uninstalled below.
        World w;
        w.createObject("Ads").addComponent<ui::HouseAdvertsView>();
        auto banner = svc->createBanner("b", AdSize::banner(), AdPosition::Bottom);
        banner->loadAd({});
        banner->show();
        auto full = svc->createFullScreenAd("f");
        full->loadAd({});
        // Ten frames make 0.2 seconds, twice the load time.
        for (int i = 0; i < 10; ++i) w.advance(0.02);  // the view passes time on
        auto texts = ui::visibleTexts(w);
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts[0].find(svc->config().bannerText), std::string::npos);

        full->show();
        // A frame lets the view catch up with the service before its button is looked for; the
        // same goes for the button's removal after the close.
        w.advance(0.02);
        ui::Button* close = ui::findButton(w, "Close");
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_FALSE(svc->showing().fullScreen);
        w.advance(0.02);
        EXPECT_EQ(ui::findButton(w, "Close"), nullptr);

        RewardedVideo& r = svc->rewardedVideo();
        Events ev(r);
        r.loadAd({}, "");
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        r.show();
        // Thirty frames make 0.6 seconds, past the 0.5 the video lasts.
        for (int i = 0; i < 30; ++i) w.advance(0.02);
        auto shown = ui::visibleTexts(w);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Watched to the end, thank you"), shown.end());
        // Both cards label their button "Close". The full-screen one was seen to be gone above, so
        // this finds the rewarded card's.
        ui::findButton(w, "Close")->click();
        EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "rewarded coins 3", "closed"}));
    }
    screen() = saved;
    setAdService(nullptr);
}

TEST(HouseAdverts, TheBannerRunsAlongTheWindowsEdgeAndTheCardsStayInTheMiddleInAWindowOfAnyShape) {
    auto svc = std::make_shared<HouseAdService>(quick());
    setAdService(svc);
    Screen saved = screen();
    // Canvases scale uniformly, so a window of another shape can have margins beside or above the
    // canvas. The sizes cover wide, squarish and tall windows.
    for (Screen size : {Screen{1280, 720}, Screen{800, 600}, Screen{600, 1000}, Screen{1920, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        screen() = size;
        World w;
        auto& view = w.createObject("Ads").addComponent<ui::HouseAdvertsView>();
        auto banner = svc->createBanner("b", AdSize::banner(), AdPosition::Bottom);
        banner->loadAd({});
        banner->show();
        auto full = svc->createFullScreenAd("f");
        full->loadAd({});
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        full->show();
        w.advance(0.02);
        const Vec2 px{static_cast<float>(size.width), static_cast<float>(size.height)};
        const auto layout = ui::layoutOf(*view.canvas->getComponent<ui::Canvas>(), px);
        // Converted to window pixels, the strip has to reach both side edges and the bottom,
        // margins included; half a pixel allows for rounding.
        const Rect strip = layout.toScreen(view.banner->getComponent<ui::Panel>()->rect);
        EXPECT_NEAR(strip.x, 0, 0.5f);
        EXPECT_NEAR(strip.width, px.x, 0.5f);
        EXPECT_NEAR(strip.y + strip.height, px.y, 0.5f);
        const Rect dim = layout.toScreen(view.fullScreen->getComponent<ui::Panel>()->rect);
        EXPECT_NEAR(dim.width, px.x, 0.5f);
        EXPECT_NEAR(dim.height, px.y, 0.5f);
        const Rect card = view.fullScreen->findChild("Card")->getComponent<ui::Panel>()->rect;
        EXPECT_NEAR(layout.offset.x + (card.x + card.width * 0.5f) * layout.scale, px.x * 0.5f, 1.0f);
        EXPECT_NEAR(layout.offset.y + (card.y + card.height * 0.5f) * layout.scale, px.y * 0.5f, 1.0f);
    }
    // Size and service are both global and would otherwise carry over into later tests.
    screen() = saved;
    setAdService(nullptr);
}
