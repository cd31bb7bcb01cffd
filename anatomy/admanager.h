#pragma once
// The advert controller: the one component that talks to the advertising service. It keeps a
// full-screen advert and a rewarded video loaded ahead of time, loads a fresh one after each
// use, shows the banner on request and logs the rewarded video's events.
#include <cstdint>
#include <memory>
#include <string>

#include "anatomy/advert_settings.h"
#include "host/core/world.h"
#include "host/platform/adverts.h"

namespace anatomy {

class Admanager final : public host::Behaviour<Admanager> {
public:
    // The single live controller (none until one is created; cleared when it goes).
    static inline Admanager* instance = nullptr;
    std::string appID = advertSettings().appID;
    std::shared_ptr<host::ads::BannerView> bannerView;
    std::string bannerID = advertSettings().bannerID;
    std::shared_ptr<host::ads::FullScreenAd> fullScreenAd;
    std::string fullScreenAdID = advertSettings().fullScreenAdID;
    // The service's rewarded-video object; holding it keeps that service alive.
    std::shared_ptr<host::ads::RewardedVideo> rewardedAd;
    std::string rewardedAdID = "";

    Admanager() = default;
    Admanager(const Admanager& o);
    ~Admanager() override;

    // The first controller becomes `instance` and survives scene loads; a later one removes
    // itself (the component only).
    void awake() override;
    // Requests the first full-screen advert and rewarded video and subscribes the handlers.
    void start() override;
    void onDestroy() override;

    void RequestBanner();
    void HideBanner();
    void RequestInterstitialAd();
    void ShowInterstitialAd();
    void RequestRewardedAd();
    void ShowRewardedAd();
    void intustialLoader();
    void VideoLoader();

    // The rewarded video's events; these may run on the service's own thread.
    void HandleRewardBasedVideoLoaded(host::ads::RewardedVideo* sender, const host::ads::EventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(host::ads::RewardedVideo* sender,
                                            const host::ads::FailedToLoadArgs& args);
    void HandleRewardBasedVideoRewarded(host::ads::RewardedVideo* sender, const host::ads::Reward& reward);
    void HandleRewardBasedVideoClosed(host::ads::RewardedVideo* sender, const host::ads::EventArgs& args);

    static constexpr auto messages = host::messages(
        host::on("RequestBanner", &Admanager::RequestBanner), host::on("HideBanner", &Admanager::HideBanner),
        host::on("RequestInterstitialAd", &Admanager::RequestInterstitialAd),
        host::on("ShowInterstitialAd", &Admanager::ShowInterstitialAd),
        host::on("RequestRewardedAd", &Admanager::RequestRewardedAd),
        host::on("ShowRewardedAd", &Admanager::ShowRewardedAd),
        host::on("intustialLoader", &Admanager::intustialLoader), host::on("VideoLoader", &Admanager::VideoLoader));

private:
    void unsubscribe();
    std::uint64_t subscriptions_[4]{};
};

// "You have been rewarded with  " + amount + " " + type, the amount in the shortest form
// that reads back as the same double ("10", "2.5").
std::string rewardLine(const host::ads::Reward& reward);
// A double as the default number text: its shortest digits, plain from 1E-04 up to below
// 1E+15 ("100000", "0.0001"), in exponent form outside ("1E-05", "1.5E+20").
std::string defaultNumberText(double v);

}  // namespace anatomy
