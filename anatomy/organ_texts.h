#pragma once
// The organ entries of the six information screens, from anatomy/organ_texts.json (built into
// the program), by screen component name: "Skeleton", "muscleScripts", "HeartScript",
// "LungsScripts", "StomchScripts", "CirculaoryScripts".
#include <string>
#include <string_view>
#include <vector>

namespace anatomy {

// The entries of one screen, in index order; empty for a name that has none. Parsed at
// first use; a malformed document logs one line and leaves every screen empty.
const std::vector<std::string>& organEntries(std::string_view screen);
// Every screen name.
const std::vector<std::string>& organScreens();
// The title of an entry: the text of its first colour tag, without the colon; empty when the
// entry does not start with one.
std::string organTitle(const std::string& entry);

}  // namespace anatomy
