/*
 * Keeps one data folder for the whole process, taken from an override or the environment, and
 * derives the settings path and the "Data" subfolder from it. Once chosen it stays, so a later
 * change of the environment counts only after another setDataFolder call.
 */
#include "host/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "host/platform/log.h"

namespace host {

namespace {
std::string& folder() {
    static std::string f;
    return f;
}
std::string fromEnvironment() {
    // A variable set to an empty string counts as unset, here and below.
    if (const char* d = std::getenv("NEUROGARDEN_DATA"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/neurogarden";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/neurogarden";
    return "./neurogarden-data";
}
}  // namespace

const std::string& dataFolder() {
    if (folder().empty()) folder() = fromEnvironment();
    return folder();
}

void setDataFolder(const std::string& overrideDir) {
    // Trailing slashes go, but a lone "/" stays: "/srv/ng//" becomes "/srv/ng".
    std::string f = overrideDir.empty() ? fromEnvironment() : overrideDir;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    folder() = f;
}

bool ensureDataFolder() {
    std::error_code ec;
    // Folders that already exist are no error.
    std::filesystem::create_directories(std::filesystem::path(dataFolder()) / "Data", ec);
    if (ec) {
        log::error("cannot create the data folder " + dataFolder() + "/Data: " + ec.message());
        return false;
    }
    return true;
}

std::string settingsPath() { return dataFolder() + "/settings.json"; }

const std::string& programShareFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec || self.empty()) return std::string();
        // Drops the program's name, then its folder: /opt/ng/bin/neurogarden gives
        // /opt/ng/share/neurogarden.
        fs::path share = self.parent_path().parent_path() / "share" / "neurogarden";
        return fs::is_directory(share, ec) ? share.string() : std::string();
    }();
    return folder;
}

}  // namespace host
