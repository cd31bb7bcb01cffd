#pragma once
// The application's data folder: $NEUROGARDEN_DATA, else $XDG_DATA_HOME/neurogarden, else
// ~/.local/share/neurogarden; an explicit folder (--data-dir) overrides all of them.
#include <string>

namespace host {

// The folder in use (no trailing slash).
const std::string& dataFolder();
// Chooses the folder: `overrideDir` when not empty, else from the environment.
void setDataFolder(const std::string& overrideDir = "");
// Creates the data folder and its "Data" subfolder; returns false (and logs) when it cannot.
bool ensureDataFolder();
// The settings file beside the data folder's contents.
std::string settingsPath();

}  // namespace host
