// The Debian package as a user gets it: made by cpack from this build, unpacked into a
// scratch root with dpkg -x, and run from there, away from the source and build folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The value of `key` in `group` of a desktop entry.
std::string entryValue(const std::string& entry, const std::string& group, const std::string& key) {
    std::istringstream in(entry);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') current = line.substr(1, line.find(']') - 1);
        else if (current == group && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

// A desktop entry's command for a program unpacked under `root`: its first word moved there.
std::vector<std::string> commandUnder(const std::string& root, const std::string& exec) {
    std::istringstream in(exec);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!words.empty()) words[0] = root + words[0];
    return words;
}

TEST(Package, UnpackedAnywhereItRunsFromItsOwnFilesAndItsDesktopEntryStartsBothWindows) {
    if (!have("dpkg-deb")) GTEST_SKIP() << "no dpkg-deb: not a Debian system";
    const std::string dir = e2e::freshDir("package");
    auto made = e2e::runCommand({NG_CPACK, "--config", NG_CPACK_CONFIG, "-G", "DEB", "-B", dir + "/out"}, 300);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::string deb;
    for (const auto& f : fs::directory_iterator(dir + "/out"))
        if (f.path().extension() == ".deb") deb = f.path().string();
    ASSERT_FALSE(deb.empty()) << made.output;

    auto depends = e2e::runCommand({"dpkg-deb", "-f", deb, "Depends"});
    for (const char* need : {"libsdl2-2.0-0", "fontconfig", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(need), std::string::npos) << need << " missing from: " << depends.output;

    const std::string root = dir + "/root";
    ASSERT_EQ(e2e::runCommand({"dpkg", "-x", deb, root}).exitCode, 0);
    const std::string program = root + "/usr/bin/neurogarden";
    for (const char* file : {"/usr/share/applications/neurogarden.desktop", "/usr/share/icons/hicolor/scalable/apps/neurogarden.svg",
                             "/usr/share/man/man1/neurogarden.1", "/usr/share/neurogarden/examples/chain.xml",
                             "/usr/share/neurogarden/examples/layer.xml"})
        EXPECT_TRUE(e2e::fileExists(root + file)) << file;
    e2e::Image icon = e2e::loadPng(root + "/usr/share/icons/hicolor/256x256/apps/neurogarden.png");
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    if (have("groff")) {
        auto man = e2e::runCommand({"groff", "-man", "-ww", "-z", root + "/usr/share/man/man1/neurogarden.1"});
        EXPECT_EQ(man.exitCode, 0);
        EXPECT_EQ(man.output, "") << "the manual page has roff warnings";
    }

    // Run from a folder of its own: nothing of the source or build folders is within reach.
    const std::string work = dir + "/work";
    fs::create_directories(work);
    auto help = e2e::runCommand({program, "--help"}, 60, work);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: neurogarden"), std::string::npos) << help.output;
    // A bare name that the empty data folder does not have is an installed example.
    auto run = e2e::runCommand({program, "run", "chain.xml", "--data-dir", dir + "/data", "--seconds", "3", "--press",
                                "A@0.1"},
                               120, work);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json summary = nlohmann::json::parse(run.output.substr(run.output.find('{')));
    ASSERT_EQ(summary["neurons"].size(), 6u);
    for (const auto& n : summary["neurons"]) EXPECT_GE(n["fired"].get<int>(), 1) << n.dump();

    const std::string entry = e2e::readFile(root + "/usr/share/applications/neurogarden.desktop");
    if (have("desktop-file-validate")) {
        auto valid = e2e::runCommand({"desktop-file-validate", root + "/usr/share/applications/neurogarden.desktop"});
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
        EXPECT_EQ(valid.output, "");
    }
    EXPECT_EQ(entryValue(entry, "Desktop Entry", "Exec"), "/usr/bin/neurogarden");
    EXPECT_EQ(entryValue(entry, "Desktop Entry", "Icon"), "neurogarden");
    EXPECT_EQ(entryValue(entry, "Desktop Entry", "Actions"), "Anatomy;");
    EXPECT_EQ(entryValue(entry, "Desktop Action Anatomy", "Exec"), "/usr/bin/neurogarden anatomy");
    if (!e2e::haveXvfb()) return;
    struct Start {
        std::string group, key;
        const char* dump;  // the window's own record of what it showed
    };
    for (const Start& s : {Start{"Desktop Entry", "Exec", "--dump-state"}, Start{"Desktop Action Anatomy", "Exec", "--dump-ui"}}) {
        std::vector<std::string> cmd = commandUnder(root, entryValue(entry, s.group, s.key));
        const std::string dump = dir + "/" + s.group + ".json";
        cmd.insert(cmd.end(), {"--data-dir", dir + "/data", "--frames", "20", "--frame-dt", "0.02", s.dump, dump});
        auto started = e2e::runUnderXvfb(cmd);
        EXPECT_EQ(started.exitCode, 0) << s.group << ": " << started.output;
        EXPECT_TRUE(e2e::fileExists(dump)) << s.group;
    }
    // The workbench's first start put the examples in the data folder and opened the chain.
    EXPECT_TRUE(e2e::fileExists(dir + "/data/Data/layer.xml"));
    nlohmann::json state = nlohmann::json::parse(e2e::readFile(dir + "/Desktop Entry.json"));
    EXPECT_EQ(state["neurons"].size(), 6u);
    if (!testing::Test::HasFailure()) fs::remove_all(dir);  // the package and its unpacked copy
}

}  // namespace
