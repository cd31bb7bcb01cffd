/*
 * Stores time-stamped copies of nets in two folders and thins them out afterwards. Both keep
 * functions create the folder, pick an unused name, write the copy and then prune, so a failed
 * write returns before any older copy is removed. History copies are counted per net name,
 * recovery copies over the whole folder. Pruning relies on the fixed width of the stamp, which
 * lets a plain name sort stand for age.
 */
#include "netfiles/file_copies.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "netfiles/net_files.h"

namespace netfiles {

namespace fs = std::filesystem;

namespace {

// Local time to the millisecond, in a form that sorts as it runs.
std::string stamp() {
    // Seconds and milliseconds come from one clock reading, so they belong to the same moment.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[96];
    // Zero padding gives each field a fixed width: 9 seconds and 42 ms end in "09-042". isStamped
    // checks for this same shape, so the two must change together.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string flat(std::string name) {
    // A '/' left in the name would point into a subfolder, which prune does not search:
    // "sub/net.xml" becomes "sub%net.xml".
    std::replace(name.begin(), name.end(), '/', '%');
    return name;
}

// A path in `folder` for `file` that no file has yet (a second copy within the same
// millisecond gets a number).
fs::path freshPath(const fs::path& folder, const std::string& stem, const std::string& ext) {
    fs::path p = folder / (stem + ext);
    std::error_code ec;
    // The number goes before ext: "S.xml" is followed by "S.2.xml". With an empty ext, as for
    // recovery copies, it ends the name. If exists fails it returns false, and the loop ends.
    for (int n = 2; fs::exists(p, ec); ++n) p = folder / (stem + "." + std::to_string(n) + ext);
    return p;
}

// Removes the oldest files of `folder` whose names `belong`, keeping kKeptCopies. The names
// begin with their time, or end with it before ".xml": sorting by name sorts by time.
template <class Belongs>
void prune(const fs::path& folder, Belongs&& belongs) {
    std::error_code ec;
    std::vector<fs::path> copies;
    // A folder that cannot be opened gives an empty walk through ec, not an exception.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && belongs(e.path().filename().string())) copies.push_back(e.path());
    if (copies.size() <= kKeptCopies) return;
    std::sort(copies.begin(), copies.end());
    // With 12 copies and 10 kept, indices 0 and 1, the two oldest, are removed.
    for (std::size_t i = 0; i + kKeptCopies < copies.size(); ++i) fs::remove(copies[i], ec);
}

// "<stamp>.xml" or "<stamp>.<n>.xml": what follows a copy's name.
bool isStamped(const std::string& rest) {
    static const char kPattern[] = "dddddddd-dddddd-ddd";
    // The pattern has 19 characters without its terminator, and ".xml" adds 4, so anything below
    // 23 is too short to index.
    if (rest.size() < sizeof kPattern - 1 + 4) return false;
    for (std::size_t i = 0; i + 1 < sizeof kPattern; ++i)
        if (kPattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(rest[i])) : rest[i] != kPattern[i]) return false;
    std::string tail = rest.substr(sizeof kPattern - 1);
    if (tail == ".xml") return true;
    // The shortest numbered tail is ".2.xml", 6 characters; what lies between the first dot and
    // ".xml" must be digits.
    if (tail.size() < 6 || tail[0] != '.' || tail.compare(tail.size() - 4, 4, ".xml") != 0) return false;
    return std::all_of(tail.begin() + 1, tail.end() - 4, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool readAll(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file leaves out empty and still counts as read: the failbit this sets is on s,
    // which is not tested.
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

std::string historyFolder() { return netFilePath(".history"); }
std::string recoveryFolder() { return netFilePath(".recovery"); }

std::string keepHistoryCopy(const std::string& name) {
    const fs::path file = netFilePath(name);
    std::error_code ec;
    // A first save under a new name has no former version, which is not an error.
    if (!fs::is_regular_file(file, ec)) return "";
    const fs::path folder = historyFolder();
    fs::create_directories(folder, ec);
    std::string text;
    if (!readAll(file, text)) return "cannot read " + file.string() + " to keep its former version";
    // Used both to name the copy and to find its siblings below, so the two cannot drift apart.
    const std::string prefix = flat(name) + ".";
    const fs::path copy = freshPath(folder, prefix + stamp(), ".xml");
    if (std::string err = host::writeFileAtomically(copy.string(), text); !err.empty())
        return "cannot keep its former version in " + folder.string() + ": " + err;
    // The prefix alone is too wide: for a net named "a", "a." also starts the copies of "a.xml".
    // There the rest begins with "xml." and isStamped rejects it.
    prune(folder, [&](const std::string& f) { return f.compare(0, prefix.size(), prefix) == 0 && isStamped(f.substr(prefix.size())); });
    return "";
}

std::string keepRecoveryCopy(const std::string& document, const std::string& name) {
    const fs::path folder = recoveryFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The stamp leads here, so copies of different nets sort together by time.
    const fs::path copy = freshPath(folder, stamp() + "-" + flat(name.empty() ? "untitled.xml" : name), "");
    if (std::string err = host::writeFileAtomically(copy.string(), document); !err.empty()) {
        host::log::error("cannot keep the discarded net in " + folder.string() + ": " + err);
        return "";
    }
    // Each regular file in this folder counts towards the limit, whatever its name.
    prune(folder, [](const std::string&) { return true; });
    return ".recovery/" + copy.filename().string();
}

}  // namespace netfiles
