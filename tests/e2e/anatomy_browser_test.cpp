// The anatomy browser as a person meets it: `neurogarden anatomy` under Xvfb with a data
// folder of its own, clicks replayed through SDL, the texts it shows written at exit.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"

namespace {

struct AnatomyRun {
    std::string dir;
    e2e::RunResult result;
    e2e::Image shot;
    nlohmann::json ui;
};

// Runs the browser for `frames` frames of 0.02 s in a 1280x720 window, where the canvas
// sits at scale 1, so window pixels are canvas units.
AnatomyRun anatomy(const std::string& dir, int frames, const std::string& input, int timeoutSeconds = 180) {
    AnatomyRun r;
    r.dir = dir;
    e2e::writeFile(dir + "/input.txt", input);
    r.result = e2e::runUnderXvfb({NG_APP, "anatomy", "--data-dir", dir + "/data", "--size", "1280x720", "--frames",
                                  std::to_string(frames), "--frame-dt", "0.02", "--input", dir + "/input.txt",
                                  "--screenshot", dir + "/shot.png", "--dump-ui", dir + "/ui.json"},
                                 timeoutSeconds);
    r.shot = e2e::loadPng(dir + "/shot.png");
    try {
        r.ui = nlohmann::json::parse(e2e::readFile(dir + "/ui.json"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no UI texts written: " << e.what() << "\n" << r.result.output;
    }
    return r;
}

std::string click(int frame, int x, int y) {
    return std::to_string(frame) + " mouse-move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame) + " mouse-down left\n" + std::to_string(frame + 1) + " mouse-up left\n";
}

#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

}  // namespace

TEST(AnatomyBrowser, OpeningTheSkeletonAndClickingTheSkullShowsItsEntryWithARedTitle) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("anatomy-skull");
    // Skip on the tutorial's first page; Skeleton on the menu (before the first full-screen
    // advert has loaded, so none covers the panel); Start on its intro card; the Skull button.
    AnatomyRun r = anatomy(dir, 50, click(5, 530, 576) + click(15, 260, 235) + click(25, 640, 486) + click(35, 175, 102));
    ASSERT_EQ(r.result.exitCode, 0) << r.result.output;
    ASSERT_TRUE(r.ui.is_array());

    const nlohmann::json* skull = nullptr;
    for (const auto& item : r.ui) {
        std::string text = item.value("text", "");
        EXPECT_NE(text, "Welcome") << "the tutorial is still shown";
        if (item.value("kind", "") == "text" && text.rfind("\nSkull:\nThe skull is", 0) == 0) skull = &item;
    }
    ASSERT_NE(skull, nullptr) << r.ui.dump(1);
    EXPECT_NE((*skull)["text"].get<std::string>().find("\nFunction:\n"), std::string::npos);

    // The title is drawn in red at the top of the text element.
    ASSERT_TRUE(r.shot.ok()) << r.result.output;
    int x = (*skull)["rect"][0].get<int>(), y = (*skull)["rect"][1].get<int>();
    auto red = [](e2e::Pixel p) { return p.r > 180 && p.g < 80 && p.b < 80; };
    EXPECT_GT(r.shot.count(x, y, x + 200, y + 60, red), 20);
    EXPECT_EQ(r.shot.count(x, y + 60, x + 200, y + 120, red), 0) << "the description is not red";

    auto settings = nlohmann::json::parse(e2e::readFile(dir + "/data/settings.json"), nullptr, false);
    EXPECT_EQ(settings.value("training", 0), 1) << "the finished tutorial is stored";
    std::string log = e2e::readFile(dir + "/data/neurogarden.log");
    EXPECT_NE(log.find("Showwwww\n"), std::string::npos) << log;
    EXPECT_NE(log.find("FullScreen Ad loaded\n"), std::string::npos) << log;
}

TEST(AnatomyBrowser, ExitOnTheMenuEndsTheWindow) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("anatomy-exit");
    std::filesystem::create_directories(dir + "/data");
    e2e::writeFile(dir + "/data/settings.json", R"({"training": 1})");  // no tutorial in the way
    // Far more frames than the timeout allows: only Exit ends the run in time.
    AnatomyRun r = anatomy(dir, 100000, click(5, 1172, 584), 60);
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    for (const auto& item : r.ui) EXPECT_NE(item.value("text", ""), "Welcome");
}
