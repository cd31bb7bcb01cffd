#pragma once
// Copies kept beside the net files, so that no save and no "New" loses a net: the former
// version of every file a save replaces (in Data/.history/, the newest ten per file) and each
// net discarded with changes not saved (in Data/.recovery/, the newest ten).
#include <cstddef>
#include <string>

namespace netfiles {

constexpr std::size_t kKeptCopies = 10;

// The two folders (inside the data folder's "Data").
std::string historyFolder();
std::string recoveryFolder();

// Before a save replaces the file "Data/<name>": copies it into the history folder as
// "<name>.<YYYYMMDD-HHMMSS-mmm>.xml" (a '/' of the name as '%') and drops the oldest copies of
// that name beyond ten. Nothing when there is no such file. Returns "" or what failed.
std::string keepHistoryCopy(const std::string& name);

// Writes the document of a net being discarded into the recovery folder as
// "<YYYYMMDD-HHMMSS-mmm>-<name>" ("untitled.xml" without a name) and drops the oldest copies
// beyond ten. Returns the copy's name relative to "Data" (".recovery/..."), or "" when it
// could not be written (logged).
std::string keepRecoveryCopy(const std::string& document, const std::string& name);

}  // namespace netfiles
