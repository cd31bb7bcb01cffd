#pragma once
// Draws the built-in house adverts (host/platform/adverts.h) with the retained UI, on a
// canvas of its own above every other: the banner as a strip at the bottom, the full-screen
// advert as a card with a close button, the rewarded video as a card that counts down and
// grants its reward when watched to the end. It also passes frame time to the service.
// With another service installed it shows nothing.
#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy {

class HouseAdvertsView final : public host::Behaviour<HouseAdvertsView> {
public:
    static constexpr int kSortOrder = 1000;

    // Builds its canvas under its own object.
    void awake() override;
    // Advances the house service by this frame's time and shows what it shows.
    void update();

    // The cards' close buttons.
    void closeFullScreen();
    void closeRewarded();
    // Whether the full-screen or the rewarded card covers the window now.
    bool cardShown() const;

    host::Ref<host::Object> canvas, banner, fullScreen, rewarded;
    host::Ref<host::ui::Text> bannerText, rewardedStatus;
    host::Ref<host::ui::Panel> rewardedBar;

    template <class V>
    void refs(V& v) {
        v(canvas);
        v(banner);
        v(fullScreen);
        v(rewarded);
        v(bannerText);
        v(rewardedStatus);
        v(rewardedBar);
    }
    static constexpr auto messages = host::messages(host::on("closeFullScreen", &HouseAdvertsView::closeFullScreen),
                                                    host::on("closeRewarded", &HouseAdvertsView::closeRewarded));
};

}  // namespace anatomy
