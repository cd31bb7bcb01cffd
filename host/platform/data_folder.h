#pragma once
// The application's data folder: $NEUROGARDEN_DATA, else $XDG_DATA_HOME/neurogarden, else
// ~/.local/share/neurogarden; an explicit folder (--data-dir) overrides all of them.
#include <string>
#include <string_view>

namespace host {

// Where the data folder is, in the words of the help and the manual.
inline constexpr std::string_view kDataFolderRule =
    "$NEUROGARDEN_DATA, else $XDG_DATA_HOME/neurogarden, else ~/.local/share/neurogarden";

// The folder in use (no trailing slash).
const std::string& dataFolder();
// Chooses the folder: `overrideDir` when not empty, else from the environment.
void setDataFolder(const std::string& overrideDir = "");
// Creates the data folder and its "Data" subfolder; returns false (and logs) when it cannot.
bool ensureDataFolder();
// The settings file beside the data folder's contents.
std::string settingsPath();

// What an installed program keeps beside itself: share/neurogarden in the folder above the
// running program's own (PREFIX/bin/neurogarden reads PREFIX/share/neurogarden), or empty
// when there is none, as for a program run from its build folder.
const std::string& programShareFolder();

}  // namespace host
