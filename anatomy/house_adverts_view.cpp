/*
 * Shows the house advert service's banner, full-screen card and rewarded card. awake() builds all
 * three once, hidden, with their texts from the service's config; update() then advances the
 * service, reads what it is showing and matches visibility, layout and countdown to that. The
 * service holds the state and the objects only mirror it, so the close methods have to tell the
 * service as well as hide the object.
 */
#include "anatomy/house_adverts_view.h"

#include <algorithm>
#include <cmath>

#include "host/platform/adverts.h"
#include "host/ui/ui_system.h"

namespace anatomy {

using namespace host;
using namespace host::ui;

namespace {

constexpr float kW = 1280, kH = 720;
// The track's width, and so the bar's width when full.
constexpr float kBarWidth = 440;

// The reference size of a canvas that fills a window of `screen` pixels at the scale a
// 1280 x 720 canvas takes there (at least 1280 x 720).
Vec2 fitted(Vec2 screen) {
    // A window without a size would make the scale zero or negative and spoil the divisions below.
    if (screen.x <= 0 || screen.y <= 0) return {kW, kH};
    // The smaller ratio keeps one side at its reference length and lengthens the other: 2560 x
    // 1080 gives min(2, 1.5) = 1.5, so about 1707 x 720, and 1000 x 1000 gives 0.78125, so 1280 x
    // 1280.
    const float scale = std::min(screen.x / kW, screen.y / kH);
    return {screen.x / scale, screen.y / scale};
}

// Null when the current service is of another kind, so callers test the result before using it.
std::shared_ptr<ads::HouseAdService> house() { return std::dynamic_pointer_cast<ads::HouseAdService>(ads::adService()); }

template <class T>
T& element(World& w, Object* parent, const char* name, Rect r) {
    Object& o = w.createObject(name, parent);
    T& e = o.addComponent<T>();
    e.rect = r;
    return e;
}

Text& text(World& w, Object* parent, const char* name, Rect r, std::string s, float size, HAlign align) {
    Text& t = element<Text>(w, parent, name, r);
    t.text = std::move(s);
    t.fontSize = size;
    t.align = align;
    return t;
}

// A small neuron picture: three cells joined by lines.
std::vector<Shape> neuronPicture(float w, float h) {
    Color line{0.55f, 0.8f, 1, 1}, cell{1, 0.85f, 0.3f, 1};
    Vec2 a{w * 0.2f, h * 0.7f}, b{w * 0.5f, h * 0.3f}, c{w * 0.8f, h * 0.65f};
    // The lines come before the circles so that the cells are drawn over the line ends.
    return {Shape::line(a.x, a.y, b.x, b.y, line, 4), Shape::line(b.x, b.y, c.x, c.y, line, 4),
            Shape::line(a.x, a.y, c.x, c.y, line, 2), Shape::circle(a.x, a.y, h * 0.12f, cell),
            Shape::circle(b.x, b.y, h * 0.14f, cell), Shape::circle(c.x, c.y, h * 0.12f, cell)};
}

}  // namespace

void HouseAdvertsView::awake() {
    World& w = world();
    auto svc = house();
    // The texts are taken from this copy once; of the config, update() reads only rewardedSeconds
    // again.
    ads::HouseAdConfig cfg = svc ? svc->config() : ads::HouseAdConfig{};

    Object& root = w.createObject("House Adverts", &object());
    root.addComponent<Canvas>().sortOrder = kSortOrder;
    canvas = root;

    // The banner: a strip along the bottom.
    Panel& strip = element<Panel>(w, &root, "House Banner", {0, kH - 56, kW, 56});
    strip.color = {0.08f, 0.1f, 0.16f, 0.96f};
    strip.outline = {0.4f, 0.55f, 0.8f, 1};
    Text& bt = text(w, &strip.object(), "House Banner Text", {0, 0, kW, 56}, "", 20, HAlign::Center);
    bt.valign = VAlign::Middle;
    bt.color = {0.85f, 0.92f, 1, 1};
    bt.text = "<color=#ffd24d>AD</color>  " + cfg.bannerText;
    banner = strip.object();
    bannerText = bt;

    // The full-screen card: a dimmed screen, the card, its close button.
    Panel& dim = element<Panel>(w, &root, "House Full Screen", {0, 0, kW, kH});
    dim.color = {0, 0, 0, 0.7f};
    // update() finds this object by the name "Card" to centre it, and the rewarded card's panel
    // relies on the same name. The position here is the centred one for 1280 x 720: (1280 - 700) /
    // 2 = 290 and (720 - 500) / 2 = 110.
    Panel& card = element<Panel>(w, &dim.object(), "Card", {290, 110, 700, 500});
    card.color = {0.12f, 0.16f, 0.26f, 1};
    card.cornerRadius = 14;
    text(w, &card.object(), "Label", {24, 16, 200, 24}, "<color=#ffd24d>ADVERT</color>", 16, HAlign::Left);
    text(w, &card.object(), "Title", {0, 60, 700, 44}, cfg.fullScreenTitle, 32, HAlign::Center);
    Image& pic = element<Image>(w, &card.object(), "Picture", {200, 120, 300, 200});
    pic.shapes = neuronPicture(300, 200);
    text(w, &card.object(), "Text", {60, 340, 580, 80}, cfg.fullScreenText, 20, HAlign::Center);
    Button& close = element<Button>(w, &card.object(), "Close", {250, 430, 200, 48});
    close.label = "Close";
    // The handler is given by name, so renaming the method means changing this string too.
    close.onClick.push_back(call(object(), "closeFullScreen"));
    // The card is a child of the dimmed panel, so this one switch hides or shows both.
    dim.object().setActive(false);
    fullScreen = dim.object();

    // The rewarded card: a countdown, a bar, and a close button that works at any time.
    Panel& rdim = element<Panel>(w, &root, "House Rewarded", {0, 0, kW, kH});
    rdim.color = {0, 0, 0, 0.75f};
    Panel& rcard = element<Panel>(w, &rdim.object(), "Card", {290, 140, 700, 440});
    rcard.color = {0.1f, 0.2f, 0.18f, 1};
    rcard.cornerRadius = 14;
    text(w, &rcard.object(), "Label", {24, 16, 300, 24}, "<color=#ffd24d>REWARDED VIDEO</color>", 16, HAlign::Left);
    text(w, &rcard.object(), "Title", {0, 56, 700, 44}, cfg.rewardedTitle, 30, HAlign::Center);
    Image& rpic = element<Image>(w, &rcard.object(), "Picture", {230, 110, 240, 150});
    rpic.shapes = neuronPicture(240, 150);
    Text& status = text(w, &rcard.object(), "Status", {0, 280, 700, 30}, "", 20, HAlign::Center);
    Panel& track = element<Panel>(w, &rcard.object(), "Track", {130, 320, kBarWidth, 14});
    track.color = {0.2f, 0.3f, 0.3f, 1};
    track.cornerRadius = 7;
    Panel& bar = element<Panel>(w, &track.object(), "Bar", {0, 0, 0, 14});
    bar.color = {0.35f, 0.85f, 0.55f, 1};
    bar.cornerRadius = 7;
    Button& rclose = element<Button>(w, &rcard.object(), "Close", {250, 366, 200, 48});
    rclose.label = "Close";
    rclose.onClick.push_back(call(object(), "closeRewarded"));
    rdim.object().setActive(false);
    rewarded = rdim.object();
    rewardedStatus = status;
    rewardedBar = bar;

    strip.object().setActive(false);
}

void HouseAdvertsView::update() {
    auto svc = house();
    ads::HouseAdService::Showing s;
    if (svc) {
        // Ticking comes first so that the state read next already includes this update's time.
        svc->tick(world().deltaTime());
        s = svc->showing();
    }
    // Calls setActive() only on a change, not on every update.
    auto set = [](const Ref<Object>& o, bool shown) {
        if (Object* p = o.get())
            if (p->activeSelf() != shown) p->setActive(shown);
    };
    set(banner, s.banner);
    set(fullScreen, s.fullScreen);
    set(rewarded, s.rewarded);
    // The canvas covers the whole window at the scale the 1280 x 720 layouts are drawn at, so
    // the strip runs along the window's own edge and the dimmed screen covers all of it, in a
    // window of any shape.
    const Vec2 ref = fitted(screenSize());
    if (Canvas* c = canvas.get() ? canvas->getComponent<Canvas>() : nullptr) c->referenceSize = ref;
    if (Object* b = banner.get()) {
        float top = s.bannerPosition == ads::AdPosition::Top ? 0 : ref.y - 56;
        if (auto* p = b->getComponent<Panel>()) p->rect = {0, top, ref.x, 56};
        // The text box is widened with the strip, or the centred text would sit off the middle in
        // a wide window.
        if (Text* t = bannerText.get()) t->rect.width = ref.x;
    }
    // Hidden cards are laid out too, so they are already in place when shown.
    for (Object* dim : {fullScreen.get(), rewarded.get()}) {
        if (!dim) continue;
        if (auto* p = dim->getComponent<Panel>()) p->rect = {0, 0, ref.x, ref.y};
        // Only the position changes; the size set in awake() is kept. A 700 x 500 card in a 1280 x
        // 1280 canvas goes to (290, 390).
        if (Object* card = dim->findChild("Card"))
            if (auto* c = card->getComponent<Panel>())
                c->rect = {(ref.x - c->rect.width) * 0.5f, (ref.y - c->rect.height) * 0.5f, c->rect.width, c->rect.height};
    }
    if (s.rewarded && svc) {
        const auto& cfg = svc->config();
        // A duration of zero or less counts as one second, which keeps the division below defined.
        double total = cfg.rewardedSeconds > 0 ? cfg.rewardedSeconds : 1;
        double done = 1 - s.rewardedLeft / total;
        // With 30 seconds in all and 12 left, done is 0.6 and the bar 264 wide. The clamp keeps it
        // inside the track if the time left falls below zero or exceeds the total.
        if (Panel* bar = rewardedBar.get()) bar->rect.width = kBarWidth * static_cast<float>(std::clamp(done, 0.0, 1.0));
        if (Text* t = rewardedStatus.get()) {
            if (s.rewardedLeft > 0) {
                // Rounded up, so 0.2 seconds left still reads 1 and the countdown never shows 0.
                t->text = "Your reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardedLeft))) + " s";
            } else {
                // The reward is only reported to the application, which unlocks nothing with it.
                t->text = "<color=#7dffa8>Watched to the end, thank you</color>";
            }
        }
    }
}

void HouseAdvertsView::closeFullScreen() {
    // Without this the service would go on reporting the card as showing, and the next update()
    // would bring it back.
    if (auto svc = house()) svc->closeFullScreen();
    if (Object* o = fullScreen.get()) o->setActive(false);
}

// Asks the objects, not the service: a card the service has just started counts from the next
// update(), while a closed one stops counting at once.
bool HouseAdvertsView::cardShown() const {
    for (const Ref<Object>& card : {fullScreen, rewarded})
        if (const Object* o = card.get(); o && o->activeInHierarchy()) return true;
    return false;
}

// Does not look at the time left; an early close is passed on to the service like any other.
void HouseAdvertsView::closeRewarded() {
    if (auto svc = house()) svc->closeRewarded();
    if (Object* o = rewarded.get()) o->setActive(false);
}

}  // namespace anatomy
