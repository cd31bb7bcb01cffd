#pragma once
// The advertising service: banner views, full-screen adverts and one rewarded-video object.
//
// The process has one service at a time (adService()); the built-in one is offline: HouseAdService
// keeps house adverts that the application draws itself (its view reads showing()), each
// "loading" for a short while. Tests install a scripted service of their own.
//
// A real service may raise the rewarded-video events on a thread of its own, so events are
// thread-safe: handlers may be added, removed and raised from any thread, and once remove()
// returns, that handler is not running and will not run again.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host::ads {

// Every request is a new, empty one: no keywords, targeting or other options.
struct AdRequest {};

struct AdSize {
    int width = 320, height = 50;
    static AdSize banner() { return {320, 50}; }  // the standard banner
};
enum class AdPosition { Top, Bottom };

struct EventArgs {};
struct FailedToLoadArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    // Returns an id for remove().
    std::uint64_t add(Handler h) {
        std::lock_guard lock(mu_);
        handlers_.push_back({++next_, std::move(h)});
        return next_;
    }
    void remove(std::uint64_t id) {
        std::lock_guard lock(mu_);
        std::erase_if(handlers_, [&](const Entry& e) { return e.id == id; });
    }
    // Calls every handler in the order they were added. The lock is held while they run, so a
    // handler must not wait for another thread that raises this same event.
    void raise(Args... args) {
        std::lock_guard lock(mu_);
        auto copy = handlers_;
        for (auto& e : copy) e.fn(args...);
    }
    std::size_t size() const {
        std::lock_guard lock(mu_);
        return handlers_.size();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler fn;
    };
    mutable std::recursive_mutex mu_;
    std::vector<Entry> handlers_;
    std::uint64_t next_ = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    // May be called from any thread (a closed handler asks for the next video).
    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    Event<RewardedVideo*, const EventArgs&> onAdLoaded;
    Event<RewardedVideo*, const FailedToLoadArgs&> onAdFailedToLoad;
    Event<RewardedVideo*, const Reward&> onAdRewarded;
    Event<RewardedVideo*, const EventArgs&> onAdClosed;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<FullScreenAd> createFullScreenAd(const std::string& unitId) = 0;
    // The one rewarded-video object; it lives as long as the service.
    virtual RewardedVideo& rewardedVideo() = 0;
};

// The process-wide service; the built-in house service until another is set. Whoever keeps
// the pointer keeps that service alive after another one is set.
std::shared_ptr<AdService> adService();
void setAdService(std::shared_ptr<AdService> service);

// ---- the built-in offline service

struct HouseAdConfig {
    double loadSeconds = 1.0;       // how long each advert "loads"
    double rewardedSeconds = 5.0;   // how long the rewarded card must be watched
    std::string bannerText = "neurogarden: grow a neural net of your own";
    std::string fullScreenTitle = "neurogarden workbench";
    std::string fullScreenText = "Place neurons in 3D, join them by synapses and watch them learn.";
    std::string rewardedTitle = "A short film about neurons";
    std::string rewardType = "coins";
    double rewardAmount = 10;
};

// House adverts drawn by the application. Time passes only through tick(), which the
// application calls once per frame on its main thread; all events are raised there.
class HouseAdService final : public AdService {
public:
    explicit HouseAdService(HouseAdConfig config = {});
    ~HouseAdService() override;

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<FullScreenAd> createFullScreenAd(const std::string& unitId) override;
    RewardedVideo& rewardedVideo() override;

    void tick(double seconds);
    const HouseAdConfig& config() const { return config_; }

    // ---- what the application draws
    struct Showing {
        bool banner = false;          // some loaded banner is shown
        AdPosition bannerPosition = AdPosition::Bottom;
        AdSize bannerSize;
        bool fullScreen = false;      // the full-screen card is up
        bool rewarded = false;        // the rewarded card is up
        double rewardedLeft = 0;      // seconds still to watch; 0 once the reward is granted
    };
    Showing showing() const;
    // The close buttons of the cards. Closing the rewarded card raises closed (after rewarded,
    // when it was watched to the end).
    void closeFullScreen();
    void closeRewarded();

    struct State;

private:
    HouseAdConfig config_;
    std::shared_ptr<State> state_;
};

}  // namespace host::ads
