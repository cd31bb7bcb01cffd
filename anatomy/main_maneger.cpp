#include "anatomy/main_maneger.h"

#include "anatomy/admanager.h"
#include "host/platform/log.h"
#include "host/platform/open_link.h"

namespace anatomy {

bool showOnly(const std::vector<host::Ref<host::Object>>& items, int index) {
    bool met = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool wanted = index >= 0 && i == static_cast<std::size_t>(index);
        met = met || wanted;
        setShown(items[i], wanted);
    }
    return met;
}

void setShown(const host::Ref<host::Object>& item, bool shown) {
    if (host::Object* o = item.get()) o->setActive(shown);
}

namespace {
Admanager* adverts(const char* action) {
    if (!Admanager::instance) host::log::error(std::string("MainManeger.") + action + ": there is no advert controller");
    return Admanager::instance;
}
}  // namespace

void MainManeger::start() {
    setShown(backMenuBtn, false);
    setShown(infoButton2, false);
    if (Admanager* a = adverts("start")) a->RequestBanner();
}

void MainManeger::OnClick(int index) {
    if (showOnly(panel, index)) j = index;
    if (Admanager* a = adverts("OnClick")) a->ShowInterstitialAd();
    host::log::line("Showwwww");
}

void MainManeger::infoPanelMethod(int index) { showOnly(infoPanel, index); }

void MainManeger::BackMenu() {
    setShown(backMenuBtn, false);
    // `j` is shared by every menu; another scene's menu may have fewer panels.
    if (j >= 0 && static_cast<std::size_t>(j) < panel.size()) setShown(panel[static_cast<std::size_t>(j)], false);
}

void MainManeger::infoButton(int) {
    if (j == 0) {
        if (!infopanel2.empty()) setShown(infopanel2[0], true);
    } else if (j == 1) {
        if (infopanel2.size() > 1) setShown(infopanel2[1], true);
        setShown(backfromheart, true);
    }
}

void MainManeger::removebaner() {
    if (Admanager* a = adverts("removebaner")) {
        a->ShowInterstitialAd();
        a->HideBanner();
    }
}

void MainManeger::RateUs() { host::openLink(host::storeLink(host::applicationIdentifier())); }

void MainManeger::PrivacyPolicy() {}

}  // namespace anatomy
