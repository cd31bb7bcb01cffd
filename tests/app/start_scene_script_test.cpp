// The start object: what it keeps and requests at creation, the load at start whatever the
// order of the scene change, and the file bar.
#include "app/start/start_scene_script.h"

#include <algorithm>
#include <filesystem>

#include "editor/history/history.h"
#include "host/gui/gui_recorder.h"
#include "host/input/input.h"
#include "host/platform/status_messages.h"
#include "netfiles/file_copies.h"
#include "host/render/render.h"
#include "netfiles/examples.h"
#include "tests/netfiles/net_fixture.h"

namespace {

using app::StartSceneScript;
using nftest::TempDataFolder;

// A start scene (the start object, a target cursor, a gradient pair) and the small workspace.
class StartObject : public testing::Test {
protected:
    // Declared before the world, so it is constructed first and destroyed last: the folder
    // outlives the objects that use it.
    TempDataFolder folder;
    host::World w;
    host::GuiRecorder gui{1000, 600};
    // Read each time scene 0 is built, so a test has to change it before loadScene. A stored
    // "Path" takes precedence over it.
    std::string startName = "";

    void SetUp() override {
        w.setGui(&gui);
        w.registerScene(0, [this](host::World& world) {
            world.createObject("Target");
            world.createObject("Gradient Cam");
            world.createObject("Gradient Plane");
            host::Object& cam = world.createObject("Main Camera");
            cam.addComponent<host::Camera>().mainCamera = true;
            cam.addComponent<StartSceneScript>().PathFile = startName;
        });
        w.registerScene(1, nftest::buildSmallWorkspace);
    }
    StartSceneScript& start() const { return *w.findComponent<StartSceneScript>(); }
    void frames(int n) {
        // Ten frames make 0.2 s, the wait before "Open" loads; the tests run 15 to be past it.
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
    // A saved net of two neurons in the data folder.
    void writeNet(const std::string& name) {
        // The net is built in a workspace of its own, so writing a file adds nothing to the world
        // under test.
        nftest::Workspace ws;
        host::Object& a = ws.neuron(1, {0, 0, 0});
        host::Object& b = ws.neuron(2, {1, 0, 0});
        ws.synapse(a, &b, 1);
        folder.makeData();
        nftest::writeFile(folder.data(name), ws.save());
    }
    // Counts by tag. Targets of a selected neuron carry "SelectSinaps" instead and are missing
    // from this number.
    std::size_t neurons() const { return w.findAllWithTag("Neiron").size(); }
    editor::History& history() { return w.service<editor::History>(); }
    std::string message() { return w.service<host::StatusMessages>().latest().text; }
    // The names of the files in a folder of "Data".
    std::vector<std::string> filesIn(const std::string& folderName) {
        std::vector<std::string> out;
        // With an error code, a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder.data(folderName), ec))
            out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests use front() as the smallest name.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Starts on the saved net "net.xml" of two neurons.
    void startOnNet() {
        writeNet("net.xml");
        host::settings().setString("Path", "net.xml");
        w.loadScene(0);
        frames(3);
        // A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_EQ(neurons(), 2u);
    }
    // Deletes neuron 1 through the editor (a step of the history).
    void deleteFirstNeuron() {
        auto* ms = w.find("Manager")->getComponent<editor::ManagerScript>();
        // DeleteNeiron takes no argument and works on the selection, so the neuron must be
        // selected first.
        ms->Selektor(w.find("Neiron1"));
        ms->DeleteNeiron();
    }
    const host::GuiRecorder::Control* buttonContaining(const std::string& text) const {
        return gui.findContaining(host::GuiRecorder::Kind::Button, text);
    }
};

TEST_F(StartObject, AtCreationKeepsItsCompanionsMakesTheDataFolderAndRequestsTheWorkspace) {
    w.loadScene(0);
    // A single frame stops between the request and the change: scene 1 is pending but not yet
    // current.
    frames(1);
    EXPECT_EQ(w.pendingScene(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/Data"));
    // A first start (no stored "Path") installs the example nets.
    for (const netfiles::ExampleNet& e : netfiles::exampleNets())
        EXPECT_EQ(nftest::readFile(folder.data(std::string(e.name))), e.text) << e.name;
    frames(1);
    EXPECT_EQ(w.currentScene(), 1);
    // The first four were made by scene 0 and have to outlast it; "Manager" comes from the
    // workspace.
    for (const char* name : {"Main Camera", "Target", "Gradient Cam", "Gradient Plane", "Manager"})
        EXPECT_NE(w.find(name), nullptr) << name;
    EXPECT_EQ(neurons(), 0u);
    EXPECT_FALSE(host::settings().hasKey("Path"));  // an empty name finds no file
}

TEST_F(StartObject, ExamplesDoNotReplaceFilesOrComeBackAfterTheFirstStart) {
    // front() below needs a list that is not empty.
    if (netfiles::exampleNets().empty()) GTEST_SKIP() << "no example nets built in";
    folder.makeData();
    const std::string first(netfiles::exampleNets().front().name);
    // A file with an example's name is there before the first start, which must leave it alone.
    nftest::writeFile(folder.data(first), "mine");
    w.loadScene(0);
    frames(2);
    EXPECT_EQ(nftest::readFile(folder.data(first)), "mine");

    TempDataFolder later;
    host::settings().setString("Path", "x.xml");
    host::World w2;
    // No frame is advanced, so this covers creation alone: with a "Path" already stored it is not
    // a first start, and no example may appear.
    w2.createObject("Main Camera").addComponent<StartSceneScript>();
    EXPECT_FALSE(std::filesystem::exists(later.data(first)));
}

TEST_F(StartObject, TheLastNetIsRebuiltInTheWorkspaceAtStart) {
    writeNet("last.xml");
    // Stored before the scene loads, because the start object takes its file name from here.
    host::settings().setString("Path", "last.xml");
    w.loadScene(0);
    frames(3);
    EXPECT_EQ(start().PathFile, "last.xml");
    EXPECT_EQ(neurons(), 2u);
    EXPECT_TRUE(start().lastLoad.ok()) << start().lastLoad.error;
    ASSERT_NE(w.find("Neiron1"), nullptr);
    EXPECT_EQ(start().EntryOject.get(), w.find("Eye"));
}

TEST_F(StartObject, TheStartLoadAlsoWorksWhenTheWorkspaceIsAlreadyThere) {
    writeNet("here.xml");
    host::settings().setString("Path", "here.xml");
    nftest::buildSmallWorkspace(w);
    // Made outside a scene change: creation requests the workspace again, start runs first.
    host::Object& cam = w.createObject("Main Camera");
    cam.addComponent<StartSceneScript>();
    frames(2);
    EXPECT_EQ(w.currentScene(), 1);
    // Exactly two: the net must neither be lost with the scene change nor be loaded twice, which
    // would give four.
    EXPECT_EQ(neurons(), 2u);
    EXPECT_NE(w.find("Neiron2"), nullptr);
}

TEST_F(StartObject, TheFileBarDrawsFourControlsAtTheTopRight) {
    w.loadScene(0);
    frames(2);
    using K = host::GuiRecorder::Kind;
    const auto& all = gui.controls();
    // Finds a control by kind and exact rectangle and returns its place in the drawing order, or
    // -1. Comparing with bar + 1 to bar + 3 thus checks the order of drawing as well as the
    // layout.
    auto at = [&](K kind, host::Rect r) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].kind == kind && all[i].rect == r) return static_cast<int>(i);
        return -1;
    };
    // The bar is anchored to the right edge of the 1000-wide window: the field covers 700 to 1000,
    // "Save" 650 to 700, "Open" 599 to 649 and "New" 548 to 598.
    const int bar = at(K::Button, {548, 0, 50, 20});
    // Must stop here on -1, since the index is cast to an unsigned type below.
    ASSERT_GE(bar, 0);
    EXPECT_EQ(all[static_cast<std::size_t>(bar)].text, "New");
    EXPECT_EQ(at(K::TextField, {700, 0, 300, 20}), bar + 1);
    EXPECT_EQ(at(K::Button, {650, 0, 50, 20}), bar + 2);
    EXPECT_EQ(all[static_cast<std::size_t>(bar + 2)].text, "Save");
    EXPECT_EQ(at(K::Button, {599, 0, 50, 20}), bar + 3);
    EXPECT_EQ(all[static_cast<std::size_t>(bar + 3)].text, "Open");
}

TEST_F(StartObject, SaveWritesTheNetUnderTheTypedNameAndRemembersIt) {
    w.loadScene(0);
    frames(2);
    // Instantiated straight from the prefab, so the neuron gets no number of its own and is saved
    // with index 0, as expected below.
    w.instantiate(*w.find("Manager")->getComponent<editor::ManagerScript>()->prefabNeiron, {1, 2, 3},
                  host::Quat::identity());
    gui.typeAt({700, 0, 300, 20}, "mine.xml");
    // The typed name reaches PathFile in this frame; pressing "Save" comes after it, so that the
    // new name is used.
    frames(1);
    EXPECT_EQ(start().PathFile, "mine.xml");
    gui.press("Save");
    frames(1);
    ASSERT_TRUE(start().lastSave.ok) << start().lastSave.error;
    EXPECT_EQ(host::settings().getString("Path"), "mine.xml");
    EXPECT_NE(nftest::readFile(folder.data("mine.xml")).find("<N index=\"0\" x=\"1\" y=\"2\" z=\"3\""),
              std::string::npos);
}

TEST_F(StartObject, NewDiscardsTheNetAndOpenReloadsTheFileAfterTheSceneChange) {
    writeNet("net.xml");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    ASSERT_EQ(neurons(), 2u);

    gui.press("New");
    frames(2);
    EXPECT_EQ(neurons(), 0u);
    // "New" empties the workspace but keeps the file name, so "Open" can bring the same net back.
    EXPECT_EQ(start().PathFile, "net.xml");

    gui.press("Open");
    frames(1);  // the pass that sees the press requests the scene
    frames(1);  // the scene changes
    EXPECT_EQ(neurons(), 0u);
    frames(10);  // 0.2 s later the routine loads into the fresh workspace
    EXPECT_EQ(neurons(), 2u);
    // No routine may be left waiting, or it would load the net again later.
    EXPECT_EQ(start().runningRoutines("StartLoad"), 0);
}

TEST_F(StartObject, OpenPressedTwiceInARowLoadsTheNetOnce) {
    writeNet("net.xml");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    ASSERT_EQ(neurons(), 2u);
    // A double click: the second press comes while the first one's load is still waiting.
    gui.press("Open");
    frames(1);
    gui.press("Open");
    frames(1);
    // The second press must not add a waiting load beside the first; two loads would make four
    // neurons.
    EXPECT_EQ(start().runningRoutines("StartLoad"), 1);
    frames(15);
    EXPECT_EQ(neurons(), 2u);
    EXPECT_EQ(start().runningRoutines("StartLoad"), 0);
}

TEST_F(StartObject, OpenLoadsTheTextItCheckedAndAStopThereNamesItsLine) {
    writeNet("net.xml");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    // Damaged after the start's load: Open checks this text, and loads it whatever the file
    // holds by then.
    std::string text = nftest::readFile(folder.data("net.xml"));
    const auto second = text.find("<N index=\"2\"");
    ASSERT_NE(second, std::string::npos);
    // The 12 characters replaced are exactly the opening of the tag up to the closing quote. The
    // document stays well-formed, so it passes the check made by "Open", and the load stops at the
    // index that is not a whole number.
    text.replace(second, 12, "<N index=\"2.5\"");
    nftest::writeFile(folder.data("net.xml"), text);
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(second), '\n');
    gui.press("Open");
    frames(1);
    // Written after the press was handled and before the delayed load runs, so reading the file
    // again would give a different error.
    nftest::writeFile(folder.data("net.xml"), "not a net");
    frames(15);
    EXPECT_EQ(start().lastLoad.status, netfiles::LoadResult::Status::Stopped);
    EXPECT_NE(start().lastLoad.error.find("(line " + std::to_string(line) + ")"), std::string::npos)
        << start().lastLoad.error;
}

TEST_F(StartObject, SavingOverAFileWhoseLoadStoppedKeepsItsFormerContents) {
    writeNet("net.xml");
    // Damage the second neuron's index: the load stops there (the neurons made so far stay).
    std::string text = nftest::readFile(folder.data("net.xml"));
    const auto second = text.find("<N index=\"2\"");
    ASSERT_NE(second, std::string::npos);
    text.replace(second, 12, "<N index=\"2.5\"");
    nftest::writeFile(folder.data("net.xml"), text);
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    // The net in the workspace is now only part of what the file holds, so saving it over the file
    // would lose the rest.
    ASSERT_EQ(start().lastLoad.status, netfiles::LoadResult::Status::Stopped);

    gui.press("Save");
    frames(1);
    ASSERT_TRUE(start().lastSave.ok) << start().lastSave.error;
    // The copy is the damaged file byte for byte, not a repaired version of it.
    EXPECT_EQ(nftest::readFile(folder.data("net.xml.bak")), text);
    // Once kept, later saves of the net as it now is replace the file as usual.
    std::filesystem::remove(folder.data("net.xml.bak"));
    gui.press("Save");
    frames(1);
    EXPECT_FALSE(std::filesystem::exists(folder.data("net.xml.bak")));
}

TEST_F(StartObject, TheFormerContentsAreKeptWhateverTheSpellingOfTheFileAndNeverThroughALink) {
    writeNet("net.xml");
    std::string text = nftest::readFile(folder.data("net.xml"));
    text.replace(text.find("<N index=\"2\""), 12, "<N index=\"2.5\"");
    // A relative link target is resolved from the folder of the link, so this leads to net.xml in
    // "Data".
    std::filesystem::create_symlink("net.xml", folder.data("link.xml"));
    // A FILE.bak that is a link is replaced itself; what it points to stays.
    nftest::writeFile(folder.data("victim.txt"), "keep me");
    nftest::writeFile(folder.data("net.xml"), text);
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    // Each spelling differs from "net.xml" as text but leads to the same file, so comparing names
    // alone would not recognise it.
    for (const char* spelling : {"./net.xml", "link.xml", "../Data/net.xml"}) {
        SCOPED_TRACE(spelling);
        // The save of the previous round replaced both the file and its copy, so the damaged text
        // and the link are set up again.
        nftest::writeFile(folder.data("net.xml"), text);
        std::filesystem::remove(folder.data("net.xml.bak"));
        std::filesystem::create_symlink("victim.txt", folder.data("net.xml.bak"));
        // Opened under the plain name and saved under the other spelling, so the stopped load has
        // to be matched to the file itself.
        gui.typeAt({700, 0, 300, 20}, "net.xml");
        frames(1);
        gui.press("Open");
        frames(15);
        ASSERT_EQ(start().lastLoad.status, netfiles::LoadResult::Status::Stopped);
        gui.typeAt({700, 0, 300, 20}, spelling);
        frames(1);
        gui.press("Save");
        frames(1);
        ASSERT_TRUE(start().lastSave.ok) << start().lastSave.error;
        EXPECT_FALSE(std::filesystem::is_symlink(folder.data("net.xml.bak")));
        EXPECT_EQ(nftest::readFile(folder.data("net.xml.bak")), text);
        EXPECT_EQ(nftest::readFile(folder.data("victim.txt")), "keep me");
        // Saving through the link writes to the file it leads to and leaves the link in place; the
        // next line checks that net.xml did change.
        EXPECT_TRUE(std::filesystem::is_symlink(folder.data("link.xml")));
        EXPECT_NE(nftest::readFile(folder.data("net.xml")), text);
    }
}

TEST_F(StartObject, OpeningADocumentThatIsNotWellFormedKeepsTheNetAndSaysWhy) {
    writeNet("net.xml");
    // Text after the root element makes the document not well-formed, though the net before it is
    // complete.
    nftest::writeFile(folder.data("bad.xml"), nftest::readFile(folder.data("net.xml")) + "junk");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    ASSERT_EQ(neurons(), 2u);
    gui.typeAt({700, 0, 300, 20}, "bad.xml");
    frames(1);
    gui.press("Open");
    frames(15);
    // The document is refused before the scene is changed, so the old net is still there after the
    // time a load would have taken.
    EXPECT_EQ(neurons(), 2u);
    EXPECT_EQ(host::settings().getString("Path"), "net.xml");
    EXPECT_NE(w.service<host::StatusMessages>().latest().text.find("bad.xml is not a well-formed XML document"),
              std::string::npos);
}

TEST_F(StartObject, OpenWithoutAFileDoesNothing) {
    writeNet("net.xml");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    for (const char* name : {"absent.xml", ""}) {
        SCOPED_TRACE(name);
        gui.typeAt({700, 0, 300, 20}, name);
        frames(1);
        gui.press("Open");
        frames(15);
        EXPECT_EQ(neurons(), 2u);
        EXPECT_EQ(host::settings().getString("Path"), "net.xml");
    }
}

TEST_F(StartObject, WhileANetIsBeingOpenedSaveWritesNothingAndNewCancelsTheLoad) {
    writeNet("net.xml");
    writeNet("other.xml");
    // Both files hold the same net from writeNet, so one text serves to check both.
    const std::string before = nftest::readFile(folder.data("net.xml"));
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    ASSERT_EQ(neurons(), 2u);
    // The order matters: the "Save" round ends with net.xml loaded and named in the field, which
    // the "New" round starts from.
    for (const char* next : {"Save", "New"}) {
        SCOPED_TRACE(next);
        gui.press("Open");
        frames(3);  // the fresh, empty workspace is there; the load still waits
        ASSERT_EQ(neurons(), 0u);
        // Puts another existing file in the field, so that a save during the wait would show in
        // that file.
        gui.typeAt({700, 0, 300, 20}, "other.xml");
        frames(1);
        gui.press(next);
        frames(15);
        EXPECT_EQ(nftest::readFile(folder.data("net.xml")), before);
        EXPECT_EQ(nftest::readFile(folder.data("other.xml")), before);
        if (std::string(next) == "Save") {
            // The net that "Open" checked is loaded, and the field names it again.
            EXPECT_FALSE(start().lastSave.ok);
            EXPECT_EQ(neurons(), 2u);
            EXPECT_EQ(start().PathFile, "net.xml");
        } else {
            EXPECT_EQ(neurons(), 0u);
            // The cancelled load does not restore the field as the finished one did, so the name
            // is typed back.
            gui.typeAt({700, 0, 300, 20}, "net.xml");
            frames(1);
        }
        EXPECT_EQ(host::settings().getString("Path"), "net.xml");
    }
}

TEST_F(StartObject, ASaveThatFailsKeepsTheStoredNameOfTheLastNet) {
    writeNet("net.xml");
    host::settings().setString("Path", "net.xml");
    w.loadScene(0);
    frames(3);
    gui.typeAt({700, 0, 300, 20}, "no-such-folder/a.xml");
    frames(1);
    gui.press("Save");
    frames(1);
    EXPECT_FALSE(start().lastSave.ok);
    EXPECT_EQ(host::settings().getString("Path"), "net.xml");
    // The user is told.
    EXPECT_EQ(w.service<host::StatusMessages>().latest().text.rfind("Not saved: ", 0), 0u);
}

// rfind with position 0 can match only at the start, so this tests for a prefix.
TEST_F(StartObject, NewThenSaveKeepsTheFormerFileAndTheNewestTenCopiesOfIt) {
    startOnNet();
    const std::string former = nftest::readFile(folder.data("net.xml"));
    gui.press("New");
    frames(3);
    // Saves the empty net over the file that held two neurons; the former contents must go to
    // ".history".
    gui.press("Save");
    frames(1);
    ASSERT_TRUE(start().lastSave.ok) << start().lastSave.error;
    const std::vector<std::string> kept = filesIn(".history");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].rfind("net.xml.", 0), 0u) << kept[0];
    EXPECT_EQ(nftest::readFile(folder.data(".history/" + kept[0])), former);
    // The space after N matters: "<N" alone would also match the root element "<NetSave>".
    EXPECT_EQ(nftest::readFile(folder.data("net.xml")).find("<N "), std::string::npos);
    // With the save above this makes 13, more than are kept, so the oldest copies have to go.
    for (int i = 0; i < 12; ++i) {
        gui.press("Save");
        frames(1);
    }
    EXPECT_EQ(filesIn(".history").size(), netfiles::kKeptCopies);
    // The names sort by age, so a smallest name greater than that of the first copy shows that the
    // first one is gone.
    EXPECT_EQ(filesIn(".history").front() > kept[0], true) << "the oldest copies went first";
}

