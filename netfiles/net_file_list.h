#pragma once
// The net files to choose from when "Open" finds no file of the name typed: the plain files of
// the data folder's "Data" by name, then the recovery copies, newest first.
#include <cstdint>
#include <string>
#include <vector>

namespace netfiles {

struct NetFileEntry {
    std::string name;    // relative to "Data" (".recovery/..." for a recovery copy)
    int neurons = 0;     // "N" elements in the file
    std::uintmax_t bytes = 0;
    std::string time;    // last written, "YYYY-MM-DD HH:MM" local time
};

std::vector<NetFileEntry> listNetFiles();

// One line of the list: name, neurons, size, time.
std::string describe(const NetFileEntry& e);

}  // namespace netfiles
