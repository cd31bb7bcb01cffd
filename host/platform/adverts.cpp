/*
 * Holds the one advert service of the process and implements the offline one, whose adverts are
 * just timers and flags for the application to draw. loadAd() starts a timer, tick() runs the
 * timers down, show() sets a flag, and showing() copies the flags out for drawing. The full-screen
 * and rewarded cards then stay up until their close call. The service and its adverts meet in one
 * State, whose mutex guards the timers and flags. A viewing earns its reward once, through tick()
 * or closeRewarded(), whichever finds it due first.
 */
#include "host/platform/adverts.h"

#include <algorithm>
#include <utility>

namespace host::ads {

// ---- the process-wide service

namespace {
std::mutex gServiceMutex;
// Callers hold gServiceMutex. The pointer is null at first and again after setAdService(nullptr);
// in both cases the next adService() builds a house service.
std::shared_ptr<AdService>& current() {
    static std::shared_ptr<AdService> s;
    return s;
}
}  // namespace

std::shared_ptr<AdService> adService() {
    std::lock_guard lock(gServiceMutex);
    auto& s = current();
    if (!s) s = std::make_shared<HouseAdService>();
    return s;
}

void setAdService(std::shared_ptr<AdService> service) {
    std::shared_ptr<AdService> old;
    {
        std::lock_guard lock(gServiceMutex);
        old = std::exchange(current(), std::move(service));
    }
    // `old` may be the last owner: it goes here, outside the lock.
}

// ---- the house service
//
// One shared state behind a mutex; adverts keep a weak pointer to it, so an advert that
// outlives its service does nothing. Events are raised only after the mutex is released.

namespace {

// Only step() completes a load, so even a load of zero seconds stays Pending until the next tick
// and never finishes inside loadAd(). Starting again from Loaded drops the advert back to Pending.
struct Loading {
    enum Stage { Idle, Pending, Loaded } stage = Idle;
    double left = 0;
    // Returns true when it finished loading in this step.
    bool step(double seconds) {
        if (stage != Pending) return false;
        left -= seconds;
        // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16, not 0,
        // and would otherwise cost one more tick.
        if (left > 1e-9) return false;
        stage = Loaded;
        left = 0;
        return true;
    }
    void start(double seconds) {
        stage = Pending;
        left = seconds;
    }
};

class HouseBanner;
class HouseFullScreen;
class HouseRewarded;

}  // namespace

// The lists hold weak pointers, so whoever created a banner or full-screen advert decides how long
// it lives; the rewarded object is owned here.
struct HouseAdService::State {
    std::mutex mu;
    HouseAdConfig config;
    std::vector<std::weak_ptr<HouseBanner>> banners;
    std::vector<std::weak_ptr<HouseFullScreen>> fullScreens;
    std::unique_ptr<HouseRewarded> rewarded;
    // Kept here and not in the advert, so the card stays up even if its advert is released
    // meanwhile.
    bool fullScreenUp = false;
    bool rewardedUp = false;
    double rewardedLeft = 0;
    bool rewardDue = false;  // watched to the end; rewarded is raised at the next tick
};

namespace {

class HouseBanner final : public BannerView {
public:
    HouseBanner(std::weak_ptr<HouseAdService::State> s, AdSize size, AdPosition pos)
        : state_(std::move(s)), size_(size), position_(pos) {}
    void loadAd(const AdRequest&) override {
        if (auto s = state_.lock()) {
            std::lock_guard lock(s->mu);
            loading_.start(s->config.loadSeconds);
        }
    }
    void show() override { setShown(true); }
    void hide() override { setShown(false); }

private:
    std::weak_ptr<HouseAdService::State> state_;

public:
    // Under the state's mutex.
    AdSize size_;
    AdPosition position_;
    Loading loading_;
    bool shown_ = false;

private:
    void setShown(bool v) {
        if (auto s = state_.lock()) {
            std::lock_guard lock(s->mu);
            // Showing does not depend on loading: a banner shown while Pending appears in
            // showing() once its load completes, and a reload hides it until then.
            shown_ = v;
        }
    }
};

class HouseFullScreen final : public FullScreenAd {
public:
    explicit HouseFullScreen(std::weak_ptr<HouseAdService::State> s) : state_(std::move(s)) {}
    void loadAd(const AdRequest&) override {
        if (auto s = state_.lock()) {
            std::lock_guard lock(s->mu);
            loading_.start(s->config.loadSeconds);
        }
    }
    bool isLoaded() const override {
        if (auto s = state_.lock()) {
            std::lock_guard lock(s->mu);
            return loading_.stage == Loading::Loaded;
        }
        return false;
    }
    // A loaded advert shows once; afterwards it reads as not loaded.
    void show() override {
        if (auto s = state_.lock()) {
            std::lock_guard lock(s->mu);
            if (loading_.stage != Loading::Loaded) return;
            loading_.stage = Loading::Idle;
            s->fullScreenUp = true;
        }
    }