TEST_F(StartObject, NewKeepsTheUnsavedNetAndUndoBringsItBackWithItsHistory) {
    startOnNet();
    // Looked up anew at each call, because scene changes replace the workspace objects and a
    // stored pointer would not survive them.
    auto letter = [&] { return w.find("BlokEnter")->child(2)->getComponent<sim::OutScript>(); };
    letter()->NeironTarget = w.find("Neiron1");
    deleteFirstNeuron();
    ASSERT_EQ(neurons(), 1u);
    frames(1);
    EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Label, "*")) << "changes not saved";
    gui.press("New");
    frames(3);
    EXPECT_EQ(neurons(), 0u);
    const std::vector<std::string> recovered = filesIn(".recovery");
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_NE(recovered[0].find("-net.xml"), std::string::npos) << recovered[0];
    const std::string copy = nftest::readFile(folder.data(".recovery/" + recovered[0]));
    // The discarded net is kept as it stood at "New": neuron 2 is in it and the deleted neuron 1
    // is not.
    EXPECT_NE(copy.find("<N index=\"2\""), std::string::npos);
    EXPECT_EQ(copy.find("<N index=\"1\""), std::string::npos);
    EXPECT_NE(message().find(".recovery/"), std::string::npos) << message();
    EXPECT_FALSE(history().modified()) << "a fresh net has nothing to save";

    // Undoes "New". The net returns over the following frames, not within the call, so a second
    // undo is refused until then.
    ASSERT_TRUE(history().undo());
    EXPECT_FALSE(history().undo()) << "undo waits while the net comes back";
    frames(3);
    EXPECT_EQ(neurons(), 1u);
    EXPECT_TRUE(history().modified()) << "the net brought back still has its change";
    // The step before "New" finds the neuron brought back: the deleted one returns with its
    // synapse to it (and is shown selected, its target re-tagged).
    ASSERT_TRUE(history().undo());
    // Undoing the deletion selects neuron 1, which re-tags neuron 2 as its target; the two tags
    // are therefore counted together.
    EXPECT_EQ(neurons() + w.findAllWithTag("SelectSinaps").size(), 2u);
    auto* n1 = w.find("Neiron1");
    ASSERT_TRUE(n1);
    ASSERT_EQ(n1->getComponent<sim::NeironScript>()->hitSinaps.size(), 1u);
    EXPECT_EQ(letter()->NeironTarget.get(), n1) << "bound again, though the net came back from its document";
    // With the deletion undone the net is again what the file holds.
    EXPECT_FALSE(history().modified());
    // Redoes the deletion and then "New"; the frames after them carry out the scene change.
    ASSERT_TRUE(history().redo());
    ASSERT_TRUE(history().redo());
    frames(3);
    EXPECT_EQ(neurons(), 0u);
    ASSERT_TRUE(history().undo());
    frames(3);
    EXPECT_EQ(neurons(), 1u);
}

