// Undo, redo and the file copies in the real window, driven by the keys and the pointer: a
// neuron added, undone and saved, redone and saved again; a change then "New" (the recovery
// copy), "Save" (the former file kept in Data/.history/), and "New" undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"

namespace {

constexpr int W = 1280;

int neuronsIn(const std::string& document) {
    int n = 0;
    for (std::size_t at = document.find("<N "); at != std::string::npos; at = document.find("<N ", at + 1)) ++n;
    return n;
}

// The files of a folder, oldest first (their names begin or end with their time).
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(UndoInTheWindow, AnUndoneNeuronIsNotSavedARedoneOneIsAndNoNetIsLost) {
    if (!e2e::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = e2e::freshDir("undo-files");
    const e2e::Px edit{250, 20}, newButton{W - 452 + 25, 10}, saveButton{W - 350 + 25, 10};
    e2e::InputScript s;
    // The first start opens chain.xml (six neurons); a seventh at the target cursor.
    s.click(10, edit);
    s.click(20, edit);  // "Add neuron"
    s.keys(30, {"LeftCtrl", "Z"});
    s.keys(40, {"LeftCtrl", "S"});  // six neurons saved; the original file is kept
    s.keys(50, {"LeftCtrl", "LeftShift", "Z"});
    s.keys(60, {"LeftCtrl", "S"});  // seven saved; the six-neuron save is kept
    // A change not saved, then "New": it is kept in Data/.recovery/.
    s.click(70, e2e::workspacePixel(-25, 0, 0));
    s.keys(80, {"Delete"});
    s.click(90, newButton);
    s.click(100, saveButton);  // the empty net replaces chain.xml; the seven-neuron file is kept
    s.keys(110, {"LeftCtrl", "Z"});  // "Save" is no step: this undoes "New"
    s.keys(125, {"LeftCtrl", "Z"});  // and this the deletion
    s.keys(135, {"LeftCtrl", "S"});
    e2e::writeFile(dir + "/input.txt", s.text);
    e2e::RunResult r = e2e::runUnderXvfb({NG_APP, "--data-dir", dir + "/data", "--size", "1280x720", "--frames", "150",
                                          "--frame-dt", "0.02", "--dump-state", dir + "/state.json", "--input",
                                          dir + "/input.txt", "--screenshot", dir + "/shot.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::string data = dir + "/data/Data/";
    const std::vector<std::string> kept = filesIn(data + ".history");
    ASSERT_EQ(kept.size(), 4u) << r.output;
    EXPECT_EQ(neuronsIn(e2e::readFile(kept[0])), 6) << "the example as installed";
    EXPECT_EQ(neuronsIn(e2e::readFile(kept[1])), 6) << "saved after the undo";
    EXPECT_EQ(neuronsIn(e2e::readFile(kept[2])), 7) << "saved after the redo";
    EXPECT_EQ(neuronsIn(e2e::readFile(kept[3])), 0) << "saved after \"New\"";
    const std::vector<std::string> recovered = filesIn(data + ".recovery");
    ASSERT_EQ(recovered.size(), 1u) << r.output;
    EXPECT_EQ(neuronsIn(e2e::readFile(recovered[0])), 6) << "the net with its neuron deleted";
    // The neuron came back with the letter A and marker 1 bound to it, as the example had them.
    const std::string last = e2e::readFile(data + "chain.xml");
    EXPECT_EQ(neuronsIn(last), 7);
    EXPECT_NE(last.find("<Entry>\n    <Element Index=\"0\" target=\"1\" />"), std::string::npos) << last;
    EXPECT_NE(last.find("<output>\n    <Element Index=\"0\" target=\"1\" />"), std::string::npos) << last;

    // Undoing "New" and the deletion brought the seven neurons back, neuron 1 among them.
    nlohmann::json state = nlohmann::json::parse(e2e::readFile(dir + "/state.json"));
    ASSERT_EQ(state["neurons"].size(), 7u) << state.dump(2);
    bool first = false;
    for (auto& n : state["neurons"])
        if (n["index"] == 1) first = true;
    EXPECT_TRUE(first);
}

}  // namespace
