/*
 * Reads the keyboard on each update and sends a press to one target by a fixed precedence: an open
 * card or blocker swallows it, then the focused search field takes it, then the back buttons, then
 * the part list on screen. References are looked up anew each time and skipped when empty.
 */
#include "anatomy/browser_keys.h"

#include <algorithm>

#include "anatomy/part_navigator.h"
#include "anatomy/part_search.h"
#include "host/input/input.h"
#include "host/ui/ui_system.h"

namespace anatomy {

namespace {
constexpr int kResultPage = 5;
}

// The first active navigator decides: if its list is missing or covered the result is null, and
// later systems are not tried.
PartNavigator* BrowserKeys::systemOnScreen() {
    for (auto& r : systems) {
        PartNavigator* n = r.get();
        if (!n || !n->object().activeInHierarchy()) continue;
        // Only when its list can be used: no card lies over it.
        host::ui::ScrollView* list = n->list.get();
        return list && host::ui::reachable(world(), list->object()) ? n : nullptr;
    }
    return nullptr;
}

void BrowserKeys::back() {
    // Stopping at the first click makes one press close one layer; going on could also press a
    // button which that click uncovered.
    for (auto& r : backButtons) {
        host::ui::Button* b = r.get();
        if (b && b->interactable && host::ui::reachable(world(), b->object())) {
            b->click();
            return;
        }
    }
}

void BrowserKeys::update() {
    if (const HouseAdvertsView* ads = adverts.get(); ads && ads->cardShown()) return;
    if (std::any_of(blockers.begin(), blockers.end(), [](const host::Ref<host::Object>& r) {
            const host::Object* o = r.get();
            return o && o->activeInHierarchy();
        }))
        return;
    host::Input& in = host::Input::of(world());
    auto pressed = [&in](std::initializer_list<const char*> keys) {
        return std::any_of(keys.begin(), keys.end(), [&in](const char* k) { return in.getKeyDown(k); });
    };
    PartSearch* s = search.get();
    if (s && s->focused()) {
        if (pressed({"Up"})) s->moveSelection(-1);
        if (pressed({"Down"})) s->moveSelection(1);
        if (pressed({"PageUp"})) s->moveSelection(-kResultPage);
        if (pressed({"PageDown"})) s->moveSelection(kResultPage);
        if (pressed({"Return", "KeypadEnter"})) s->openSelected();
        else if (pressed({"Escape"})) s->clear();
        // Leaves before the back keys are tested, so Backspace typed into the field does not also
        // press a back button.
        return;
    }
    if (pressed({"Escape", "Backspace"})) {
        back();
        return;
    }
    PartNavigator* n = systemOnScreen();
    if (!n) return;
    if (pressed({"Up"})) n->step(-1);
    if (pressed({"Down"})) n->step(1);
    if (pressed({"PageUp"})) n->step(-n->pageSize());
    if (pressed({"PageDown"})) n->step(n->pageSize());
}

}  // namespace anatomy
