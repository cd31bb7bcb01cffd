// A net built only with the pointer and the keyboard in the real window: two neurons placed
// with the neuron gizmo (the first moved along its X arrow), joined by "Add synapse", the
// synapse's force set in the synapse window, the letter A bound to the first neuron made
// last, the net saved; then the application started again, which reopens it, and the key A
// makes both neurons fire.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/scenes/workspace_scene.h"
#include "editor/manager_script.h"
#include "host/core/world.h"
#include "tests/e2e/e2e_support.h"

namespace {

constexpr int W = 1280, H = 720;

using e2e::Px;
using Script = e2e::InputScript;
Px pixelOf(float x, float y, float z) { return e2e::workspacePixel(x, y, z); }

e2e::RunResult runApp(const std::string& dir, int frames, const std::string& input) {
    e2e::writeFile(dir + "/input.txt", input);
    return e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "--size", "1280x720", "--frames",
                              std::to_string(frames), "--frame-dt", "0.02", "--dump-state", dir + "/state.json",
                              "--input", dir + "/input.txt", "--screenshot", dir + "/shot.png"});
}

const nlohmann::json* neuronIndexed(const nlohmann::json& state, int index) {
    for (auto& n : state["neurons"])
        if (n.value("index", -1) == index) return &n;
    return nullptr;
}

// Whether the workspace scene carries the editor's own objects (editor::addEditorObjects):
// without the neuron gizmo no neuron can be placed with the pointer.
bool workspaceHasEditorObjects() {
    host::World w;
    app::buildWorkspaceScene(w);
    host::Object* m = w.find("Manager");
    auto* ms = m ? m->getComponent<editor::ManagerScript>() : nullptr;
    return ms && ms->GizmaNeiron;
}

TEST(EditorEndToEnd, ANetBuiltWithThePointerIsSavedReopenedAndRuns) {
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!workspaceHasEditorObjects())
        GTEST_SKIP() << "the workspace scene does not call editor::addEditorObjects yet";
    const std::string dir = e2e::freshDir("editor-build-net");
    const Px centre = pixelOf(0, 0, 0);
    const Px edit{250, 20}, addSynapse{95, 65};

    Script s;
    s.click(10, {W - 452 + 25, 10});  // "New": an empty workspace
    s.click(20, edit);
    // Drag the gizmo's X arrow (the gizmo stands at the cursor, the origin) about 10 units right.
    s.move(30, pixelOf(3, 0, 0));
    s.line(31, "mouse-down left");
    s.move(33, pixelOf(8, 0, 0));
    s.move(35, pixelOf(12.8f, 0, 0));
    s.line(37, "mouse-up left");
    s.click(45, edit);  // "Add neuron": Neiron1 where the gizmo was dragged
    s.click(55, edit);  // "Edit" brings the gizmo back to the cursor
    s.click(65, edit);  // "Add neuron": Neiron2 at the origin
    s.click(75, centre);  // select Neiron2
    s.click(85, addSynapse);
    const Px first = pixelOf(9.8f, 0, 0);
    s.click(95, first);   // the synapse Neiron2 -> Neiron1
    s.click(105, centre);  // select Neiron2 again: Neiron1 is now its synapse's target
    s.click(115, first);   // opens the synapse window beside the pointer
    // The window's force field and "OK", relative to the window at (x + 5, y - 25).
    const int wx = first.x + 5, wy = first.y - 25;
    s.click(125, {wx + 5 + 140, wy + 15});
    s.line(130, "key-down Backspace");
    s.line(131, "key-up Backspace");
    s.line(133, "text 5");
    s.click(136, {wx + 150 + 15, wy + 15});
    s.click(146, pixelOf(-32, 31.25f, 0));  // the letter A of the entry block
    s.click(156, centre);                   // binds it to Neiron2
    s.click(166, {W - 350 + 25, 10});       // "Save"

    e2e::RunResult built = runApp(dir, 185, s.text);
    ASSERT_EQ(built.exitCode, 0) << built.output;
    nlohmann::json state = nlohmann::json::parse(e2e::readFile(dir + "/state.json"));
    ASSERT_EQ(state["neurons"].size(), 2u) << state.dump(2);
    const nlohmann::json* n1 = neuronIndexed(state, 1);
    const nlohmann::json* n2 = neuronIndexed(state, 2);
    ASSERT_TRUE(n1 && n2) << state.dump(2);
    EXPECT_NEAR((*n1)["position"][0].get<float>(), 9.8f, 1.0f) << "moved with the arrow";
    EXPECT_NEAR((*n2)["position"][0].get<float>(), 0, 1e-3f);
    EXPECT_EQ((*n1)["area"], -1);
    ASSERT_EQ((*n2)["synapses"].size(), 1u) << state.dump(2);
    EXPECT_EQ((*n2)["synapses"][0]["target"], 1);
    EXPECT_EQ((*n2)["synapses"][0]["force"].get<float>(), 5);
    EXPECT_TRUE((*n1)["synapses"].empty());

    // The saved document binds the first letter to neuron 2.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir + "/data/Data/chain.xml").c_str())) << built.output;
    bool bound = false;
    for (pugi::xml_node e : doc.child("NetSave").child("Entry").children("Element"))
        if (e.attribute("Index").as_int(-1) == 0 && e.attribute("target").as_int() == 2) bound = true;
    EXPECT_TRUE(bound);

    // Started again, the application reopens the saved net; holding A fires both neurons.
    Script run;
    run.line(30, "key-down A");
    run.line(36, "key-up A");
    e2e::RunResult reopened = runApp(dir, 70, run.text);
    ASSERT_EQ(reopened.exitCode, 0) << reopened.output;
    nlohmann::json after = nlohmann::json::parse(e2e::readFile(dir + "/state.json"));
    ASSERT_EQ(after["neurons"].size(), 2u) << after.dump(2);
    n1 = neuronIndexed(after, 1);
    n2 = neuronIndexed(after, 2);
    ASSERT_TRUE(n1 && n2);
    EXPECT_GE((*n2)["fired"].get<int>(), 1) << after.dump(2);
    EXPECT_GE((*n1)["fired"].get<int>(), 1) << after.dump(2);
    EXPECT_EQ((*n2)["synapses"][0]["force"].get<float>(), 5);
}

}  // namespace
