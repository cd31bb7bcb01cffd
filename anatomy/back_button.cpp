#include "anatomy/back_button.h"

#include "host/platform/log.h"

namespace anatomy {

namespace {
void menuButtons(const host::Ref<MainManeger>& manager, bool shown, const char* action) {
    MainManeger* m = manager.get();
    if (!m) {
        host::log::error(std::string("backButton.") + action + ": the menu controller is gone");
        return;
    }
    setShown(m->backMenuBtn, shown);
    setShown(m->infoButton2, shown);
}
}  // namespace

void backButton::backbtn() {
    setShown(info, false);
    menuButtons(Manager, true, "backbtn");
}

void backButton::infoPanel() {
    setShown(info, true);
    menuButtons(Manager, false, "infoPanel");
}

void backButton::backFromSkull() {
    setShown(textPanel, false);
    setShown(backFromTaxtpanel, false);
}

}  // namespace anatomy