TEST_F(StartObject, RecoveryKeepsTheNewestTenDiscardedNets) {
    startOnNet();
    for (int i = 0; i < 12; ++i) {
        auto* ms = w.find("Manager")->getComponent<editor::ManagerScript>();
        ms->Selektor(nullptr);
        w.instantiate(*ms->prefabNeiron, {float(i), 0, 0}, host::Quat::identity());
        ms->EndIndexNeiron = 0;
        // The neuron was made directly and not by an editor step, so the history is told of the
        // change; a net without changes would not need a recovery copy.
        history().markModified();
        gui.press("New");
        frames(3);
    }
    EXPECT_EQ(filesIn(".recovery").size(), netfiles::kKeptCopies);
}

TEST_F(StartObject, OpenWithNoSuchFileListsTheNetFilesToPickFrom) {
    startOnNet();
    writeNet("b.xml");
    gui.typeAt({700, 0, 300, 20}, "typo.xml");
    frames(1);
    gui.press("Open");
    frames(2);
    EXPECT_EQ(message(), "Open: no net file named \"typo.xml\" in Data/; pick one from the list");
    EXPECT_TRUE(start().fileListShown());
    const auto* b = buttonContaining("b.xml");
    ASSERT_TRUE(b);
    // The list shows the number of neurons beside the file name, so the button is found by part of
    // its text and pressed by all of it.
    EXPECT_NE(b->text.find("2 neurons"), std::string::npos) << b->text;
    EXPECT_EQ(b->window, 2);
    gui.press(b->text);
    frames(15);
    EXPECT_EQ(start().PathFile, "b.xml");
    EXPECT_EQ(neurons(), 2u);
    EXPECT_FALSE(start().fileListShown());

    // Ctrl+O shows it at once; Escape closes it.
    auto& in = host::Input::of(w);
    // Ctrl goes down before O and is released after it, so O is not seen without the modifier.
    in.keyDown("LeftCtrl");
    in.keyDown("O");
    frames(2);
    EXPECT_TRUE(start().fileListShown());
    in.keyUp("O");
    in.keyUp("LeftCtrl");
    in.keyDown("Escape");
    frames(1);
    EXPECT_FALSE(start().fileListShown());
}

