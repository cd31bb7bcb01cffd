/*
 * Checks on a real file system that a file is replaced as a whole, with its permissions and links
 * respected, and that leftovers of interrupted saves are cleared away. writeFileAtomically returns
 * an empty string on success and an error text otherwise, so the tests compare its result with "".
 * Each test works in its own TempDir, which is removed at the end. The calls to chmod, flock and
 * utimensat tie the tests to POSIX systems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/atomic_file.h"

namespace fs = std::filesystem;

namespace {
// Returns an empty string for a file that cannot be opened, so a missing file and an empty one
// look the same here.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The process id keeps test programs running side by side apart. Tests within one process get the
// same path, so the destructor must clear it before the next begins.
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
    // The mask drops the file type bits. The mode set between the two writes must outlive the
    // replacement.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const fs::path link = t.path / "link.xml";
    fs::create_symlink(file, link);
    ASSERT_EQ(host::writeFileAtomically(link.string(), "third"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(file), "third");
    // Nothing is left beside the file.
    int entries = 0;
    // A hidden name counts 100, so one leftover temporary cannot pass for an expected file. The
    // two visible entries, net.xml and link.xml, give exactly 2.
    for (auto& e : fs::directory_iterator(t.path)) entries += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(entries, 2);
}

TEST(AtomicWrite, AFolderThatCannotHoldTheFileLeavesNothing) {
    TempDir t;
    // A plain file stands where the path needs a folder, so no temporary can be created in it.
    const fs::path notAFolder = t.path / "plain";
    std::ofstream(notAFolder) << "x";
    EXPECT_NE(host::writeFileAtomically((notAFolder / "net.xml").string(), "data"), "");
    EXPECT_EQ(read(notAFolder), "x");
}

TEST(AtomicWrite, ALinkNamesTheFileItPointsToOrTheWriteIsRefused) {
    TempDir t;
    struct Case {
        const char* link;
        const char* to;
        const char* written;  // the file that gets the data, or nullptr when refused
    } cases[] = {
        {"dangling.xml", "gone.xml", "gone.xml"},
        {"chain.xml", "dangling.xml", "gone.xml"},
        {"loop.xml", "loop.xml", nullptr},
        {"nofolder.xml", "missing/net.xml", nullptr},
    };
    // The order of the cases matters: chain.xml points to dangling.xml, the link made in the first
    // round. Links stay between rounds, while gone.xml is removed so that each write has to create
    // it anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove(t.path / "gone.xml");
        // is_symlink looks at the link itself; exists would follow it and report false for a
        // dangling one.
        if (!fs::is_symlink(t.path / c.link)) fs::create_symlink(c.to, t.path / c.link);
        const std::string err = host::writeFileAtomically((t.path / c.link).string(), "data");
        EXPECT_TRUE(fs::is_symlink(t.path / c.link));
        if (c.written) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(read(t.path / c.written), "data");
        } else {
            EXPECT_NE(err, "");
            EXPECT_FALSE(fs::exists(t.path / "gone.xml"));
        }
    }
    // Replacing, a link is what goes; the file behind it stays.
    std::ofstream(t.path / "victim.txt") << "keep";
    fs::create_symlink("victim.txt", t.path / "net.xml.bak");
    ASSERT_EQ(host::writeFileAtomically((t.path / "net.xml.bak").string(), "former", host::Links::Replace), "");
    EXPECT_FALSE(fs::is_symlink(t.path / "net.xml.bak"));
    EXPECT_EQ(read(t.path / "net.xml.bak"), "former");
    EXPECT_EQ(read(t.path / "victim.txt"), "keep");
}

TEST(AtomicWrite, StaleTemporariesOfOurOwnGoAndNothingElse) {
    TempDir t;
    std::ofstream(t.path / "net.xml") << "net";
    auto make = [&](const std::string& name, bool old) {
        std::ofstream(t.path / name) << "partial";
        if (old) {
            // A modification time long before this process started, set on access and change
            // alike, marks the file as left over from an earlier run.
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            ::utimensat(AT_FDCWD, (t.path / name).c_str(), past, AT_SYMLINK_NOFOLLOW);
        }
    };
    make(".net.xml.ngtmp-Ab12Cd", true);       // left by a killed save: goes
    make(".net.xml.Xy34Zw", true);             // the naming of earlier builds, beside its file: goes
    make(".notes.Xy34Zw", true);               // not beside a file of that name: stays
    make(".settings.json.ngtmp-Qq11Rr", false);  // newer than this process (another's, being written): stays
    make(".net.xml.ngtmp-Held01", true);       // a writer still holds it: stays
    make("net.xml.ngtmp-Ab12Cd", true);        // not hidden, not ours: stays
    const int held = ::open((t.path / ".net.xml.ngtmp-Held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock belongs to the open file and not to the process, so this lock also holds against
    // another open within the same test.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    fs::create_symlink("net.xml", t.path / ".net.xml.ngtmp-Link01");

    // Two go: the old temporary with the current naming and the one with the earlier naming.
    EXPECT_EQ(host::removeStaleTemporaries(t.path.string()), 2);
    ::close(held);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(t.path)) left.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".net.xml.ngtmp-Held01", ".net.xml.ngtmp-Link01", ".notes.Xy34Zw",
                                              ".settings.json.ngtmp-Qq11Rr", "net.xml", "net.xml.ngtmp-Ab12Cd"}));
}
