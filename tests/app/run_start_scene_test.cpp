// The start scene with the real workspace: a first start opens the first example net, whose
// letter keys drive it; every example net reads back to the same document.
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/scenes/start_scene.h"
#include "app/scenes/workspace_scene.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "netfiles/examples.h"
#include "netfiles/net_document.h"
#include "app/start/start_scene_script.h"
#include "sim/area_script.h"
#include "sim/net_registry.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"
#include "sim/target_cam_script.h"

namespace {

// Runs complete nets through the workspace and checks what comes out. The fixture redirects the
// data folder to a temporary one and installs new settings before it registers the scenes; the
// tests then step the world in frames, because scene changes and loading happen while it advances.
// The round-trip tests save a net as text, load that text into another world and save again, so a
// loss shows as a difference in the text or in the objects. The last test records the controls
// drawn and compares their rectangles.
class StartScene : public testing::Test {
protected:
    std::filesystem::path dir;
    host::World w;
    void SetUp() override {
        // The process id separates test processes running at the same time. Tests within one
        // process share this path, so the folder is removed before use as well as after, in case
        // an aborted run left files.
        dir = std::filesystem::temp_directory_path() / ("ng-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        host::setDataFolder(dir.string());
        // A new settings object for each test: the first-start test needs one in which no "Path"
        // has been stored by an earlier test.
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
    // The search result is dereferenced unchecked, so scene 0 must have made its objects before
    // this is called.
    app::StartSceneScript& start() { return *w.findComponent<app::StartSceneScript>(); }
};

TEST_F(StartScene, AFirstStartOpensTheChainAndItsLetterStartsIt) {
    w.loadScene(0);
    // One frame creates the start object and requests the workspace, the next changes the scene,
    // and by the third the net is loaded.
    frames(3);
    ASSERT_TRUE(start().lastLoad.ok()) << start().lastLoad.error;
    EXPECT_EQ(start().PathFile, app::kFirstNetFile);
    EXPECT_EQ(host::settings().getString("Path"), app::kFirstNetFile);
    // These objects belong to the start scene and must survive the change to the workspace.
    for (const char* name : {"Target", "Gradient Cam", "Gradient Plane", "Main Camera"})
        EXPECT_NE(w.find(name), nullptr) << name;
    ASSERT_NE(w.find("Neiron6"), nullptr);

    // Letter A is bound to the chain's first neuron; the last fires well after it.
    host::Input::of(w).keyDown("A");
    // The key is down for a single frame. That has to be enough for the first neuron, while the
    // signal has not yet reached the last one.
    frames(1);
    host::Input::of(w).keyUp("A");
    auto* first = w.find("Neiron1")->getComponent<sim::NeironScript>();
    auto* last = w.find("Neiron6")->getComponent<sim::NeironScript>();
    EXPECT_TRUE(first->ActionN());
    EXPECT_FALSE(last->ActionN());
    bool lastFired = false;
    // Looks after each frame, for at most 100 frames (2 s of simulated time), so a firing that is
    // over before the end still counts.
    for (int i = 0; i < 100 && !lastFired; ++i) {
        frames(1);
        lastFired = last->ActionN();
    }
    EXPECT_TRUE(lastFired);
}

TEST_F(StartScene, EveryExampleReadsBackToTheSameDocument) {
    ASSERT_EQ(netfiles::exampleNets().size(), 6u);
    for (const netfiles::ExampleNet& e : netfiles::exampleNets()) {
        SCOPED_TRACE(std::string(e.name));
        // A new world for each example, so that neurons of one net cannot be saved with the next.
        host::World world;
        app::buildWorkspaceScene(world);
        netfiles::NetFileFields f;
        netfiles::LoadResult r = netfiles::loadNetText(world, f, e.text.data(), e.text.size());
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_GT(r.bindings, 0);
        pugi::xml_document doc;
        ASSERT_TRUE(netfiles::buildNetDocument(world, f, doc).ok);
        // The document as saving writes it, after the comment that describes the example.
        EXPECT_EQ(netfiles::writeDocument(doc), e.text.substr(e.text.find("<NetSave>")));
    }
}

// The workspace's net as saving writes it.
std::string saved(host::World& world, netfiles::NetFileFields& f) {
    pugi::xml_document doc;
    netfiles::SaveResult r = netfiles::buildNetDocument(world, f, doc);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.skippedSynapses, 0);
    return netfiles::writeDocument(doc);
}

// Under a comma locale too: the layer's random positions and learnt forces are reals with
// fractions, all of which must come back.
class NetRoundTrip : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // setlocale returns null for a locale the system lacks. Under the German one the decimal
        // separator is a comma, so locale-dependent formatting would turn 0.5 into "0,5".
        if (!std::setlocale(LC_ALL, GetParam())) GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    // The locale belongs to the whole process; without this, later tests would run under it.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
INSTANTIATE_TEST_SUITE_P(Locales, NetRoundTrip, testing::Values("C", "de_DE.UTF-8"));

TEST_P(NetRoundTrip, ALayerOfTheTargetCursorReadsBackToTheSameNet) {
    host::World first(5);
    sim::buildTargetCursor(first);
    app::buildWorkspaceScene(first);
    first.advance(0.02);
    first.find("Target")->getComponent<sim::TargetCamScript>()->RunNewArea();
    // Let a few layer neurons fire, learn and grow, so forces, plasticity and focus move off
    // their template values and grown neurons join the area.
    std::vector<host::Object*> made = first.findAllWithTag("Neiron");
    ASSERT_GT(made.size(), 10u);
    for (int frame = 0; frame < 150; ++frame) {
        // Stimulates at frames 0, 10, ... 140, 15 times in 3 s. The step of 7 spreads the choice
        // over the layer: with 30 neurons it takes 0, 7, 14 and 21. The list was taken before
        // growth, so grown neurons are not stimulated directly.
        if (frame % 10 == 0)
            for (std::size_t i = 0; i < 4; ++i) host::send(*made[i * 7 % made.size()], "ActiveNeiron");
        first.advance(0.02);
    }
    netfiles::NetFileFields f1;
    const std::string text = saved(first, f1);

    host::World second(5);
    sim::buildTargetCursor(second);
    app::buildWorkspaceScene(second);
    netfiles::NetFileFields f2;
    netfiles::LoadResult r = netfiles::loadNetText(second, f2, text.data(), text.size());
    ASSERT_TRUE(r.ok()) << r.error;
    // Equal texts cannot reveal something that saving leaves out of both, so the objects
    // themselves are compared below.
    EXPECT_EQ(saved(second, f2), text);

    // The same structure: neurons with their numbers, memberships and synapse targets, the
    // area and its count, the counter.
    auto* ms1 = sim::findNetRegistry(first);
    auto* ms2 = sim::findNetRegistry(second);
    std::int32_t largest = 0;
    // Neurons are paired by position, which relies on both worlds listing them in the same order;
    // the check of IndexNeiron reports a pair that does not match.
    const std::vector<host::Object*> a = first.findAllWithTag("Neiron"), b = second.findAllWithTag("Neiron");
    ASSERT_EQ(a.size(), b.size());
    std::size_t synapses = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& na = *a[i]->getComponent<sim::NeironScript>();
        const auto& nb = *b[i]->getComponent<sim::NeironScript>();
        EXPECT_EQ(na.IndexNeiron, nb.IndexNeiron);
        EXPECT_EQ(b[i]->name(), "Neiron" + std::to_string(nb.IndexNeiron));
        EXPECT_EQ(na.TypeIndexNeiron(), nb.TypeIndexNeiron());
        EXPECT_EQ(bool(na.Area), bool(nb.Area));
        largest = std::max(largest, nb.IndexNeiron);
        ASSERT_EQ(na.hitSinaps.size(), nb.hitSinaps.size());
        for (std::size_t k = 0; k < na.hitSinaps.size(); ++k) {
            const auto& sa = *na.hitSinaps[k]->getComponent<sim::SinapsScript>();
            const auto& sb = *nb.hitSinaps[k]->getComponent<sim::SinapsScript>();
            // Targets are compared by number, since the objects of two worlds have different
            // addresses.
            EXPECT_EQ(sa.NeironTarget()->getComponent<sim::NeironScript>()->IndexNeiron,
                      sb.NeironTarget()->getComponent<sim::NeironScript>()->IndexNeiron);
            EXPECT_EQ(nb.hitSinaps[k]->parent(), b[i]);
            ++synapses;
        }
    }
    EXPECT_GT(synapses, 0u);
    // After loading, the counter is exactly the largest number in use. In the first world it may
    // be higher, but never lower, or a new neuron could repeat a number.
    EXPECT_EQ(ms2->EndIndexNeiron, largest);
    EXPECT_GE(ms1->EndIndexNeiron, largest);
    const std::vector<host::Object*> areasA = first.findAllWithTag("Area"), areasB = second.findAllWithTag("Area");
    ASSERT_EQ(areasA.size(), 1u);
    ASSERT_EQ(areasB.size(), 1u);
    EXPECT_EQ(areasB[0]->name(), "Area(layer)");
    EXPECT_EQ(areasB[0]->getComponent<sim::AreaScript>()->amount, areasA[0]->getComponent<sim::AreaScript>()->amount);
    EXPECT_EQ(areasB[0]->localScale(), areasA[0]->localScale());
}

}  // namespace

