#pragma once
// The key/value settings store: string and integer keys kept in one JSON file. Several
// processes may share the file: each write takes a lock on a file beside it, reads the file
// afresh, changes only its own key and replaces the file atomically; reads see the file as
// the latest write left it.
#include <memory>
#include <string>
#include <sys/types.h>
#include <ctime>

#include <nlohmann/json.hpp>

#include "host/platform/atomic_file.h"

namespace host {

class Settings {
public:
    // Empty path: kept in memory only (tests).
    explicit Settings(std::string path = "");
    bool hasKey(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    // Each write logs a failure and keeps the value in memory.
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    // Clears every key, those other processes wrote too.
    void deleteAll();
    const std::string& path() const { return path_; }

private:
    // Under the lock: reads the file afresh, applies the change, writes it back.
    template <class F>
    bool update(F&& change);
    // Reads the file again when it was replaced since the last read.
    void refresh() const;
    std::string path_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    // What the file was when last read: a replaced file has a new inode.
    mutable ino_t readInode_ = 0;
    mutable timespec readTime_{};
};

// The process-wide store the components use; set up by the application at start.
Settings& settings();
void setSettings(std::unique_ptr<Settings> s);

}  // namespace host
