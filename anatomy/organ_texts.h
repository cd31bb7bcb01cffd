#pragma once
// The organ entries of the six information screens, from anatomy/organ_texts.json (built into
// the program), by screen component name: "Skeleton", "muscleScripts", "HeartScript",
// "LungsScripts", "StomchScripts", "CirculaoryScripts". Each entry has its text and its part's
// place on the screen's diagram figure (anatomy/figures.h), in the figure's units.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"

namespace anatomy {

// The entries of one screen, in index order; empty for a name that has none. Parsed at
// first use; a malformed document logs one line and leaves every screen empty, a malformed
// entry leaves its screen empty.
const std::vector<std::string>& organEntries(std::string_view screen);
// The places of the same entries on the screen's figure, in the same order.
const std::vector<host::Vec2>& organPlaces(std::string_view screen);
// Every screen name.
const std::vector<std::string>& organScreens();
// The title of an entry: the text of its first colour tag, without the colon; empty when the
// entry does not start with one.
std::string organTitle(const std::string& entry);

}  // namespace anatomy
