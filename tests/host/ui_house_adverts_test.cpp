/*
 * Runs the built-in advert service on a hand-driven clock: nothing loads or plays except through
 * tick(). The tests follow an advert from loading to showing to closing, read the service's
 * showing() state after each step, and for rewarded videos compare the order of the events raised.
 */
#include <gtest/gtest.h>

#include "host/platform/adverts.h"

using namespace host;
using namespace host::ads;

namespace {

// Short times keep the sums easy: loading takes 0.1 seconds and a rewarded video 0.5.
HouseAdConfig quick() {
    HouseAdConfig c;
    c.loadSeconds = 0.1;
    c.rewardedSeconds = 0.5;
    c.rewardType = "coins";
    c.rewardAmount = 3;
    return c;
}

struct Events {
    std::vector<std::string> seen;
    // The handlers keep a pointer to this object, so it must stay where it is while the video can
    // still raise events.
    explicit Events(RewardedVideo& r) {
        r.onAdLoaded.add([this](RewardedVideo*, const EventArgs&) { seen.push_back("loaded"); });
        r.onAdRewarded.add([this](RewardedVideo*, const Reward& w) {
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
    s.tick(0.05);
    EXPECT_FALSE(f->isLoaded());
    // The two ticks add up to the 0.1 of the loading time; one alone is not enough.
    s.tick(0.05);
    EXPECT_TRUE(f->isLoaded());
    f->show();
    EXPECT_TRUE(s.showing().fullScreen);
    // Showing uses the loaded advert up, so another load is needed before it could show again.
    EXPECT_FALSE(f->isLoaded());
    f.reset();  // the card stays up until closed, whatever became of the advert
    EXPECT_TRUE(s.showing().fullScreen);
    s.closeFullScreen();
    EXPECT_FALSE(s.showing().fullScreen);

    auto b = s.createBanner("b", AdSize::banner(), AdPosition::Bottom);
    b->loadAd({});
    // The request is remembered: the banner appears once loaded, without a second show().
    b->show();
    EXPECT_FALSE(s.showing().banner);  // still loading
    s.tick(0.1);
    EXPECT_TRUE(s.showing().banner);
    b->hide();
    EXPECT_FALSE(s.showing().banner);
    b->show();
    b.reset();  // a dropped banner is gone
    EXPECT_FALSE(s.showing().banner);
}

TEST(HouseAdverts, ARewardedVideoWatchedToTheEndRewardsThenCloses) {
    HouseAdService s(quick());
    RewardedVideo& r = s.rewardedVideo();
    Events ev(r);
    r.loadAd({}, "");
    s.tick(0.1);
    ASSERT_TRUE(r.isLoaded());
    r.show();
    EXPECT_FALSE(r.isLoaded());
    EXPECT_TRUE(s.showing().rewarded);
    s.tick(0.3);
    EXPECT_NEAR(s.showing().rewardedLeft, 0.2, 1e-9);
    // 0.6 seconds in total pass the video's 0.5, and the time left stops at 0 instead of going
    // negative.
    s.tick(0.3);
    EXPECT_EQ(s.showing().rewardedLeft, 0);
    s.closeRewarded();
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
    // Only 0.2 of the 0.5 seconds are watched, so closing now earns nothing.
    s.tick(0.2);
    s.closeRewarded();
    s.closeRewarded();  // already closed
    // Time passing after the close must not complete the video and bring a late reward; the second
    // close must not raise a second event either.
    s.tick(1);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"loaded", "closed"}));
}
