// The workbench as a person meets it: `neurogarden` started under Xvfb with a data folder of
// its own, input replayed through SDL, screenshots and the state it writes at exit.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Pixel;

constexpr int W = 1280, H = 720;

struct AppRun {
    std::string dir;
    e2e::RunResult result;
    e2e::Image shot;
    nlohmann::json state;
};

// Runs the workbench for `frames` frames of 0.02 s with the replayed `input`.
AppRun workbench(const std::string& name, int frames, const std::string& input = "",
              std::vector<std::string> extra = {}) {
    AppRun r;
    r.dir = e2e::freshDir(name);
    std::vector<std::string> cmd{NG_APP,     "--data-dir",   r.dir + "/data",        "--size",
                                 "1280x720", "--frames",     std::to_string(frames), "--frame-dt",
                                 "0.02",     "--screenshot", r.dir + "/shot.png",    "--dump-state",
                                 r.dir + "/state.json"};
    if (!input.empty()) {
        e2e::writeFile(r.dir + "/input.txt", input);
        cmd.insert(cmd.end(), {"--input", r.dir + "/input.txt"});
    }
    cmd.insert(cmd.end(), extra.begin(), extra.end());
    r.result = e2e::runUnderXvfb(cmd);
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    r.shot = e2e::loadPng(r.dir + "/shot.png");
    EXPECT_EQ(r.shot.width, W) << r.result.output;
    EXPECT_EQ(r.shot.height, H);
    try {
        r.state = nlohmann::json::parse(e2e::readFile(r.dir + "/state.json"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no state written: " << e.what() << "\n" << r.result.output;
    }
    return r;
}

std::string show(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

int neuronsOfType(const nlohmann::json& state, int type) {
    int n = 0;
    if (state.contains("neurons"))
        for (auto& neuron : state["neurons"])
            if (neuron.value("type", -1) == type) ++n;
    return n;
}

// A press and release of the left button at (x, y), starting at `frame`.
std::string click(int frame, int x, int y) {
    return std::to_string(frame) + " mouse-move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " mouse-down left\n" + std::to_string(frame + 3) + " mouse-up left\n";
}

std::string tap(int frame, const std::string& key) {
    return std::to_string(frame) + " key-down " + key + "\n" + std::to_string(frame + 1) + " key-up " + key + "\n";
}

#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

TEST(Workbench, OpensOnTheGradientWithTheFileBarAndTheStatusBar) {
    SKIP_WITHOUT_XVFB();
    AppRun r = workbench("opens", 20);
    if (!r.shot.ok()) return;
    const e2e::Image& img = r.shot;

    // Blue at the top to white at the bottom, down a column where nothing else is drawn.
    Pixel top = img.at(20, 30), bottom = img.at(20, 700);
    EXPECT_GT(top.b, 230) << show(top);
    EXPECT_LT(top.r, 40) << show(top);
    EXPECT_GT(bottom.r, 225) << show(bottom);
    EXPECT_GT(bottom.b, 235) << show(bottom);
    int last = -1;
    for (int y = 60; y < 720; y += 60) {
        Pixel p = img.at(20, y);
        EXPECT_GT(p.r, last) << "red rises toward the bottom, at y " << y;
        EXPECT_NEAR(p.r, p.g, 3) << "the gradient is grey over blue at y " << y;
        last = p.r;
    }

    // The file bar: "New", "Open", "Save" and the text field, at the top right.
    struct Control {
        const char* what;
        int x, width;
    };
    for (Control c : {Control{"New", W - 452, 50}, Control{"Open", W - 401, 50}, Control{"Save", W - 350, 50},
                      Control{"the file name", W - 300, 300}}) {
        Pixel edge = img.at(c.x + 3, 10);
        EXPECT_LT(edge.b, 150) << c.what << " is drawn at x " << c.x << ": " << show(edge);
        auto light = [](Pixel p) { return p.r > 180 && p.g > 180 && p.b > 180; };
        EXPECT_GT(img.count(c.x, 2, c.x + c.width, 18, light), 10) << c.what << " shows its text";
    }
    EXPECT_GT(img.at(W - 456, 10).b, 230) << "nothing left of New";
    EXPECT_GT(img.at(W - 10, 30).b, 200) << "nothing below the bar";

    // The target cursor's box, 30 x 30 x 10 around the origin, is a wireframe in its own light
    // colour: the edges of its faces (the front face's top edge at y 261, bottom at y 458),
    // nothing dark, and no diagonal across a face (the lower half of the room is bare).
    auto lighter = [&](int y) {
        int ref = img.at(20, y).r;
        return img.count(560, y - 2, 720, y + 3, [&](Pixel p) { return p.r > ref + 40 && p.b > 230; });
    };
    EXPECT_GE(lighter(261), 120) << "the box's top edge";
    EXPECT_GE(lighter(458), 120) << "the box's bottom edge";
    EXPECT_EQ(img.count(530, 250, 750, 470, [](Pixel p) { return p.r < 60 && p.g < 60; }), 0) << "dark lines in the room";
    for (int x : {590, 689}) {
        int ref = img.at(20, 409).r;
        EXPECT_EQ(img.count(x - 2, 407, x + 3, 412, [&](Pixel p) { return std::abs(p.r - ref) > 12; }), 0)
            << "a diagonal across the box's side at x " << x;
    }

    // The status bar in the bottom band, between x 210 and W - 180.
    EXPECT_LT(img.at(260, H - 4).r, 120) << "the status bar: " << show(img.at(260, H - 4));
    EXPECT_GT(img.at(205, H - 4).r, 220) << "left of the status bar: " << show(img.at(205, H - 4));
    EXPECT_GT(img.at(W - 175, H - 4).r, 220) << "right of the status bar";
}

TEST(Workbench, ReturnPlacesALayerOfNeuronsInTheirTypeColours) {
    SKIP_WITHOUT_XVFB();
    // The first start opens the chain example: six summators and no associative neuron.
    AppRun before = workbench("layer-before", 30);
    AppRun after = workbench("layer-after", 30, tap(5, "Return"));
    if (!before.shot.ok() || !after.shot.ok()) return;
    EXPECT_EQ(neuronsOfType(before.state, 2), 0);
    EXPECT_GE(neuronsOfType(after.state, 2), 40) << "the associative grid";
    EXPECT_EQ(neuronsOfType(after.state, 0), neuronsOfType(before.state, 0) + 9) << "the summator grid";

    // Cyan associative neurons show in the room around the origin; the gradient and the
    // summators have red equal to green, so cyan stands out by green over red.
    auto cyan = [](Pixel p) { return p.g - p.r > 150 && p.b > 200; };
    int room[4] = {440, 200, 840, 520};
    EXPECT_EQ(before.shot.count(room[0], room[1], room[2], room[3], cyan), 0);
    EXPECT_GT(after.shot.count(room[0], room[1], room[2], room[3], cyan), 200);
}

TEST(Workbench, ALetterKeyLightsTheSynapsesOfTheChain) {
    SKIP_WITHOUT_XVFB();
    // The chain's fresh synapses have come to rest after 444 physics steps. "A" is bound to
    // its first neuron; its transfer after 0.25 s lights the first synapse, and so on.
    AppRun rest = workbench("letter-rest", 540);
    AppRun lit = workbench("letter-lit", 540, "500 key-down A\n503 key-up A\n");
    if (!rest.shot.ok() || !lit.shot.ok()) return;
    // A resting synapse is pale grey over the blue gradient; a lit one yellow at its source
    // end, fading toward its target. The chain runs along y 360 from x 484 to 796 (its
    // summators are yellow either way).
    auto yellowish = [](Pixel p) { return p.r - p.b > 60; };
    int atRest = rest.shot.count(480, 350, 800, 370, yellowish);
    int lighted = lit.shot.count(480, 350, 800, 370, yellowish);
    EXPECT_GT(lighted, atRest + 80) << "yellowish pixels at rest " << atRest << ", after the key " << lighted;

    // The summators are drawn over the synapses that start at their centres: each shows its
    // own yellow there, not the pale resting line across it.
    for (int x : {484, 546, 609, 671, 733, 796})
        for (int y : {359, 360}) {
            Pixel p = rest.shot.at(x, y);
            EXPECT_TRUE(p.r > 240 && p.g > 240 && p.b < 40) << "the neuron at (" << x << ", " << y << "): " << show(p);
        }
}

TEST(Workbench, TypingANameAndSaveWritesTheNetUnderIt) {
    SKIP_WITHOUT_XVFB();
    // Click at the right end of the file name, erase "chain.xml", type a new name, press Save.
    std::string input = click(3, W - 10, 10);
    for (int i = 0; i < 9; ++i) input += tap(10 + 2 * i, "Backspace");
    input += "32 text e2e.xml\n";
    input += click(36, W - 325, 10);
    AppRun r = workbench("save", 50, input);
    EXPECT_TRUE(e2e::fileExists(r.dir + "/data/Data/e2e.xml")) << r.result.output;
    std::string settings = e2e::readFile(r.dir + "/data/settings.json");
    EXPECT_NE(settings.find("e2e.xml"), std::string::npos) << settings;
    // Backspace went to the text field, not to the scene: the net was not touched.
    EXPECT_EQ(r.state.value("neurons", nlohmann::json::array()).size(), 6u);
}

TEST(Workbench, TheSpikePatternViewPushesTheStatusBarAside) {
    SKIP_WITHOUT_XVFB();
    // "Global Area" in the area panel, then "<" to show the spike-pattern view.
    AppRun r = workbench("spike-view", 24, click(3, W - 90, 61) + click(10, W - 165, H - 15));
    if (!r.shot.ok()) return;
    auto dark = [](Pixel p) { return p.r < 120; };
    EXPECT_GT(r.shot.count(10, H - 195, W - 180, H - 10, dark), 50000) << "the view's box";
    EXPECT_EQ(r.shot.count(220, H - 3, W - 190, H, dark), 0) << "no status bar under the view's lower edge";
}

// The chain's first neuron is drawn at (484, 360), its disc about 6 pixels in radius; the
// second at (546, 360). The neuron panel's parameter list, dark, shows while one is selected.
bool neuronPanelShown(const e2e::Image& img) {
    return img.count(20, 400, 170, 600, [](Pixel p) { return p.r < 60 && p.b < 70; }) > 20000;
}

TEST(Workbench, AClickOnANeuronsDiscOffItsCentreSelectsIt) {
    SKIP_WITHOUT_XVFB();
    struct Case {
        const char* what;
        int x, y;
        bool selects;
    } cases[] = {{"4 pixels right of the centre", 488, 361, true}, {"beside the disc", 494, 360, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun r = workbench(std::string("disc-") + (c.selects ? "on" : "off"), 12, click(3, c.x, c.y));
        if (!r.shot.ok()) return;
        EXPECT_EQ(neuronPanelShown(r.shot), c.selects);
        EXPECT_EQ(r.shot.count(5, 5, 185, 25, [](Pixel p) { return p.r > 200 && p.b > 200 && p.g > 200; }) > 30,
                  c.selects)
            << "\"Index neuron: 1\"";
    }
}

TEST(Workbench, TheNeuronPanelsLowestButtonsTakeTheirPressesWhileAnEyeCellIsSelected) {
    SKIP_WITHOUT_XVFB();
    // The first neuron, then an eye cell: its force slider and label show right of the
    // panel's column, from x 190, and the status bar right of them, from x 495.
    const std::string both = click(3, 484, 360) + click(8, 242, 314);
    AppRun shown = workbench("eye-beside-panel", 14, both);
    if (!shown.shot.ok()) return;
    ASSERT_TRUE(neuronPanelShown(shown.shot));
    auto dark = [](Pixel p) { return p.r < 110; };
    EXPECT_GT(shown.shot.count(190, H - 15, 390, H, dark), 2000) << "the slider";
    EXPECT_EQ(shown.shot.count(186, H - 15, 189, H, dark), 0) << "between the column and the slider";
    EXPECT_GT(shown.shot.at(492, H - 4).r, 200) << "left of the status bar";
    EXPECT_LT(shown.shot.at(500, H - 4).r, 120) << "the status bar";
    // "Delete neuron" under the slider's old place takes its press.
    AppRun deleted = workbench("delete-beside-eye", 20, both + click(14, 55, H - 15));
    EXPECT_EQ(deleted.state.value("neurons", nlohmann::json::array()).size(), 5u) << "the neuron was deleted";
}

TEST(Workbench, APressOnTheScriptListsEmptyPartPicksTheNeuronBehindIt) {
    SKIP_WITHOUT_XVFB();
    AppRun r = workbench("through-the-list", 16, click(3, 540, 20) + click(8, 546, 360));
    if (!r.shot.ok()) return;
    EXPECT_GT(r.shot.count(505, 300, 695, 500, [](Pixel p) { return p.r < 60; }), 10000) << "the list is open";
    EXPECT_TRUE(neuronPanelShown(r.shot));
}

TEST(Workbench, IsNeverNarrowerThanItsControlsNeed) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("narrow");
    auto r = e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "--size", "900x500", "--frames", "3",
                                "--frame-dt", "0.02", "--screenshot", dir + "/shot.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    e2e::Image shot = e2e::loadPng(dir + "/shot.png");
    EXPECT_EQ(shot.width, 1120);
    EXPECT_EQ(shot.height, 600);
}

TEST(Workbench, ItsOptionsBeforeASubcommandAreRefusedNotDropped) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("options-order");
    auto r = e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "anatomy", "--frames", "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("--data-dir: is an option of the workbench window"), std::string::npos) << r.output;
}

TEST(Workbench, ABadInputLineStopsTheRunWithItsLineNumber) {
    SKIP_WITHOUT_XVFB();
    std::string dir = e2e::freshDir("bad-input");
    e2e::writeFile(dir + "/input.txt", "0 mouse-move 10 10\n3 fly away\n");
    auto r = e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "--frames", "5", "--input", dir + "/input.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("line 2: unknown event \"fly\""), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The rows of the picture between y0 and y1 that hold a pixel `match`es within x0 .. x1,
// gathered into bands of rows that follow one another.
template <class F>
std::vector<std::pair<int, int>> bands(const e2e::Image& img, int x0, int y0, int x1, int y1, F&& match) {
    std::vector<std::pair<int, int>> out;
    for (int y = y0; y < y1; ++y) {
        if (img.count(x0, y, x1, y + 1, match) == 0) continue;
        if (!out.empty() && out.back().second == y - 1) out.back().second = y;
        else out.push_back({y, y});
    }
    return out;
}

}  // namespace

TEST(Workbench, HoldingAOnTheChainShowsItsWaveInTheActivityRaster) {
    SKIP_WITHOUT_XVFB();
    AppRun r = workbench("activity", 200, tap(2, "F5") + "10 key-down A\n190 key-up A\n");
    if (!r.shot.ok()) return;
    // The window's first place: 560 x 480 at (570, 44); its raster spans the top of the plots.
    auto dark = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; };
    EXPECT_GT(r.shot.count(620, 100, 1120, 230, dark), 40000) << "the raster's background";
    // The summators' firings are yellow marks, a row of them for each of the six.
    auto yellow = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    const auto rows = bands(r.shot, 620, 95, 1120, 240, yellow);
    ASSERT_EQ(rows.size(), 6u) << "rows of marks in the raster";
    for (const auto& [top, bottom] : rows) EXPECT_GE(bottom - top, 15) << "a row from y " << top;
    EXPECT_GT(r.state.value("firings", 0), 20) << "firing starts while A was held";
}

TEST(Workbench, F5AndF6TypedIntoTheFileNameDoNothing) {
    SKIP_WITHOUT_XVFB();
    AppRun r = workbench("activity-keys", 30, click(3, W - 10, 10) + tap(10, "F5") + tap(14, "F6"));
    if (!r.shot.ok()) return;
    auto dark = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; };
    EXPECT_LT(r.shot.count(620, 100, 1120, 230, dark), 100) << "no activity window";
    EXPECT_FALSE(e2e::fileExists(r.dir + "/data/Data/recordings")) << "no recording";
}
