#pragma once
// The search field of the anatomy browser and its drop-down of results: it shows on the
// menu and on every system screen (unless something covers them), lists the parts that
// match what is typed (part_finder.h) with their systems, and opens the chosen one on its
// system's screen as the menu would, past the system's intro card.
#include <memory>
#include <string>
#include <vector>

#include "anatomy/house_adverts_view.h"
#include "anatomy/part_finder.h"
#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy {

class PartNavigator;

class PartSearch final : public host::Behaviour<PartSearch> {
public:
    host::Ref<host::ui::TextField> field;
    host::Ref<host::Object> results;                  // the drop-down, with the list and the note
    host::Ref<host::ui::ScrollView> resultList;       // holds `resultButtons`
    std::vector<host::Ref<host::ui::Button>> resultButtons;  // enough for every entry
    host::Ref<host::ui::Text> noMatch;                // shown when nothing matches
    std::vector<host::Ref<PartNavigator>> systems;    // by system, in menu order
    std::vector<host::Ref<host::ui::Button>> systemButtons;  // the menu's, by system
    std::vector<host::Ref<host::Object>> covers;      // while one shows, the search does not
    host::Ref<HouseAdvertsView> adverts;     // nor while its card shows
    host::Rect menuPlace, screenPlace;                // the field on the menu, on a system screen
    float resultWidth = 420, rowHeight = 40;
    int rowsShown = 8;

    // Shows, places and fills the field and its results for this frame.
    void update();

    bool focused() const;
    // Moves the highlighted result by `delta`, stopping at the ends.
    void moveSelection(int delta);
    // Opens the highlighted result (Return); nothing while there is none.
    void openSelected();
    // Opens result `index` (a result button's click).
    void openResult(int index);
    // Empties the field and gives up the focus (Escape).
    void clear();
    // The results for the field's text, best first.
    const std::vector<PartHit>& hits();

    template <class V>
    void refs(V& v) {
        v(field);
        v(results);
        v(resultList);
        v(resultButtons);
        v(noMatch);
        v(systems);
        v(systemButtons);
        v(covers);
        v(adverts);
    }
    static constexpr auto messages = host::messages(host::on("openResult", &PartSearch::openResult));

private:
    void refresh();
    void open(PartHit hit);
    void highlight(int index);
    std::string query_;
    std::vector<PartHit> hits_;
    int highlighted_ = 0;
};

}  // namespace anatomy
