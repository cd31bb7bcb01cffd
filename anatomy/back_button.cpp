/*
 * Switches the info overlay and the menu's two buttons in opposite directions, so one is shown
 * while the other is hidden.
 */
#include "anatomy/back_button.h"

#include "host/platform/log.h"

namespace anatomy {

namespace {
// When the menu controller is gone, one line is logged and neither button changes; the callers
// have already switched the overlay.
void menuButtons(const host::Ref<MainManeger>& manager, bool shown, const char* action) {
    MainManeger* m = manager.get();
    if (!m) {
        host::log::error(std::string(action) + ": the menu controller is gone");
        return;
    }
    setShown(m->backMenuBtn, shown, action);
    setShown(m->infoButton2, shown, action);
}
}  // namespace

void backButton::backbtn() {
    setShown(info, false, "backButton.backbtn");
    menuButtons(Manager, true, "backButton.backbtn");
}

void backButton::infoPanel() {
    setShown(info, true, "backButton.infoPanel");
    menuButtons(Manager, false, "backButton.infoPanel");
}

void backButton::backFromSkull() {
    setShown(textPanel, false, "backButton.backFromSkull");
    setShown(backFromTaxtpanel, false, "backButton.backFromSkull");
}

}  // namespace anatomy
