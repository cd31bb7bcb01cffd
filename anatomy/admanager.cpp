/*
 * Runs the adverts as a cycle of request, show and request again. start asks for both kinds and
 * subscribes to the rewarded video's events; the Show methods either show what is loaded and
 * schedule a loader by name, or ask again at once or after a delay. The handlers log, and the
 * closed one also requests the next video. adService() has to yield a service before start runs,
 * because start dereferences it directly. The subscribed lambdas hold `this`, so they must be
 * removed before the object goes.
 */
#include "anatomy/admanager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "host/platform/log.h"

namespace anatomy {

using namespace host::ads;

// A copy (of a template) has subscribed nothing yet.
Admanager::Admanager(const Admanager& o)
    : host::Behaviour<Admanager>(o),
      appID(o.appID),
      bannerView(o.bannerView),
      bannerID(o.bannerID),
      fullScreenAd(o.fullScreenAd),
      fullScreenAdID(o.fullScreenAdID),
      rewardedAd(o.rewardedAd),
      rewardedAdID(o.rewardedAdID) {}

// Repeats the work of onDestroy for a controller destroyed without that call; after onDestroy
// neither step finds anything left to do.
Admanager::~Admanager() {
    unsubscribe();
    // A duplicate that awake turned away is destroyed too; the test keeps it from clearing the
    // first controller's pointer.
    if (instance == this) instance = nullptr;
}

void Admanager::awake() {
    if (!instance) {
        instance = this;
        world().dontDestroyOnLoad(object());
    } else if (instance != this) {
        object().destroyComponent(*this);
    }
}

void Admanager::start() {
    RequestInterstitialAd();
    std::shared_ptr<AdService> service = adService();
    // Aliasing: the pointer is the rewarded-video object, the ownership the service's.
    rewardedAd = std::shared_ptr<RewardedVideo>(service, &service->rewardedVideo());
    // RequestRewardedAd does nothing while rewardedAd is null, so the assignment above has to come
    // first.
    RequestRewardedAd();
    // The slot numbers must match those in unsubscribe, which gives each value back to the event
    // that issued it.
    subscriptions_[0] = rewardedAd->onAdLoaded.add(
        [this](RewardedVideo* s, const EventArgs& a) { HandleRewardBasedVideoLoaded(s, a); });
    subscriptions_[1] = rewardedAd->onAdFailedToLoad.add(
        [this](RewardedVideo* s, const FailedToLoadArgs& a) { HandleRewardBasedVideoFailedToLoad(s, a); });
    subscriptions_[2] = rewardedAd->onAdRewarded.add(
        [this](RewardedVideo* s, const Reward& r) { HandleRewardBasedVideoRewarded(s, r); });
    subscriptions_[3] = rewardedAd->onAdClosed.add(
        [this](RewardedVideo* s, const EventArgs& a) { HandleRewardBasedVideoClosed(s, a); });
}

void Admanager::onDestroy() {
    unsubscribe();
    if (instance == this) instance = nullptr;
}

void Admanager::unsubscribe() {
    if (!rewardedAd) return;
    // Each remove waits for a handler that another thread is running at this moment.
    if (subscriptions_[0]) rewardedAd->onAdLoaded.remove(subscriptions_[0]);
    if (subscriptions_[1]) rewardedAd->onAdFailedToLoad.remove(subscriptions_[1]);
    if (subscriptions_[2]) rewardedAd->onAdRewarded.remove(subscriptions_[2]);
    if (subscriptions_[3]) rewardedAd->onAdClosed.remove(subscriptions_[3]);
    // Zeroed so that a second call, from the destructor after onDestroy, removes nothing twice.
    for (auto& s : subscriptions_) s = 0;
}

void Admanager::RequestBanner() {
    // The banner it replaces would otherwise stay on screen with nothing left to hide it.
    if (bannerView) bannerView->hide();
    bannerView = adService()->createBanner(bannerID, AdSize::banner(), AdPosition::Bottom);
    if (!bannerView) return;
    bannerView->loadAd(AdRequest{});
    bannerView->show();
}

void Admanager::HideBanner() {
    if (bannerView) bannerView->hide();
}

void Admanager::RequestInterstitialAd() {
    // Replaces the advert held so far, so ShowInterstitialAd's isLoaded test concerns the latest
    // request only.
    fullScreenAd = adService()->createFullScreenAd(fullScreenAdID);
    if (fullScreenAd) fullScreenAd->loadAd(AdRequest{});
}

void Admanager::ShowInterstitialAd() {
    if (fullScreenAd && fullScreenAd->isLoaded()) {
        fullScreenAd->show();
        invoke("intustialLoader", 5);
    } else {
        host::log::line("FullScreen Ad loaded");
        RequestInterstitialAd();
    }
}

void Admanager::RequestRewardedAd() {
    if (rewardedAd) rewardedAd->loadAd(AdRequest{}, rewardedAdID);
}

// With no rewarded video loaded, a full-screen advert is tried in its place and the video is
// requested again after a delay of 3, not 5.
void Admanager::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        invoke("VideoLoader", 5);
    } else {
        host::log::line("Rewarded ad not loaded");
        ShowInterstitialAd();
        invoke("VideoLoader", 3);
    }
}

void Admanager::intustialLoader() { RequestInterstitialAd(); }
void Admanager::VideoLoader() { RequestRewardedAd(); }

void Admanager::HandleRewardBasedVideoLoaded(RewardedVideo*, const EventArgs&) {
    host::log::line("Rewarded Video ad loaded successfully");
}

void Admanager::HandleRewardBasedVideoFailedToLoad(RewardedVideo*, const FailedToLoadArgs& args) {
    host::log::line("Failed to load rewarded video ad : " + args.message);
}

void Admanager::HandleRewardBasedVideoRewarded(RewardedVideo*, const Reward& reward) {
    host::log::line(rewardLine(reward));
}

void Admanager::HandleRewardBasedVideoClosed(RewardedVideo*, const EventArgs&) {
    host::log::line("Rewarded video has closed");
    RequestRewardedAd();
}

std::string defaultNumberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to 0 and ends here too, so "-0" is never returned.
    if (v == 0) return "0";
    // The shortest digits that read back as v, then placed: plain from 1E-04 up to below
    // 1E+15, otherwise "d.dddE+XX".
    char buf[64];
    // 1234.5 gives "1.2345e+03". The longest double takes 24 characters in this form, so the
    // buffer cannot run out.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    std::string sign;
    if (sci[0] == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const auto e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // stoi takes the sign and the leading zero: "+03" gives 3.
    const int exp = std::stoi(sci.substr(e + 1));
    if (exp < -4 || exp >= 15) {
        std::string mant = digits.substr(0, 1);
        if (digits.size() > 1) mant += "." + digits.substr(1);
        // The exponent gets at least two digits: 5 is written "05", 100 stays "100".
        const int a = exp < 0 ? -exp : exp;
        return sign + mant + "E" + (exp < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
    }
    // 0.00025 has digits "25" and exp -4, so three zeros go between the point and the digits.
    if (exp < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exp) + 1;
    // 100000 has digits "1" and exp 5: whole is 6, so five zeros are appended.
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    // For 1234.5 whole is 4, which splits "12345" into "1234" and "5".
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string rewardLine(const Reward& reward) {
    return "You have been rewarded with  " + defaultNumberText(reward.amount) + " " + reward.type;
}

}  // namespace anatomy