    Loading loading_;  // under the state's mutex

private:
    std::weak_ptr<HouseAdService::State> state_;
};

class HouseRewarded final : public RewardedVideo {
public:
    explicit HouseRewarded(HouseAdService::State& s) : state_(s) {}
    void loadAd(const AdRequest&, const std::string&) override {
        std::lock_guard lock(state_.mu);
        loading_.start(state_.config.loadSeconds);
    }
    bool isLoaded() const override {
        std::lock_guard lock(state_.mu);
        return loading_.stage == Loading::Loaded;
    }
    void show() override {
        std::lock_guard lock(state_.mu);
        // A video may load while another is being watched, but it cannot replace it: this show()
        // is refused and the loaded video is kept for later.
        if (loading_.stage != Loading::Loaded || state_.rewardedUp) return;
        loading_.stage = Loading::Idle;
        state_.rewardedUp = true;
        state_.rewardedLeft = state_.config.rewardedSeconds;
        // With no viewing time the countdown in tick() never runs, so the reward has to be marked
        // due here.
        state_.rewardDue = state_.rewardedLeft <= 0;
    }

    Loading loading_;  // under the state's mutex

private:
    // A plain reference suffices because State owns this object; a shared_ptr back to State would
    // form a cycle and neither would be freed.
    HouseAdService::State& state_;
};

}  // namespace

HouseAdService::HouseAdService(HouseAdConfig config) : config_(std::move(config)), state_(std::make_shared<State>()) {
    // Adverts read this copy under the mutex; the service reads config_ without it, which works
    // because config_ does not change after construction.
    state_->config = config_;
    state_->rewarded = std::make_unique<HouseRewarded>(*state_);
}

HouseAdService::~HouseAdService() = default;

std::shared_ptr<BannerView> HouseAdService::createBanner(const std::string&, AdSize size, AdPosition position) {
    auto b = std::make_shared<HouseBanner>(state_, size, position);
    std::lock_guard lock(state_->mu);
    // Entries of released banners are pruned at each creation, which keeps the list from growing
    // with every banner ever made.
    std::erase_if(state_->banners, [](auto& w) { return w.expired(); });
    state_->banners.push_back(b);
    return b;
}

std::shared_ptr<FullScreenAd> HouseAdService::createFullScreenAd(const std::string&) {
    auto f = std::make_shared<HouseFullScreen>(state_);
    std::lock_guard lock(state_->mu);
    std::erase_if(state_->fullScreens, [](auto& w) { return w.expired(); });
    state_->fullScreens.push_back(f);
    return f;
}

RewardedVideo& HouseAdService::rewardedVideo() { return *state_->rewarded; }

void HouseAdService::tick(double seconds) {
    bool loaded = false, rewarded = false;
    {
        std::lock_guard lock(state_->mu);
        for (auto& w : state_->banners)
            if (auto b = w.lock()) b->loading_.step(seconds);
        for (auto& w : state_->fullScreens)
            if (auto f = w.lock()) f->loading_.step(seconds);
        auto& r = static_cast<HouseRewarded&>(*state_->rewarded);
        loaded = r.loading_.step(seconds);
        // The test for time left makes the reward fall due once per viewing. With 5 seconds and
        // ticks of 2, the time left goes 3, 1, 0; the third tick grants the reward, and later
        // ticks skip this block while the card stays up.
        if (state_->rewardedUp && state_->rewardedLeft > 0) {
            state_->rewardedLeft = std::max(0.0, state_->rewardedLeft - seconds);
            if (state_->rewardedLeft <= 1e-9) {
                state_->rewardedLeft = 0;
                state_->rewardDue = true;
            }
        }
        if (state_->rewardDue) {
            state_->rewardDue = false;
            rewarded = true;
        }
    }
    // Handlers may call loadAd() or show(), which lock the same non-recursive mutex, so what to
    // raise was noted in local flags while it was held.
    RewardedVideo& r = *state_->rewarded;
    if (loaded) r.onAdLoaded.raise(&r, EventArgs{});
    if (rewarded) r.onAdRewarded.raise(&r, Reward{config_.rewardType, config_.rewardAmount});
}

HouseAdService::Showing HouseAdService::showing() const {
    Showing s;
    std::lock_guard lock(state_->mu);
    // When several loaded banners are shown, the one created last wins, as each match overwrites
    // the one before.
    for (auto& w : state_->banners)
        if (auto b = w.lock())
            if (b->shown_ && b->loading_.stage == Loading::Loaded) {
                s.banner = true;
                s.bannerPosition = b->position_;
                s.bannerSize = b->size_;
            }
    s.fullScreen = state_->fullScreenUp;
    s.rewarded = state_->rewardedUp;
    s.rewardedLeft = state_->rewardedLeft;
    return s;
}

void HouseAdService::closeFullScreen() {
    std::lock_guard lock(state_->mu);
    state_->fullScreenUp = false;
}

void HouseAdService::closeRewarded() {
    bool rewardNow = false;
    {
        std::lock_guard lock(state_->mu);
        // A repeated close raises nothing, so closed comes once per viewing.
        if (!state_->rewardedUp) return;
        state_->rewardedUp = false;
        // Watched to the end in this very frame: the reward still comes before closed.
        rewardNow = std::exchange(state_->rewardDue, false);
        // Closing early drops the remaining time, and with it the reward: only closed is raised
        // then.
        state_->rewardedLeft = 0;
    }
    RewardedVideo& r = *state_->rewarded;
    if (rewardNow) r.onAdRewarded.raise(&r, Reward{config_.rewardType, config_.rewardAmount});
    r.onAdClosed.raise(&r, EventArgs{});
}

}  // namespace host::ads
