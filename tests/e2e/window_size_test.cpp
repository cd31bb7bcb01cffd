// Each window keeps to its own smallest size and its help says which.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

struct Window {
    std::vector<std::string> command;
    int minWidth, minHeight;
};

TEST(WindowSize, EachWindowNamesItsOwnMinimumInItsHelpAndOpensNoSmaller) {
    // The command is the part that differs: the program alone opens the workbench, with "anatomy"
    // the other window.
    for (const Window& w : {Window{{NG_APP}, 1120, 600}, Window{{NG_APP, "anatomy"}, 800, 450}}) {
        const std::string least = std::to_string(w.minWidth) + "x" + std::to_string(w.minHeight);
        std::vector<std::string> help = w.command;
        help.push_back("--help");
        auto h = e2e::runCommand(help, 60);
        EXPECT_EQ(h.exitCode, 0);
        EXPECT_NE(h.output.find("never smaller than " + least), std::string::npos) << h.output;
        // The help needs no display, so it is checked for both windows even where Xvfb is absent.
        if (!e2e::haveXvfb()) continue;
        const std::string dir = e2e::freshDir("window-size");
        std::vector<std::string> run = w.command;
        // 640x360 is below both minimums, so the pictures must come out at 1120x600 and 800x450,
        // not at the size asked for.
        run.insert(run.end(), {"--data-dir", dir + "/data", "--size", "640x360", "--frames", "3", "--frame-dt", "0.02",
                               "--screenshot", dir + "/shot.png"});
        auto r = e2e::runUnderXvfb(run);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        e2e::Image shot = e2e::loadPng(dir + "/shot.png");
        EXPECT_EQ(shot.width, w.minWidth) << least;
        EXPECT_EQ(shot.height, w.minHeight) << least;
    }
}

}  // namespace
