/*
 * Parses the built-in organ document once into a table from screen name to texts and diagram
 * places, and answers lookups from it. The accessors return references into that static table, or
 * into one shared empty Screen for an unknown name, so callers need no copy. organTitle works on
 * the entry text alone and does not touch the table.
 */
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

// entries[i] and places[i] describe the same part; readEntry checks everything first and then
// appends to both, or to neither.
struct Screen {
    std::vector<std::string> entries;
    std::vector<host::Vec2> places;
};
using Table = std::map<std::string, Screen, std::less<>>;

// One entry: {"at": [x, y], "text": "..."}; false when it is not that.
bool readEntry(const nlohmann::json& e, Screen& into) {
    if (!e.is_object()) return false;
    auto text = e.find("text");
    auto at = e.find("at");
    if (text == e.end() || !text->is_string() || at == e.end() || !at->is_array() || at->size() != 2 ||
        !(*at)[0].is_number() || !(*at)[1].is_number())
        return false;
    into.entries.push_back(text->get<std::string>());
    into.places.push_back({(*at)[0].get<float>(), (*at)[1].get<float>()});
    return true;
}

Table load() {
    Table t;
    // With exceptions turned off, a syntax error yields a discarded value, which the object test
    // below rejects just as it does an array or a number.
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
        Screen screen;
        for (auto& e : list) {
            if (!readEntry(e, screen)) {
                host::log::error("organ texts: an entry of \"" + name + "\" is not {\"at\": [x, y], \"text\": \"...\"}");
                // Callers pick entries by index, and skipping just the bad one would shift those
                // after it, so the screen is stored empty.
                screen = {};
                break;
            }
        }
        t.emplace(name, std::move(screen));
    }
    return t;
}

const Table& table() {
    // The first caller parses; later calls reuse the result, so load errors are logged once.
    static const Table t = load();
    return t;
}

const Screen& screenOf(std::string_view name) {
    static const Screen none;
    auto it = table().find(name);
    return it == table().end() ? none : it->second;
}

}  // namespace

const std::vector<std::string>& organEntries(std::string_view screen) { return screenOf(screen).entries; }

const std::vector<host::Vec2>& organPlaces(std::string_view screen) { return screenOf(screen).places; }

const std::vector<std::string>& organScreens() {
    static const std::vector<std::string> names{"Skeleton",     "muscleScripts", "HeartScript",
                                                "LungsScripts", "StomchScripts", "CirculaoryScripts"};
    return names;
}

std::string organTitle(const std::string& entry) {
    static const std::string open = "<color=red>";
    static const std::string close = ":</color>";
    std::size_t a = entry.find(open);
    // Only newlines may stand before the tag; even a space there gives an empty title.
    if (a == std::string::npos || entry.find_first_not_of('\n') != a) return "";
    // For a newline, the opening tag and then "Skull" with the closing part, a goes from 1 to 12
    // past the 11-character tag, b is 17, and the result is "Skull".
    a += open.size();
    std::size_t b = entry.find(close, a);
    if (b == std::string::npos) return "";
    return entry.substr(a, b - a);
}

}  // namespace anatomy
