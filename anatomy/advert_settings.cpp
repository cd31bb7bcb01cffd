/*
 * Turns the adverts.json text built into the program into an AdvertSettings, one key at a time, so
 * that a bad value costs only its own field. Problems are logged and the caller still gets a
 * usable object. The accessor parses on its first call and hands out that same constant object
 * from then on.
 */
#include "anatomy/advert_settings.h"

#include <cstddef>

#include <nlohmann/json.hpp>

#include "host/platform/embedded_files.h"
#include "host/platform/log.h"

namespace anatomy {

namespace embedded {
extern const std::span<const host::EmbeddedFile> files;
}  // namespace embedded

namespace {
template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        host::log::error(std::string("advert settings: \"") + key + "\" is missing");
        return;
    }
    try {
        // The assignment happens only after the conversion succeeds, so on a throw the field keeps
        // the value it came in with.
        out = it->get<T>();
    } catch (const std::exception&) {
        host::log::error(std::string("advert settings: \"") + key + "\" has the wrong type");
    }
}
}  // namespace

AdvertSettings parseAdvertSettings(const std::string& text) {
    AdvertSettings s;
    // With exceptions turned off, broken text gives a discarded value; that is not an object
    // either, so it meets the same check as a top-level array.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        host::log::error("advert settings: not a JSON object");
        return s;
    }
    read(j, "appID", s.appID);
    read(j, "bannerID", s.bannerID);
    read(j, "fullScreenAdID", s.fullScreenAdID);
    auto house = j.find("house");
    if (house != j.end() && house->is_object()) {
        auto& h = *house;
        auto& c = s.house;
        read(h, "loadSeconds", c.loadSeconds);
        read(h, "rewardedSeconds", c.rewardedSeconds);
        read(h, "bannerText", c.bannerText);
        read(h, "fullScreenTitle", c.fullScreenTitle);
        read(h, "fullScreenText", c.fullScreenText);
        read(h, "rewardedTitle", c.rewardedTitle);
        read(h, "rewardType", c.rewardType);
        read(h, "rewardAmount", c.rewardAmount);
    } else {
        host::log::error("advert settings: \"house\" is missing");
    }
    return s;
}

const AdvertSettings& advertSettings() {
    static const AdvertSettings s =
        parseAdvertSettings(std::string(host::embeddedFile(embedded::files, "adverts.json")));
    return s;
}

}  // namespace anatomy
