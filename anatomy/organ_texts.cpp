#include "anatomy/organ_texts.h"

#include <cstddef>
#include <map>

#include <nlohmann/json.hpp>

#include "host/platform/embedded_files.h"
#include "host/platform/log.h"

namespace anatomy {

namespace embedded {
extern const std::span<const host::EmbeddedFile> files;
}  // namespace embedded

namespace {
using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

Table load() {
    Table t;
    nlohmann::json j = nlohmann::json::parse(host::embeddedFile(embedded::files, "organ_texts.json"), nullptr, false);
    if (!j.is_object()) {
        host::log::error("organ texts: the built-in document is not a JSON object");
        return t;
    }
    for (auto& [name, list] : j.items()) {
        if (!list.is_array()) {
            host::log::error("organ texts: \"" + name + "\" is not a list");
            continue;
        }
        std::vector<std::string> entries;
        for (auto& e : list) {
            if (!e.is_string()) {
                host::log::error("organ texts: an entry of \"" + name + "\" is not a string");
                entries.clear();
                break;
            }
            entries.push_back(e.get<std::string>());
        }
        t.emplace(name, std::move(entries));
    }
    return t;
}

const Table& table() {
    static const Table t = load();
    return t;
}
}  // namespace

const std::vector<std::string>& organEntries(std::string_view screen) {
    static const std::vector<std::string> none;
    auto it = table().find(screen);
    return it == table().end() ? none : it->second;
}

const std::vector<std::string>& organScreens() {
    static const std::vector<std::string> names{"Skeleton",     "muscleScripts", "HeartScript",
                                                "LungsScripts", "StomchScripts", "CirculaoryScripts"};
    return names;
}

std::string organTitle(const std::string& entry) {
    static const std::string open = "<color=red>";
    static const std::string close = ":</color>";
    std::size_t a = entry.find(open);
    if (a == std::string::npos || entry.find_first_not_of('\n') != a) return "";
    a += open.size();
    std::size_t b = entry.find(close, a);
    if (b == std::string::npos) return "";
    return entry.substr(a, b - a);
}

}  // namespace anatomy
