/*
 * Hands out in-memory banner, full-screen and rewarded objects through the host's advert
 * interface. The service keeps a shared pointer to each banner and full-screen advert it creates,
 * so the test inspects and changes the same object the calling code holds. Load requests only
 * count or log; the loaded flags turn true through the command methods, and the rewarded commands
 * then raise the matching event. ScopedAdService puts one such service in the host's global slot,
 * so it must exist before the code being tested asks for adverts.
 */
#pragma once
// An advert service for tests: it records every request and loads, fails and raises the
// rewarded video's events only when the test says so.
#include <memory>
#include <string>
#include <vector>

#include "host/platform/adverts.h"

namespace anatomy::testing {

class ScriptedAdService final : public host::ads::AdService {
public:
    struct Banner final : host::ads::BannerView {
        std::string unit;
        host::ads::AdSize size;
        host::ads::AdPosition position;
        int loads = 0;
        bool shown = false;
        void loadAd(const host::ads::AdRequest&) override { ++loads; }
        void show() override { shown = true; }
        void hide() override { shown = false; }
    };
    struct FullScreen final : host::ads::FullScreenAd {
        std::string unit;
        int loads = 0, shows = 0;
        bool loaded = false;
        void loadAd(const host::ads::AdRequest&) override { ++loads; }
        bool isLoaded() const override { return loaded; }
        void show() override {
            // Showing uses the advert up: isLoaded() is false again until the test calls
            // loadFullScreen() once more.
            ++shows;
            loaded = false;
        }
    };
    struct Rewarded final : host::ads::RewardedVideo {
        std::vector<std::string> loadUnits;  // one per load request, in order
        // At each load request: the loaded handlers subscribed and the full-screen adverts made.
        std::vector<std::size_t> loadedHandlersAtLoad, fullScreensAtLoad;
        // Points at the owning service's list and is set in its constructor. While it is null,
        // loadAd records 0 full-screen adverts.
        const std::vector<std::shared_ptr<FullScreen>>* fullScreens = nullptr;
        int shows = 0;
        bool loaded = false;
        void loadAd(const host::ads::AdRequest&, const std::string& unit) override {
            // One lock covers all three appends, so entry i of each list describes the same
            // request.
            std::lock_guard lock(mu);
            loadUnits.push_back(unit);
            // Sampled at the moment of the request, so a test can check the order of calls: 0 here
            // means the load was requested before any loaded handler was subscribed.
            loadedHandlersAtLoad.push_back(onAdLoaded.size());
            fullScreensAtLoad.push_back(fullScreens ? fullScreens->size() : 0);
        }
        bool isLoaded() const override { return loaded; }
        void show() override {
            ++shows;
            loaded = false;
        }
        // Takes the same lock as loadAd, so a test can poll the count while another thread
        // requests loads. Reading loadUnits directly has no such protection.
        std::size_t loadCount() const {
            std::lock_guard lock(mu);
            return loadUnits.size();
        }
        // Mutable so that the const loadCount() can lock it.
        mutable std::mutex mu;
    };

    std::shared_ptr<host::ads::BannerView> createBanner(const std::string& unit, host::ads::AdSize size,
                                                        host::ads::AdPosition position) override {
        auto b = std::make_shared<Banner>();
        b->unit = unit;
        b->size = size;
        b->position = position;
        banners.push_back(b);
        return b;
    }
    std::shared_ptr<host::ads::FullScreenAd> createFullScreenAd(const std::string& unit) override {
        auto f = std::make_shared<FullScreen>();
        f->unit = unit;
        fullScreens.push_back(f);
        return f;
    }
    host::ads::RewardedVideo& rewardedVideo() override { return rewarded; }

    // ---- commands
    // The newest full-screen advert finishes loading.
    void loadFullScreen() { fullScreens.back()->loaded = true; }
    void rewardedLoads() {
        // Set before the event is raised, so a handler that asks isLoaded() already sees true.
        rewarded.loaded = true;
        rewarded.onAdLoaded.raise(&rewarded, {});
    }
    void rewardedFails(std::string message) { rewarded.onAdFailedToLoad.raise(&rewarded, {std::move(message)}); }
    void rewardedRewards(std::string type, double amount) {
        rewarded.onAdRewarded.raise(&rewarded, {std::move(type), amount});
    }
    // Leaves the loaded flag alone, since show() has already cleared it.
    void rewardedCloses() { rewarded.onAdClosed.raise(&rewarded, {}); }

    // The pointer stays valid because both members live in the same service, and the mutex inside
    // Rewarded makes the service impossible to copy or move.
    ScriptedAdService() { rewarded.fullScreens = &fullScreens; }

    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<FullScreen>> fullScreens;
    Rewarded rewarded;
};

// Installs a fresh scripted service for the life of the object.
struct ScopedAdService {
    std::shared_ptr<ScriptedAdService> service = std::make_shared<ScriptedAdService>();
    ScopedAdService() { host::ads::setAdService(service); }
    // Leaves no service installed instead of restoring an earlier one, so these scopes must not be
    // nested.
    ~ScopedAdService() { host::ads::setAdService(nullptr); }
    ScriptedAdService* operator->() const { return service.get(); }
};

}  // namespace anatomy::testing
