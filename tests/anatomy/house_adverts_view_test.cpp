// The house adverts as the browser draws them: what the service shows, its close buttons, and
// where the banner and cards lie in windows of any shape.
#include "anatomy/house_adverts_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/platform/adverts.h"
#include "host/render/render.h"
#include "host/ui/ui_system.h"

using namespace host;
using namespace host::ads;

namespace {

// Short times keep the tests to a few steps of 0.02 s: 10 steps (0.2 s) outlast the loading, and
// 30 steps (0.6 s) outlast the rewarded video.
HouseAdConfig quick() { return {.loadSeconds = 0.1, .rewardedSeconds = 0.5, .rewardType = "coins", .rewardAmount = 3}; }

}  // namespace

// Drives one service through a banner, a full-screen advert and a rewarded video, and reads the
// result from the texts and buttons in the world. The test never advances the service itself, only
// the world. The service and the screen size are global, so both are put back at the end, after
// the inner block has destroyed the world that uses them.
TEST(HouseAdvertsView, TheViewShowsWhatTheServiceShowsAndItsCloseButtonsWork) {
    auto svc = std::make_shared<HouseAdService>(quick());
    setAdService(svc);
    Screen saved = screen();
    screen() = {1280, 720};
    {
        World w;
        w.createObject("Ads").addComponent<anatomy::HouseAdvertsView>();
        auto banner = svc->createBanner("b", AdSize::banner(), AdPosition::Bottom);
        banner->loadAd({});
        banner->show();
        auto full = svc->createFullScreenAd("f");
        full->loadAd({});
        for (int i = 0; i < 10; ++i) w.advance(0.02);  // the view passes time on
        auto texts = ui::visibleTexts(w);
        ASSERT_FALSE(texts.empty());
        // The full-screen advert is loaded but not yet shown, so the banner's text comes first.
        EXPECT_NE(texts[0].find(svc->config().bannerText), std::string::npos);

        full->show();
        w.advance(0.02);
        ui::Button* close = ui::findButton(w, "Close");
        ASSERT_NE(close, nullptr);
        close->click();
        // The click changes the service at once; the button leaves the world only after the next
        // step, when the view has caught up.
        EXPECT_FALSE(svc->showing().fullScreen);
        w.advance(0.02);
        EXPECT_EQ(ui::findButton(w, "Close"), nullptr);

        RewardedVideo& r = svc->rewardedVideo();
        std::vector<std::string> seen;
        r.onAdLoaded.add([&](RewardedVideo*, const EventArgs&) { seen.push_back("loaded"); });
        r.onAdRewarded.add([&](RewardedVideo*, const Reward& got) {
            // The cast makes the amount read "3" rather than a number with decimals.
            seen.push_back("rewarded " + got.type + " " + std::to_string(static_cast<int>(got.amount)));
        });
        r.onAdClosed.add([&](RewardedVideo*, const EventArgs&) { seen.push_back("closed"); });
        r.loadAd({}, "");
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        r.show();
        for (int i = 0; i < 30; ++i) w.advance(0.02);
        auto shown = ui::visibleTexts(w);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Watched to the end, thank you"), shown.end());
        ui::findButton(w, "Close")->click();
        // The reward comes from watching to the end, before Close is clicked, so it must precede
        // "closed".
        EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "rewarded coins 3", "closed"}));
    }
    screen() = saved;
    setAdService(nullptr);
}

TEST(HouseAdvertsView, TheBannerRunsAlongTheWindowsEdgeAndTheCardsStayInTheMiddleInAWindowOfAnyShape) {
    auto svc = std::make_shared<HouseAdService>(quick());
    setAdService(svc);
    Screen saved = screen();
    // The sizes cover 16:9, 4:3, a window taller than wide and one of 12:5, so a layout that fits
    // only one shape fails.
    for (Screen size : {Screen{1280, 720}, Screen{800, 600}, Screen{600, 1000}, Screen{1920, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        screen() = size;
        World w;
        auto& view = w.createObject("Ads").addComponent<anatomy::HouseAdvertsView>();
        auto banner = svc->createBanner("b", AdSize::banner(), AdPosition::Bottom);
        banner->loadAd({});
        banner->show();
        auto full = svc->createFullScreenAd("f");
        full->loadAd({});
        for (int i = 0; i < 10; ++i) w.advance(0.02);
        full->show();
        w.advance(0.02);
        const Vec2 px{static_cast<float>(size.width), static_cast<float>(size.height)};
        // The panels' rectangles are in canvas units; this layout turns them into window pixels,
        // in which the expectations are written.
        const auto layout = ui::layoutOf(*view.canvas->getComponent<ui::Canvas>(), px);
        const Rect strip = layout.toScreen(view.banner->getComponent<ui::Panel>()->rect);
        EXPECT_NEAR(strip.x, 0, 0.5f);
        EXPECT_NEAR(strip.width, px.x, 0.5f);
        EXPECT_NEAR(strip.y + strip.height, px.y, 0.5f);
        const Rect dim = layout.toScreen(view.fullScreen->getComponent<ui::Panel>()->rect);
        EXPECT_NEAR(dim.width, px.x, 0.5f);
        EXPECT_NEAR(dim.height, px.y, 0.5f);
        const Rect card = view.fullScreen->findChild("Card")->getComponent<ui::Panel>()->rect;
        // The card's centre is converted by hand as offset + centre * scale. In the 1280x720
        // window it must land within a pixel of 640, 360.
        EXPECT_NEAR(layout.offset.x + (card.x + card.width * 0.5f) * layout.scale, px.x * 0.5f, 1.0f);
        EXPECT_NEAR(layout.offset.y + (card.y + card.height * 0.5f) * layout.scale, px.y * 0.5f, 1.0f);
    }
    screen() = saved;
    setAdService(nullptr);
}
