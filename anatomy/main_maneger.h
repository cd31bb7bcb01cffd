#pragma once
// The anatomy browser's menu controller: opens a body system's panel, shows info panels,
// returns to the menu, asks the advert controller for its banner and full-screen adverts and
// opens the store page. Every operation but start and update is a button action.
#include <memory>
#include <vector>

#include "host/core/world.h"
#include "host/platform/open_link.h"

namespace anatomy {

// Shows element `index` of `items` and hides every other; an index outside hides them all.
// Elements that are gone are passed over, with one error line for the call naming `action`.
// Returns whether `index` was met.
bool showOnly(const std::vector<host::Ref<host::Object>>& items, int index, const char* action);
// Sets an element shown or hidden; when it is gone (or was never set), writes one error line
// naming `action` instead.
void setShown(const host::Ref<host::Object>& item, bool shown, const char* action);
// Element `index` of `items`, or none when the index lies outside.
host::Ref<host::Object> elementAt(const std::vector<host::Ref<host::Object>>& items, int index);

class MainManeger final : public host::Behaviour<MainManeger> {
public:
    std::vector<host::Ref<host::Object>> panel;
    std::vector<host::Ref<host::Object>> infoPanel;
    host::Ref<host::Object> backMenuBtn;
    std::vector<host::Ref<host::Object>> infopanel2;
    host::Ref<host::Object> infoButton2;
    host::Ref<host::Object> backfromheart;
    // The system panel opened last, for every instance, for the life of the process.
    static inline int j = 0;

    // Hides the back and info buttons and asks for the banner.
    void start() override;
    // When nothing could open the store page, says so with the link in the message line.
    void update();

    void OnClick(int index);
    void infoPanelMethod(int index);
    void BackMenu();
    void infoButton(int index);
    void removebaner();
    void RateUs();
    void PrivacyPolicy();

    template <class V>
    void refs(V& v) {
        v(panel);
        v(infoPanel);
        v(backMenuBtn);
        v(infopanel2);
        v(infoButton2);
        v(backfromheart);
    }
    static constexpr auto messages = host::messages(
        host::on("OnClick", &MainManeger::OnClick), host::on("infoPanelMethod", &MainManeger::infoPanelMethod),
        host::on("BackMenu", &MainManeger::BackMenu), host::on("infoButton", &MainManeger::infoButton),
        host::on("removebaner", &MainManeger::removebaner), host::on("RateUs", &MainManeger::RateUs),
        host::on("PrivacyPolicy", &MainManeger::PrivacyPolicy));

private:
    std::shared_ptr<host::LinkOpening> storePage_;  // while its outcome is not known
};

}  // namespace anatomy
