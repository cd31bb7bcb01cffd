/*
 * Writes files through host::writeFileAtomically into a temporary folder and reads them back with
 * plain streams and stat. Each test holds a TempDir, which makes the folder and deletes it with
 * its contents at the end of the test. The path depends only on the process id, so two TempDirs
 * alive at once in one process would share a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "host/platform/settings.h"

namespace fs = std::filesystem;

namespace {
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("ng_atomic_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(AtomicWrite, ReplacesWholeKeepsPermissionsAndFollowsLinks) {
    TempDir t;
    const fs::path file = t.path / "net.xml";
    ASSERT_EQ(host::writeFileAtomically(file.string(), "first"), "");
    ::chmod(file.c_str(), 0600);
    ASSERT_EQ(host::writeFileAtomically(file.string(), "second"), "");
    EXPECT_EQ(read(file), "second");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const fs::path link = t.path / "link.xml";
    fs::create_symlink(file, link);
    ASSERT_EQ(host::writeFileAtomically(link.string(), "third"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(file), "third");
    // Nothing is left beside the file.
    int entries = 0;
    // A dot name adds 100 and any other adds 1: the file and its link give 2, one hidden leftover
    // 102.
    for (auto& e : fs::directory_iterator(t.path)) entries += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(entries, 2);
}

TEST(AtomicWrite, AFolderThatCannotHoldTheFileLeavesNothing) {
    TempDir t;
    const fs::path notAFolder = t.path / "plain";
    std::ofstream(notAFolder) << "x";
    // The parent is a regular file, so nothing can be created below it.
    EXPECT_NE(host::writeFileAtomically((notAFolder / "net.xml").string(), "data"), "");
    EXPECT_EQ(read(notAFolder), "x");
}
