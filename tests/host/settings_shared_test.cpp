// Two processes on one settings file: each write changes only its own key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "host/platform/settings.h"

namespace fs = std::filesystem;

namespace {
// A directory named after the process id, so test processes running at once do not share a
// settings file. It is removed with the object.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("ng_settings_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string file() const { return (path / "settings.json").string(); }
};
}  // namespace

TEST(SharedSettings, AWriteChangesOnlyItsOwnKeyAndReadsSeeTheOtherProcess) {
    TempDir t;
    // Two Settings objects on one file play the two processes; neither is told of the other's
    // writes except through the file.
    host::Settings workbench(t.file()), anatomy(t.file());
    workbench.setString("Path", "a.xml");
    anatomy.setInt("training", 1);  // the browser finishes its tutorial
    workbench.setString("Path", "b.xml");  // the workbench saves afterwards
    EXPECT_EQ(anatomy.getString("Path"), "b.xml");
    EXPECT_EQ(host::Settings(t.file()).getInt("training"), 1);

    // A Reset in one is not undone by the other's next write.
    anatomy.deleteAll();
    EXPECT_FALSE(workbench.hasKey("training"));
    // This write must start from the file as it is now; saving values remembered from before would
    // bring "training" back.
    workbench.setString("Path", "c.xml");
    host::Settings fresh(t.file());
    EXPECT_FALSE(fresh.hasKey("training"));
    EXPECT_EQ(fresh.getString("Path"), "c.xml");
}

TEST(SharedSettings, WritesOfProcessesRunningAtOnceAreAllKept) {
    TempDir t;
    constexpr int kProcesses = 4, kKeys = 40;
    pid_t children[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // The child opens the file itself after the fork and leaves through _exit, which skips
            // destructors, so its copy of TempDir does not delete the directory under the others.
            host::Settings s(t.file());
            for (int k = 0; k < kKeys; ++k) s.setInt("p" + std::to_string(p) + "k" + std::to_string(k), k);
            ::_exit(0);
        }
    }
    // All children must have ended before the file is read, or keys could still be missing.
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        EXPECT_EQ(status, 0);
    }
    // The default of -1 tells a lost key from k = 0, which is a stored value.
    host::Settings all(t.file());
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeys; ++k) EXPECT_EQ(all.getInt("p" + std::to_string(p) + "k" + std::to_string(k), -1), k);
}
