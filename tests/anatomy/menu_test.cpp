/*
 * Tests the menu's panel switching, its back buttons and the opening of links. The menu tests run
 * on a small scene of bare objects and a scripted advert service, and read the outcome from each
 * object's active flag, the captured log and the adverts requested. The index of the last opened
 * system, MainManeger::j, is static: OnClick sets it, and BackMenu and infoButton read it. The
 * link tests at the end need no scene; they put a script of their own in place of xdg-open and
 * check what it receives and how its ending is reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "anatomy/admanager.h"
#include "anatomy/back_button.h"
#include "anatomy/main_maneger.h"
#include "host/platform/log.h"
#include "host/platform/open_link.h"
#include "scripted_ad_service.h"

using namespace anatomy;
using anatomy::testing::ScopedAdService;
using host::Object;
using host::Ref;

namespace {

// The world owns the objects; the raw pointers here are filled in by the scene's builder and are
// good only while the object lives. The advert service is declared before the world, so it is
// there when the scene starts and outlives it.
struct MenuTest : ::testing::Test {
    ScopedAdService ads;
    host::World w;
    MainManeger* menu = nullptr;
    backButton* back = nullptr;
    std::vector<Object*> panels, infos, second;
    Object *backMenu = nullptr, *infoBtn = nullptr, *fromHeart = nullptr, *overlay = nullptr, *textPanel = nullptr,
           *textBack = nullptr;

    void SetUp() override {
        // The index is static and would otherwise carry over from the test before.
        MainManeger::j = 0;
        host::log::clearCapture();
        w.registerScene(0, [this](host::World& w) {
            w.createObject("Admanager").addComponent<Admanager>();
            auto make = [&](const char* name, bool active = true) {
                Object& o = w.createObject(name);
                o.setActive(active);
                return &o;
            };
            // Panels start hidden, while the buttons, overlay and text panel below start visible,
            // so a test sees a change when the code hides or shows them.
            for (const char* n : {"Panel0", "Panel1", "Panel2"}) panels.push_back(make(n, false));
            for (const char* n : {"Info0", "Info1"}) infos.push_back(make(n, false));
            for (const char* n : {"Second0", "Second1"}) second.push_back(make(n, false));
            backMenu = make("BackMenu");
            infoBtn = make("InfoButton");
            fromHeart = make("BackFromHeart", false);
            overlay = make("Overlay");
            textPanel = make("TextPanel");
            textBack = make("TextBack");
            Object& m = w.createObject("Menu");
            menu = &m.addComponent<MainManeger>();
            for (auto* p : panels) menu->panel.push_back(*p);
            for (auto* p : infos) menu->infoPanel.push_back(*p);
            for (auto* p : second) menu->infopanel2.push_back(*p);
            menu->backMenuBtn = *backMenu;
            menu->infoButton2 = *infoBtn;
            menu->backfromheart = *fromHeart;
            back = &w.createObject("Back").addComponent<backButton>();
            back->info = *overlay;
            back->Manager = *menu;
            back->textPanel = *textPanel;
            back->backFromTaxtpanel = *textBack;
        });
        w.loadScene(0);
        // One step lets the components start; the state that the first test checks comes from
        // this.
        w.advance(0.02);
    }
    // Reads each object's own flag in list order, so a whole group compares against one literal
    // such as {false, true, false}.
    static std::vector<bool> shown(const std::vector<Object*>& v) {
        std::vector<bool> out;
        for (auto* o : v) out.push_back(o->activeSelf());
        return out;
    }
};

using B = std::vector<bool>;

}  // namespace

// The fixture creates both buttons active, so finding them hidden proves that the start did it.
TEST_F(MenuTest, StartHidesTheBackAndInfoButtonsAndShowsTheBanner) {
    EXPECT_FALSE(backMenu->activeSelf());
    EXPECT_FALSE(infoBtn->activeSelf());
    ASSERT_EQ(ads->banners.size(), 1u);
    EXPECT_TRUE(ads->banners[0]->shown);
}

TEST_F(MenuTest, OpeningASystemShowsOnlyItsPanelAsksForAFullScreenAdvertAndLogs) {
    host::log::clearCapture();
    menu->OnClick(1);
    EXPECT_EQ(shown(panels), (B{false, true, false}));
    EXPECT_EQ(MainManeger::j, 1);
    // The first advert is still loading: nothing shows and a new one is requested, before
    // the menu's own line.
    EXPECT_EQ(host::log::captured(), (std::vector<std::string>{"FullScreen Ad loaded", "Showwwww"}));
    // One request from the start and one from the click.
    EXPECT_EQ(ads->fullScreens.size(), 2u);

    ads->loadFullScreen();
    menu->OnClick(2);
    // The click showed the newest advert, index 1, now that it has loaded.
    EXPECT_EQ(ads->fullScreens[1]->shows, 1);
    EXPECT_EQ(MainManeger::j, 2);
}

TEST_F(MenuTest, OpeningASystemWithNoPanelHidesAllAndKeepsTheLastOne) {
    menu->OnClick(2);
    host::log::clearCapture();
    // Both values lie outside the three panels, one on each side. The index must stay at 2, since
    // BackMenu uses it later.
    for (int index : {3, -1}) {
        menu->OnClick(index);
        EXPECT_EQ(shown(panels), (B{false, false, false}));
        EXPECT_EQ(MainManeger::j, 2);
    }
    EXPECT_TRUE(host::log::capturedContains("Showwwww"));
    EXPECT_TRUE(host::log::capturedContains("FullScreen Ad loaded"));
}

TEST_F(MenuTest, InfoPanelsShowOneAtATimeAndAnIndexOutsideHidesThemAll) {
    menu->infoPanelMethod(1);
    EXPECT_EQ(shown(infos), (B{false, true}));
    menu->infoPanelMethod(0);
    EXPECT_EQ(shown(infos), (B{true, false}));
    menu->infoPanelMethod(-1);
    EXPECT_EQ(shown(infos), (B{false, false}));
}

TEST_F(MenuTest, BackToTheMenuHidesTheLastPanelOrPanelZeroBeforeAnyWasOpened) {
    // Every panel is turned on by hand to reveal which one BackMenu hides: only the one at the
    // shared index, still 0 here.
    for (auto* p : panels) p->setActive(true);
    backMenu->setActive(true);
    menu->BackMenu();
    EXPECT_EQ(shown(panels), (B{false, true, true}));
    EXPECT_FALSE(backMenu->activeSelf());
    menu->OnClick(2);
    menu->BackMenu();
    EXPECT_EQ(shown(panels), (B{false, false, false}));
}

TEST_F(MenuTest, TheInfoButtonShowsSecondLevelPanelsForTheFirstTwoSystemsOnly) {
    struct Case {
        int system;
        B second;
        bool fromHeart;
    };
    for (const Case& c : {Case{0, {true, false}, false}, Case{1, {false, true}, true}, Case{2, {false, false}, false},
                          Case{-1, {false, false}, false}}) {
        SCOPED_TRACE(c.system);
        // Each case starts with everything hidden, so a panel left on by the case before cannot be
        // mistaken for this one's.
        for (auto* o : second) o->setActive(false);
        fromHeart->setActive(false);
        MainManeger::j = c.system;
        menu->infoButton(7);  // the argument is not used
        EXPECT_EQ(shown(second), c.second);
        EXPECT_EQ(fromHeart->activeSelf(), c.fromHeart);
    }
}

TEST_F(MenuTest, RemovingTheBannerShowsAFullScreenAdvertThenHidesTheBanner) {
    // The advert must have loaded first: a click while it is still loading shows nothing and only
    // requests another.
    ads->loadFullScreen();
    menu->removebaner();
    EXPECT_EQ(ads->fullScreens[0]->shows, 1);
    EXPECT_FALSE(ads->banners[0]->shown);
}

TEST_F(MenuTest, WithoutAnAdvertControllerTheMenuStillWorksAndLogs) {
    // The panels must switch and the menu's own line must appear even though the advert step has
    // nothing to call.
    w.destroy(w.find("Admanager"));
    menu->OnClick(0);
    EXPECT_EQ(shown(panels), (B{true, false, false}));
    EXPECT_TRUE(host::log::capturedContains("MainManeger.OnClick: there is no advert controller"));
    EXPECT_TRUE(host::log::capturedContains("Showwwww"));
}

TEST_F(MenuTest, AnObjectThatIsGoneIsPassedOverWithOneErrorLine) {
    // From here on panels[0] may point at a dead object, so the test reads only panels[1].
    w.destroy(*panels[0]);
    host::log::clearCapture();
    menu->OnClick(1);
    EXPECT_EQ(MainManeger::j, 1);
    EXPECT_TRUE(panels[1]->activeSelf());
    EXPECT_TRUE(host::log::capturedContains("Showwwww"));  // the rest of the action still runs
    // Matches the part of the message after the method's name, so the same count serves OnClick,
    // infoButton and BackMenu.
    auto errors = [] {
        int n = 0;
        for (const auto& l : host::log::captured())
            n += l.find("a scene object to show or hide is gone") != std::string::npos;
        return n;
    };
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(host::log::capturedContains("MainManeger.OnClick: a scene object to show or hide is gone"));

    // An entry that was never wired, or a shared index past this menu's panels, is as gone.
    host::log::clearCapture();
    // The list shrinks to one entry while the index is 1, so infoButton finds no panel to show. It
    // must still show the heart's back button and log a single line.
    menu->infopanel2.resize(1);
    MainManeger::j = 1;
    menu->infoButton(0);
    EXPECT_TRUE(fromHeart->activeSelf());
    EXPECT_EQ(errors(), 1);
    host::log::clearCapture();
    // Index 5 is past the three panels; the back button must be hidden all the same.
    MainManeger::j = 5;
    menu->BackMenu();
    EXPECT_FALSE(backMenu->activeSelf());
    EXPECT_EQ(errors(), 1);
}

TEST_F(MenuTest, TheLastOpenedSystemIsSharedByEveryMenu) {
    menu->OnClick(2);
    // This menu was never clicked, yet its BackMenu hides panel 2, because the index set through
    // the first menu is shared.
    auto& other = w.createObject("Menu2").addComponent<MainManeger>();
    for (auto* p : panels) other.panel.push_back(*p);
    panels[2]->setActive(true);
    other.BackMenu();
    EXPECT_FALSE(panels[2]->activeSelf());
    // A menu with fewer panels than the shared index hides none.
    auto& small = w.createObject("Menu3").addComponent<MainManeger>();
    // One panel against a shared index of 2: nothing is in range, so panel 0 stays on.
    small.panel.push_back(*panels[0]);
    panels[0]->setActive(true);
    small.BackMenu();
    EXPECT_TRUE(panels[0]->activeSelf());
}

TEST_F(MenuTest, BackButtonsSwapTheOverlayWithTheMenuButtonsAndCloseTheTextPanel) {
    back->backbtn();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(backMenu->activeSelf());
    EXPECT_TRUE(infoBtn->activeSelf());
    // The exact reverse of backbtn: the overlay and the two menu buttons are never visible
    // together.
    back->infoPanel();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(backMenu->activeSelf());
    EXPECT_FALSE(infoBtn->activeSelf());
    back->backFromSkull();
    EXPECT_FALSE(textPanel->activeSelf());
    EXPECT_FALSE(textBack->activeSelf());
}

TEST_F(MenuTest, RateUsOpensTheStoreDetailsPageForTheApplicationIdentifier) {
    std::vector<std::string> opened;
    host::setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    menu->RateUs();
    // Adds nothing to the list: the expectation below holds just the store link.
    menu->PrivacyPolicy();
    host::setLinkOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=org.neurogarden.app"});
    // The identifier is percent-encoded; a bare & would start another parameter in the link.
    EXPECT_EQ(host::storeLink("a b&c"), "market://details?id=a%20b%26c");
}

namespace {

// A folder that stands first in PATH while a link is opened (or alone, so no other xdg-open
// is found), with an xdg-open of the given script body in it (none for an empty body).
struct FakeOpener {
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ng-open-link-" + std::to_string(::getpid()));
    explicit FakeOpener(const std::string& body) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The folder is still there, just empty. With it alone in PATH, the search for xdg-open
        // finds nothing.
        if (body.empty()) return;
        std::ofstream(dir / "xdg-open") << "#!/bin/sh\n" << body;
        // Without the execute permission the script could not be started.
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    }
    ~FakeOpener() { std::filesystem::remove_all(dir); }
    // Opens the link and waits for the outcome.
    host::LinkOpening::Outcome open(const std::string& url, bool alone) {
        // Copied before PATH is changed, as the pointer from getenv may not survive setenv.
        std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (alone ? dir.string() : dir.string() + ":" + oldPath).c_str(), 1);
        // PATH is changed only around this call, so the opener has to be looked up before it
        // returns. When the folder stands alone, the script can use only what the shell has built
        // in.
        host::LinkOpening opening = host::openLink(url);
        ::setenv("PATH", oldPath.c_str(), 1);
        // Waits at most 500 * 10 ms = 5 s, then returns Pending, so a stuck opener fails the test
        // instead of hanging it.
        for (int i = 0; i < 500 && opening.outcome() == host::LinkOpening::Outcome::Pending; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return opening.outcome();
    }
};

}  // namespace

TEST(OpenLink, StartsTheOpenerWithTheUrlAsOneArgumentAndNoShell) {
    namespace fs = std::filesystem;
    fs::path out = fs::temp_directory_path() / ("ng-open-link-argv-" + std::to_string(::getpid()));
    // Prints each argument on its own line, so a URL split in two would show as two lines. Writing
    // to a .tmp file and renaming it means that the output file is complete as soon as it exists.
    FakeOpener fake("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() + ".tmp'\nmv '" +
                    out.string() + ".tmp' '" + out.string() + "'\n");
    // A shell would cut this at the semicolon and expand the rest; it has to arrive unchanged.
    const std::string url = "market://details?id=x;touch${IFS}pwned $(id) `id`";
    // The rest of PATH stays available here because the script calls mv.
    EXPECT_EQ(fake.open(url, false), host::LinkOpening::Outcome::Opened);
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, url + "\n");
    fs::remove(out);
}

TEST(OpenLink, FailsWhenTheOpenerEndsBadlyOrCannotStart) {
    struct Case {
        const char* script;
        const char* logged;
    };
    // Covers an ordinary bad exit, no opener at all (the empty body) and an opener killed by a
    // signal, reported as 128 + 9 = 137.
    for (const Case& c : {Case{"exit 3\n", "(xdg-open ended with status 3)"}, Case{"", "(xdg-open cannot be started)"},
                          Case{"kill -9 $$\n", "(xdg-open ended with status 137)"}}) {
        SCOPED_TRACE(c.logged);
        FakeOpener fake(c.script);
        host::log::clearCapture();
        // Only the fake folder is in PATH, or a real xdg-open could be found in the case with no
        // script.
        EXPECT_EQ(fake.open("market://details?id=x", true), host::LinkOpening::Outcome::Failed);
        EXPECT_TRUE(host::log::capturedContains(std::string("link not opened: market://details?id=x ") + c.logged));
    }
}

TEST(OpenLink, RefusesTextThatIsNotAUrlWithAScheme) {
    bool called = false;
    // This opener would accept anything, so a Failed outcome can come only from the check made
    // before it is called.
    host::setLinkOpener([&](const std::string&) { return called = true; });
    host::log::clearCapture();
    // In turn: empty, two that start with a dash and could be read as options, no colon, nothing
    // before the colon, and a line break inside an otherwise good link.
    for (std::string bad : {"", "--help", "-x:y", "no scheme", ":nothing", "market://x\ny"})
        EXPECT_EQ(host::openLink(bad).outcome(), host::LinkOpening::Outcome::Failed) << bad;
    EXPECT_FALSE(called);
    EXPECT_TRUE(host::log::capturedContains("is not a URL with a scheme"));
    host::setLinkOpener(nullptr);
}
