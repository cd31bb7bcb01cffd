#pragma once
// The advertising account's identifiers and the house adverts' settings, read from
// anatomy/adverts.json, which is built into the program.
#include <string>

#include "host/platform/adverts.h"

namespace anatomy {

struct AdvertSettings {
    std::string appID;
    std::string bannerID;
    std::string fullScreenAdID;
    host::ads::HouseAdConfig house;
};

// Parsed at first use. A value that is missing or of the wrong type keeps its default
// (empty identifiers, HouseAdConfig's values) and logs one line.
const AdvertSettings& advertSettings();
// The same reading, from any JSON text (tests).
AdvertSettings parseAdvertSettings(const std::string& json);

}  // namespace anatomy
