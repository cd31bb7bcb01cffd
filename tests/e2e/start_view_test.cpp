// The example nets at their start view look as they did when the reference pictures in
// tests/data/start_views were made. The pictures are the 3D scene alone (--screenshot-scene),
// so panels that come and go do not count; they were made with
//
//     neurogarden --data-dir D --size 1280x720 --frames N --frame-dt 0.02 --screenshot-scene NET-N.png
//
// on a data folder holding the examples and a settings.json naming NET. N = 40 shows the
// synapses' first wide pulse, N = 200 their thin lines at rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/e2e_support.h"

namespace {

#define SKIP_WITHOUT_XVFB() \
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed"

// A channel that moves by more than this counts the pixel as changed: rounding in the
// rasteriser stays well under it, a line moved or recoloured does not.
constexpr int kChannelTolerance = 24;
constexpr double kMostChangedShare = 0.01;

// The share of pixels of `a` that differ from `b` (1 when their sizes differ).
double changedShare(const e2e::Image& a, const e2e::Image& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            e2e::Pixel p = a.at(x, y), q = b.at(x, y);
            changed += std::abs(p.r - q.r) > kChannelTolerance || std::abs(p.g - q.g) > kChannelTolerance ||
                       std::abs(p.b - q.b) > kChannelTolerance;
        }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

// The scene of `net` after `frames` frames of 0.02 s in a 1280x720 window.
e2e::Image startView(const std::string& net, int frames) {
    namespace fs = std::filesystem;
    std::string dir = e2e::freshDir("start-view-" + net);
    fs::create_directories(dir + "/data/Data");
    for (const auto& f : fs::directory_iterator(NG_EXAMPLES)) fs::copy_file(f.path(), dir + "/data/Data/" + f.path().filename().string());
    e2e::writeFile(dir + "/data/settings.json", "{\"Path\": \"" + net + "\"}\n");
    std::string shot = dir + "/scene.png";
    auto r = e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "--size", "1280x720", "--frames",
                                std::to_string(frames), "--frame-dt", "0.02", "--screenshot-scene", shot});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return e2e::loadPng(shot);
}

TEST(StartView, TheExampleNetsLookAsTheirReferencePictures) {
    SKIP_WITHOUT_XVFB();
    for (const char* net : {"chain", "layer"})
        for (int frames : {40, 200}) {
            std::string name = std::string(net) + "-" + std::to_string(frames);
            e2e::Image ref = e2e::loadPng(std::string(std::getenv("NG_TEST_DATA")) + "/start_views/" + name + ".png");
            ASSERT_TRUE(ref.ok()) << "no reference picture " << name;
            e2e::Image now = startView(std::string(net) + ".xml", frames);
            ASSERT_TRUE(now.ok()) << "no picture of " << name;
            EXPECT_LT(changedShare(now, ref), kMostChangedShare) << name;
        }
}

TEST(StartView, APictureWithAnotherNetCountsAsChanged) {
    // The comparison itself: the two nets differ by far more than the share allowed.
    std::string data = std::string(std::getenv("NG_TEST_DATA")) + "/start_views/";
    e2e::Image chain = e2e::loadPng(data + "chain-200.png"), layer = e2e::loadPng(data + "layer-200.png");
    ASSERT_TRUE(chain.ok() && layer.ok());
    EXPECT_GT(changedShare(chain, layer), 3 * kMostChangedShare);
    EXPECT_EQ(changedShare(chain, chain), 0);
}

}  // namespace
