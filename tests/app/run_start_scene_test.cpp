// The start scene with the real workspace: a first start opens the first example net, whose
// letter keys drive it; every example net reads back to the same document.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/scenes/start_scene.h"
#include "app/scenes/workspace_scene.h"
#include "host/input/input.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "netfiles/examples.h"
#include "netfiles/net_document.h"
#include "netfiles/start_scene_script.h"
#include "sim/neiron_script.h"

namespace {

class StartScene : public testing::Test {
protected:
    std::filesystem::path dir;
    host::World w;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ng-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        host::setDataFolder(dir.string());
        host::setSettings(std::make_unique<host::Settings>());
        app::registerStartScene(w);
        app::registerWorkspaceScene(w);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        host::setDataFolder("");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
    netfiles::StartSceneScript& start() { return *w.findComponent<netfiles::StartSceneScript>(); }
};

TEST_F(StartScene, AFirstStartOpensTheChainAndItsLetterStartsIt) {
    w.loadScene(0);
    frames(3);
    ASSERT_TRUE(start().lastLoad.ok()) << start().lastLoad.error;
    EXPECT_EQ(start().PathFile, app::kFirstNetFile);
    EXPECT_EQ(host::settings().getString("Path"), app::kFirstNetFile);
    for (const char* name : {"Target", "Gradient Cam", "Gradient Plane", "Main Camera"})
        EXPECT_NE(w.find(name), nullptr) << name;
    ASSERT_NE(w.find("Neiron6"), nullptr);

    // Letter A is bound to the chain's first neuron; the last fires well after it.
    host::Input::of(w).keyDown("A");
    frames(1);
    host::Input::of(w).keyUp("A");
    auto* first = w.find("Neiron1")->getComponent<sim::NeironScript>();
    auto* last = w.find("Neiron6")->getComponent<sim::NeironScript>();
    EXPECT_TRUE(first->ActionN());
    EXPECT_FALSE(last->ActionN());
    bool lastFired = false;
    for (int i = 0; i < 100 && !lastFired; ++i) {
        frames(1);
        lastFired = last->ActionN();
    }
    EXPECT_TRUE(lastFired);
}

TEST_F(StartScene, EveryExampleReadsBackToTheSameDocument) {
    ASSERT_EQ(netfiles::exampleNets().size(), 2u);
    for (const netfiles::ExampleNet& e : netfiles::exampleNets()) {
        SCOPED_TRACE(std::string(e.name));
        host::World world;
        app::buildWorkspaceScene(world);
        netfiles::NetFileFields f;
        netfiles::LoadResult r = netfiles::loadNetText(world, f, e.text.data(), e.text.size());
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_GT(r.bindings, 0);
        pugi::xml_document doc;
        ASSERT_TRUE(netfiles::buildNetDocument(world, f, doc).ok);
        EXPECT_EQ(netfiles::writeDocument(doc), e.text);
    }
}

}  // namespace
