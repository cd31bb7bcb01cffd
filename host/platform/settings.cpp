/*
 * Keeps one in-memory JSON object in step with its file. The getters call refresh, which parses
 * again only when the file's inode or modification time differs from the remembered stamp. The
 * setters hand a small change function to update, which locks, refreshes, applies the change and
 * writes the whole object back. With an empty path both skip the disk and work on values_ alone.
 */
#include "host/platform/settings.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/log.h"

namespace host {

namespace {
std::unique_ptr<Settings>& global() {
    static std::unique_ptr<Settings> s = std::make_unique<Settings>();
    return s;
}

// An exclusive lock on PATH.lock for as long as it lives (none when the file cannot be made:
// the write then goes ahead unguarded, as a single process would).
class FileLock {
public:
    // The lock sits on a separate file because each write swaps the settings file for a new inode;
    // a lock on the old inode would not hold back a process opening the new one.
    explicit FileLock(const std::string& path) : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};
}  // namespace

Settings& settings() { return *global(); }
// Destroys the former store, so references taken from settings() before this call end here; s must
// not be null.
void setSettings(std::unique_ptr<Settings> s) { global() = std::move(s); }

Settings::Settings(std::string path) : path_(std::move(path)) { refresh(); }

void Settings::refresh() const {
    if (path_.empty()) return;
    struct stat st{};
    if (::stat(path_.c_str(), &st) != 0) {
        // No file (yet, or any more after another process's failed write): nothing stored.
        if (readInode_ != 0) values_ = nlohmann::json::object();
        // Zero means no file has been read. Values kept after a failed first write therefore
        // survive later refreshes while the file is still missing.
        readInode_ = 0;
        return;
    }
    if (st.st_ino == readInode_ && st.st_mtim.tv_sec == readTime_.tv_sec && st.st_mtim.tv_nsec == readTime_.tv_nsec)
        return;
    // Stamped before parsing, so a broken file is logged once per version rather than at each
    // read.
    readInode_ = st.st_ino;
    readTime_ = st.st_mtim;
    std::ifstream in(path_);
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        values_ = j.is_object() ? std::move(j) : nlohmann::json::object();
    } catch (const std::exception& e) {
        log::error("settings file " + path_ + " is not valid JSON; starting empty (" + e.what() + ")");
        values_ = nlohmann::json::object();
    }
}

template <class F>
bool Settings::update(F&& change) {
    if (path_.empty()) {
        change(values_);
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // Once obtained, held until return, so the stat after the write still sees our own file and
    // not another locking writer's.
    FileLock lock(path_);
    refresh();
    change(values_);
    std::string err = writeFileAtomically(path_, values_.dump(2) + "\n");
    if (!err.empty()) {
        log::error("settings not saved: " + err);
        return false;
    }
    // Our own write: no need to read it back.
    struct stat st{};
    if (::stat(path_.c_str(), &st) == 0) {
        readInode_ = st.st_ino;
        readTime_ = st.st_mtim;
    }
    return true;
}

bool Settings::hasKey(const std::string& key) const {
    refresh();
    return values_.contains(key);
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    refresh();
    auto it = values_.find(key);
    // A value of another type counts as missing.
    if (it == values_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

int Settings::getInt(const std::string& key, int fallback) const {
    refresh();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    return it->get<int>();
}

void Settings::setString(const std::string& key, const std::string& value) {
    update([&](nlohmann::json& j) { j[key] = value; });
}

void Settings::setInt(const std::string& key, int value) {
    update([&](nlohmann::json& j) { j[key] = value; });
}

void Settings::deleteAll() {
    update([](nlohmann::json& j) { j = nlohmann::json::object(); });
}

}  // namespace host
