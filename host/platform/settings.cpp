/*
 * Holds string and integer keys in a JSON object in memory and mirrors the whole object to one
 * file. The constructor loads the file once; after that, lookups are answered from memory, and
 * each change updates memory first and then rewrites the file through writeFileAtomically. The
 * process-wide store is created on first use without a path, so it touches no file until
 * setSettings installs another one.
 */
#include "host/platform/settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/log.h"

namespace host {

namespace {
std::unique_ptr<Settings>& global() {
    static std::unique_ptr<Settings> s = std::make_unique<Settings>();
    return s;
}
}  // namespace

Settings& settings() { return *global(); }
// Destroys the previous store, so references taken earlier from settings() dangle. settings()
// dereferences the pointer unchecked, so `s` must not be null.
void setSettings(std::unique_ptr<Settings> s) { global() = std::move(s); }

std::string writeFileAtomically(const std::string& path, const std::string& data) {
    namespace fs = std::filesystem;
    fs::path target(path);
    // A link is followed, so the file it names is replaced and the link stays a link.
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // a/b.json the template is a/.b.json.XXXXXX; mkstemp replaces the X's in place, so it needs a
    // writable, null-terminated copy.
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return "cannot create a temporary file in " + dir.string();
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty data
    // skips it and gives an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.data());
            return "cannot write " + std::string(name.data());
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The replaced file keeps its permissions; a new one is readable by all, writable by us.
    struct stat old{};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // The data has to be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(name.data());
        return "cannot flush " + std::string(name.data());
    }
    if (std::rename(name.data(), target.c_str()) != 0) {
        ::unlink(name.data());
        return "cannot replace " + target.string();
    }
    // The rename itself reaches the disk only with the folder.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return "";
}

Settings::Settings(std::string path) : path_(std::move(path)) { load(); }

void Settings::load() {
    if (path_.empty()) return;
    std::ifstream in(path_);
    if (!in) return;
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        // Valid JSON that is not an object, such as a list, is ignored, so values_ stays an object
        // for the key lookups.
        if (j.is_object()) values_ = std::move(j);
    } catch (const std::exception& e) {
        log::error("settings file " + path_ + " is not valid JSON; starting empty (" + e.what() + ")");
    }
}

bool Settings::save() const {
    if (path_.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // A folder that could not be created shows up here, when the temporary file cannot be made in
    // it.
    std::string err = writeFileAtomically(path_, values_.dump(2) + "\n");
    if (!err.empty()) {
        log::error("settings not saved: " + err);
        return false;
    }
    return true;
}

bool Settings::hasKey(const std::string& key) const { return values_.contains(key); }

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    return fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // No conversion is tried: a stored 2.5 or "3" gives the fallback.
    if (it->is_number_integer()) return it->get<int>();
    return fallback;
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Settings::deleteAll() {
    values_ = nlohmann::json::object();
    save();
}

}  // namespace host
