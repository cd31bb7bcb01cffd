#pragma once
// The key/value settings store: string and integer keys kept in one JSON file, replaced
// atomically (a temporary file in the same folder, then a rename) on every write.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

class Settings {
public:
    // Empty path: kept in memory only (tests).
    explicit Settings(std::string path = "");
    bool hasKey(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void deleteAll();
    const std::string& path() const { return path_; }
    // Writes failures to the log and keeps the values in memory.
    bool save() const;

private:
    void load();
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
};

// The process-wide store the components use; set up by the application at start.
Settings& settings();
void setSettings(std::unique_ptr<Settings> s);

// Writes `data` to `path` whole: a temporary file beside it, flushed, then renamed over it.
// Returns an empty string, or what failed.
std::string writeFileAtomically(const std::string& path, const std::string& data);

}  // namespace host
