/*
 * Checks the tutorial by simulating whole application runs. Each AppRun installs settings read
 * from a file, builds a scene with an overlay and three pages, and advances one frame, after which
 * the tests read active flags and stored keys. Making a second AppRun on the same file stands for
 * a restart, since the file is what carries over between them. The fixture gives each test its own
 * file and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anatomy/traning_script.h"
#include "host/platform/open_link.h"
#include "host/platform/settings.h"

using anatomy::TraningScript;
using host::Object;

namespace {

// One run of the application: a settings store read from the file, and a scene with the
// tutorial (its overlay and pages hidden, as the scene lays them out).
struct AppRun {
    host::World w;
    TraningScript* tutorial = nullptr;
    Object* overlay = nullptr;
    std::vector<Object*> pages;

    explicit AppRun(const std::string& settingsFile) {
        // Has to come before the scene loads, because the tutorial decides from the stored
        // settings whether to show itself.
        host::setSettings(std::make_unique<host::Settings>(settingsFile));
        // The callback captures this and fills the pointers below, so they are unusable until the
        // scene has loaded, and an AppRun must stay where it was built.
        w.registerScene(0, [this](host::World& w) {
            overlay = &w.createObject("Training");
            overlay->setActive(false);
            for (int i = 0; i < 3; ++i) {
                pages.push_back(&w.createObject("Page" + std::to_string(i), overlay));
                pages.back()->setActive(false);
            }
            tutorial = &w.createObject("Tutorial").addComponent<TraningScript>();
            tutorial->training = *overlay;
            for (auto* p : pages) tutorial->trainingPics.push_back(*p);
        });
        w.loadScene(0);
        w.advance(0.02);
    }
    std::vector<bool> shownPages() const {
        std::vector<bool> out;
        for (auto* p : pages) out.push_back(p->activeSelf());
        return out;
    }
};

struct TutorialTest : ::testing::Test {
    // The process id and the test name keep tests that run in parallel from sharing a settings
    // file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("ng-tutorial-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                           .string();
    void TearDown() override {
        // Replaces the store tied to the file before the file is deleted, and keeps this test's
        // values from the next one.
        host::setSettings(std::make_unique<host::Settings>());
        std::filesystem::remove(file);
    }
};

using B = std::vector<bool>;

}  // namespace

TEST_F(TutorialTest, FirstRunShowsThePagesInOrderUpToTheLast) {
    AppRun run(file);
    EXPECT_TRUE(run.overlay->activeSelf());
    EXPECT_EQ(run.shownPages(), (B{true, false, false}));
    run.tutorial->next();
    EXPECT_EQ(run.shownPages(), (B{false, true, false}));
    run.tutorial->next();
    EXPECT_EQ(run.shownPages(), (B{false, false, true}));
    run.tutorial->next();  // the last page stays
    EXPECT_EQ(run.tutorial->currentImage, 2);
    EXPECT_EQ(run.shownPages(), (B{false, false, true}));
}

TEST_F(TutorialTest, FinishingIsStoredSoLaterRunsSkipTheTutorialUntilDelete) {
    {
        // The block destroys this run's world, but its settings store stays installed until the
        // next AppRun replaces it.
        AppRun run(file);
        run.tutorial->finish();
        EXPECT_FALSE(run.overlay->activeSelf());
        // A second key, unrelated to the tutorial's own, so that the later run can show Delete()
        // clears it as well.
        host::settings().setString("Path", "net.xml");
    }
    {
        AppRun run(file);
        EXPECT_FALSE(run.overlay->activeSelf());
        EXPECT_EQ(run.shownPages(), (B{false, false, false}));
        EXPECT_EQ(host::settings().getInt("training"), 1);
        run.tutorial->Delete();
        EXPECT_FALSE(host::settings().hasKey("training"));
        EXPECT_FALSE(host::settings().hasKey("Path"));
        EXPECT_FALSE(run.overlay->activeSelf());  // Delete itself shows nothing
    }
    // The removal must have reached the file too: a run that reads it afresh starts from the first
    // page again.
    AppRun run(file);
    EXPECT_TRUE(run.overlay->activeSelf());
    EXPECT_EQ(run.shownPages(), (B{true, false, false}));
}

// The key exists but holds 0, so the tutorial has to test the value and not merely whether the key
// is present.
TEST_F(TutorialTest, AStoredZeroMeansNotFinished) {
    { std::ofstream(file) << R"({"training": 0})"; }
    AppRun run(file);
    EXPECT_TRUE(run.overlay->activeSelf());
}

TEST_F(TutorialTest, ExitAsksTheApplicationToQuit) {
    AppRun run(file);
    // The quit request is global. Clearing it first proves that Exit() raised it, and clearing it
    // again below keeps it from later tests.
    host::clearQuitRequest();
    run.tutorial->Exit();
    EXPECT_TRUE(host::quitRequested());
    host::clearQuitRequest();
}