namespace {

// Strict comparisons, so rectangles that merely touch do not overlap: one from 0 to 50 and one
// starting at 50 give 50 < 50, which is false.
bool overlap(host::Rect a, host::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST_F(StartScene, TheFileBarsNewControlsCoverNoControlOfThePanels) {
    using K = host::GuiRecorder::Kind;
    for (float width : {1120.0f, 1280.0f, 1600.0f}) {
        SCOPED_TRACE(width);
        // This world and the frames lambda below hide the fixture's members of the same names, so
        // each width starts from a new world.
        host::World w;
        app::registerStartScene(w);
        app::registerWorkspaceScene(w);
        host::GuiRecorder gui(width, 600);
        w.setGui(&gui);
        w.loadScene(0);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) w.advance(0.02);
        };
        frames(3);
        // Every panel in the state that draws the most: neuron and area adding, a neuron and an
        // area selected, the script list shown, and "Save as" asking for its name.
        host::Object* manager = w.find("Manager");
        auto* ms = manager->getComponent<editor::ManagerScript>();
        auto* ma = manager->getComponent<editor::ManagerArea>();
        ms->Selektor(w.find("Neiron1"));
        ma->SelectArea = ma->GlobalArea;
        manager->getComponent<editor::ManagerScripting>()->VisibleEdit = true;
        for (const char* b : {"Edit", "Edit Area", "Save as"}) {
            gui.press(b);
            frames(1);
        }
        frames(1);
        ASSERT_TRUE(gui.has(K::Button, "OK")) << "Save as asks for the name";
        std::vector<const host::GuiRecorder::Control*> added, parts;
        for (const auto& c : gui.controls()) {
            // Leaves out window contents, windows themselves, automatically laid out controls and
            // those without width, whose rectangles cannot be compared with the bar's.
            if (c.laidOut || c.window >= 0 || c.kind == K::Window || c.rect.width <= 0) continue;
            // The row at y = 21 lies just below the 20-high file bar. The text is checked too,
            // since a panel may draw something else at that height.
            const bool mine = c.rect.y == 21 && (c.text == "OK" || c.text == "Examples" || c.text == "New name, then OK:");
            (mine ? added : parts).push_back(&c);
        }
        ASSERT_EQ(added.size(), 3u);
        // Clear of each other too, and of the four above.
        for (const auto* a : added)
            for (const auto* b : added)
                EXPECT_TRUE(a == b || !overlap(a->rect, b->rect)) << a->text << " / " << b->text;
        for (const auto* a : added)
            for (const auto* p : parts)
                EXPECT_FALSE(overlap(a->rect, p->rect)) << "\"" << a->text << "\" covers \"" << p->text << "\" at "
                                                         << p->rect.x << ", " << p->rect.y;
    }
}
