/*
 * Carries out the menu's button actions by switching scene objects on and off and by passing
 * advert requests to the Admanager instance. The panel index that OnClick stores steers BackMenu
 * and infoButton. A lost scene object or an absent advert controller is logged and passed over, so
 * the rest of the action still runs. Opening the store page finishes later, through update.
 */
#include "anatomy/main_maneger.h"

#include "anatomy/admanager.h"
#include "host/platform/log.h"
#include "host/platform/open_link.h"
#include "host/platform/status_messages.h"

namespace anatomy {

namespace {
void missing(const char* action) {
    host::log::error(std::string(action) + ": a scene object to show or hide is gone");
}
}  // namespace

bool showOnly(const std::vector<host::Ref<host::Object>>& items, int index, const char* action) {
    bool met = false, gone = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A negative index matches no element: with three items, -1 hides all three and the call
        // returns false.
        bool wanted = index >= 0 && i == static_cast<std::size_t>(index);
        // Set even when the wanted element is gone, so the result tells whether the index was in
        // range, not whether something is now visible.
        met = met || wanted;
        if (host::Object* o = items[i].get()) o->setActive(wanted);
        else gone = true;
    }
    if (gone) missing(action);
    return met;
}

void setShown(const host::Ref<host::Object>& item, bool shown, const char* action) {
    if (host::Object* o = item.get()) o->setActive(shown);
    else missing(action);
}

host::Ref<host::Object> elementAt(const std::vector<host::Ref<host::Object>>& items, int index) {
    // The empty reference makes setShown log its action, where indexing would read past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    return items[static_cast<std::size_t>(index)];
}

namespace {
Admanager* adverts(const char* action) {
    if (!Admanager::instance) host::log::error(std::string("MainManeger.") + action + ": there is no advert controller");
    return Admanager::instance;
}
}  // namespace

void MainManeger::start() {
    setShown(backMenuBtn, false, "MainManeger.start");
    setShown(infoButton2, false, "MainManeger.start");
    if (Admanager* a = adverts("start")) a->RequestBanner();
}

void MainManeger::OnClick(int index) {
    // An index out of range hides every panel but leaves j at its former value.
    if (showOnly(panel, index, "MainManeger.OnClick")) j = index;
    if (Admanager* a = adverts("OnClick")) a->ShowInterstitialAd();
    host::log::line("Showwwww");
}

void MainManeger::infoPanelMethod(int index) { showOnly(infoPanel, index, "MainManeger.infoPanelMethod"); }

void MainManeger::BackMenu() {
    setShown(backMenuBtn, false, "MainManeger.BackMenu");
    // `j` is shared by every menu; another scene's menu may have fewer panels.
    setShown(elementAt(panel, j), false, "MainManeger.BackMenu");
}

void MainManeger::infoButton(int) {
    // The argument is ignored; the panel opened last decides, and values of j other than 0 and 1
    // show nothing.
    if (j == 0) {
        setShown(elementAt(infopanel2, 0), true, "MainManeger.infoButton");
    } else if (j == 1) {
        setShown(elementAt(infopanel2, 1), true, "MainManeger.infoButton");
        setShown(backfromheart, true, "MainManeger.infoButton");
    }
}

void MainManeger::removebaner() {
    if (Admanager* a = adverts("removebaner")) {
        a->ShowInterstitialAd();
        a->HideBanner();
    }
}

void MainManeger::RateUs() {
    storePage_ = std::make_shared<host::LinkOpening>(host::openLink(host::storeLink(host::applicationIdentifier())));
    // Run at once so that an outcome already known is handled in this call; a pending one is
    // looked at again by later updates.
    update();
}

void MainManeger::update() {
    if (!storePage_) return;
    host::LinkOpening::Outcome o = storePage_->outcome();
    if (o == host::LinkOpening::Outcome::Pending) return;
    // Dropped before the message is posted, so one opening is reported at most once.
    storePage_.reset();
    if (o == host::LinkOpening::Outcome::Failed)
        world().service<host::StatusMessages>().post("Nothing here opens the store page; rate us at " +
                                                    host::storeLink(host::applicationIdentifier()));
}

void MainManeger::PrivacyPolicy() {}

}  // namespace anatomy
