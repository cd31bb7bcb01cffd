#pragma once
// The back and info buttons of a body system's panel.
#include "anatomy/main_maneger.h"

namespace anatomy {

class backButton final : public host::Behaviour<backButton> {
public:
    host::Ref<host::Object> info;               // the info overlay over the system panel
    host::Ref<MainManeger> Manager;             // whose back and info buttons it shows and hides
    host::Ref<host::Object> textPanel;          // the panel that shows an organ entry
    host::Ref<host::Object> backFromTaxtpanel;  // that panel's back button

    // Hides the overlay and shows the menu's back and info buttons.
    void backbtn();
    // Shows the overlay and hides the menu's back and info buttons.
    void infoPanel();
    // Hides the text panel and its back button.
    void backFromSkull();

    template <class V>
    void refs(V& v) {
        v(info);
        v(Manager);
        v(textPanel);
        v(backFromTaxtpanel);
    }
    static constexpr auto messages =
        host::messages(host::on("backbtn", &backButton::backbtn), host::on("infoPanel", &backButton::infoPanel),
                       host::on("backFromSkull", &backButton::backFromSkull));
};

}  // namespace anatomy
