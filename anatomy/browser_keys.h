#pragma once
// The anatomy browser's keys. While the search field has the focus: Up and Down (and Page Up,
// Page Down) move through the results, Return opens one, Escape clears the search. Otherwise
// Escape or Backspace presses the frontmost back button that a click could reach (a card's
// Close, the entry's Close, the intro's Back, Menu), and Up, Down, Page Up and Page Down move
// through the parts of the system on screen. Nothing while a blocker (the tutorial, an
// advert card) shows.
#include <vector>

#include "anatomy/house_adverts_view.h"
#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy {

class PartNavigator;
class PartSearch;

class BrowserKeys final : public host::Behaviour<BrowserKeys> {
public:
    host::Ref<PartSearch> search;
    std::vector<host::Ref<PartNavigator>> systems;
    std::vector<host::Ref<host::ui::Button>> backButtons;  // in the order they are tried
    std::vector<host::Ref<host::Object>> blockers;
    host::Ref<HouseAdvertsView> adverts;     // nor while its card shows

    void update();

    template <class V>
    void refs(V& v) {
        v(search);
        v(systems);
        v(backButtons);
        v(blockers);
        v(adverts);
    }

private:
    void back();
    PartNavigator* systemOnScreen();
};

}  // namespace anatomy