TEST_F(StartObject, SaveAsAsksForTheNewNameInPlace) {
    startOnNet();
    gui.press("Save as");
    frames(2);
    ASSERT_TRUE(gui.has(host::GuiRecorder::Kind::Button, "OK"));
    // The name field opens holding the current name, which is how it is found here.
    const auto* nameField = gui.find(host::GuiRecorder::Kind::TextField, "net.xml");
    ASSERT_NE(nameField, nullptr);
    EXPECT_TRUE(nameField->focused) << "typing right after \"Save as\" goes into the name";
    gui.typeAt({700, 0, 300, 20}, "copy.xml");
    frames(1);
    EXPECT_EQ(start().PathFile, "net.xml") << "the name changes once saved";
    gui.press("OK");
    frames(2);
    EXPECT_EQ(start().PathFile, "copy.xml");
    EXPECT_EQ(host::settings().getString("Path"), "copy.xml");
    // The net was not changed between loading and saving, so the copy must equal the original byte
    // for byte.
    EXPECT_EQ(nftest::readFile(folder.data("copy.xml")), nftest::readFile(folder.data("net.xml")));
    EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Button, "Save as"));
}

TEST_F(StartObject, TheExamplesMenuDescribesEachExampleAndOpensACopyInData) {
    w.loadScene(0);
    frames(2);
    const auto& nets = netfiles::exampleNets();
    ASSERT_GE(nets.size(), 6u);
    // The first start has installed this file; it is removed so that the copy found below can only
    // come from the menu.
    std::filesystem::remove(folder.data(std::string(nets[0].name)));
    gui.press("Examples");
    frames(1);
    for (const netfiles::ExampleNet& e : nets) {
        EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Button, std::string(e.name))) << e.name;
        EXPECT_FALSE(netfiles::description(e).empty()) << e.name;
        EXPECT_TRUE(gui.has(host::GuiRecorder::Kind::Label, netfiles::description(e))) << e.name;
    }
    gui.press(std::string(nets[0].name));
    frames(15);
    EXPECT_EQ(nftest::readFile(folder.data(std::string(nets[0].name))), nets[0].text);
    EXPECT_EQ(start().PathFile, nets[0].name);
    EXPECT_GT(neurons(), 0u);  // (the small workspace has fewer markers than the example binds)
}

TEST_F(StartObject, AFailedSaveAndALoadThatStoppedSayWhy) {
    startOnNet();
    gui.typeAt({700, 0, 300, 20}, "no-such-folder/a.xml");
    frames(1);
    gui.press("Save");
    frames(1);
    EXPECT_EQ(message().rfind("Not saved: ", 0), 0u) << message();
    // Well-formed, so "Open" accepts it and changes the scene; the value that is not a number then
    // stops the load, and the message has to name the element.
    nftest::writeFile(folder.data("bad.xml"), "<NetSave><AreaGlobal P0=\"x\"/></NetSave>");
    gui.typeAt({700, 0, 300, 20}, "bad.xml");
    frames(1);
    gui.press("Open");
    frames(15);
    EXPECT_NE(message().find("AreaGlobal"), std::string::npos) << message();
    EXPECT_NE(message().find("loading stopped"), std::string::npos) << message();
}

}  // namespace
