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

std::string key(int frame, const std::string& name) {
    return std::to_string(frame) + " key-down " + name + "\n" + std::to_string(frame + 1) + " key-up " + name + "\n";
}

// A data folder where the tutorial was finished.
std::string finishedTutorial(const std::string& name) {
    std::string dir = e2e::freshDir(name);
    std::filesystem::create_directories(dir + "/data");
    e2e::writeFile(dir + "/data/settings.json", R"({"training": 1})");
    return dir;
}

const nlohmann::json* findItem(const nlohmann::json& ui, const std::string& kind, const std::string& textStart) {
    for (const auto& item : ui)
        if (item.value("kind", "") == kind && item.value("text", "").rfind(textStart, 0) == 0) return &item;
    return nullptr;
}

#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

}  // namespace

TEST(AnatomyBrowser, OpeningTheSkeletonAndClickingTheSkullShowsItsEntryWithARedTitle) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("anatomy-skull");
    // Skip on the tutorial's first page; Skeleton on the menu (before the first full-screen
    // advert has loaded, so none covers the panel); Start on its intro card; the Skull button.
    AnatomyRun r = anatomy(dir, 50, click(5, 530, 576) + click(15, 260, 235) + click(25, 760, 486) + click(35, 130, 91));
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

TEST(AnatomyBrowser, TypingFemurOnTheMenuFindsItReturnOpensItAndEscapeComesBack) {
    SKIP_WITHOUT_XVFB();
    // Typed on the menu with no field focused, the letters go to the search field.
    AnatomyRun typed = anatomy(finishedTutorial("anatomy-search-typed"), 20, "5 text femur\n");
    ASSERT_EQ(typed.result.exitCode, 0) << typed.result.output;
    const nlohmann::json* field = findItem(typed.ui, "text-field", "femur");
    ASSERT_NE(field, nullptr) << typed.ui.dump(1);
    const nlohmann::json* first = findItem(typed.ui, "button", "Femur");
    ASSERT_NE(first, nullptr) << typed.ui.dump(1);
    EXPECT_EQ(first->value("text", ""), "Femur  Skeleton");
    EXPECT_GT((*first)["rect"][1].get<float>(), (*field)["rect"][1].get<float>()) << "the results lie under the field";

    AnatomyRun opened = anatomy(finishedTutorial("anatomy-search-open"), 20, "5 text femur\n" + key(8, "Return"));
    ASSERT_EQ(opened.result.exitCode, 0) << opened.result.output;
    EXPECT_NE(findItem(opened.ui, "text", "\nFemur:\nThe femur"), nullptr) << opened.ui.dump(1);
    EXPECT_NE(findItem(opened.ui, "button", "Menu"), nullptr);
    EXPECT_EQ(findItem(opened.ui, "button", "Femur  Skeleton"), nullptr) << "the results are put away";
    EXPECT_NE(e2e::readFile(opened.dir + "/data/neurogarden.log").find("Showwwww\n"), std::string::npos);

    AnatomyRun back = anatomy(finishedTutorial("anatomy-search-back"), 30,
                              "5 text femur\n" + key(8, "Return") + key(14, "Escape") + key(20, "Escape"));
    ASSERT_EQ(back.result.exitCode, 0) << back.result.output;
    EXPECT_EQ(findItem(back.ui, "text", "\nFemur:"), nullptr) << back.ui.dump(1);
    EXPECT_EQ(findItem(back.ui, "button", "Menu"), nullptr);
    EXPECT_NE(findItem(back.ui, "text", "Choose a body system"), nullptr) << back.ui.dump(1);
}

TEST(AnatomyBrowser, ExitOnTheMenuEndsTheWindow) {
    SKIP_WITHOUT_XVFB();
    std::string dir = finishedTutorial("anatomy-exit");  // no tutorial in the way
    // Far more frames than the timeout allows: only Exit ends the run in time.
    AnatomyRun r = anatomy(dir, 100000, click(5, 1172, 584), 60);
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    for (const auto& item : r.ui) EXPECT_NE(item.value("text", ""), "Welcome");
}
