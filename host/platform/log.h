#pragma once
// The diagnostic log: one line per event, to standard error, to an optional file, and to an
// in-memory capture that tests read.
#include <string>
#include <string_view>
#include <vector>

namespace host::log {

void line(std::string_view text);          // a plain line (the app's own log lines)
void error(std::string_view text);         // a diagnostic line, prefixed "error: "

// Also append every line to this file (empty path: stop).
void setFile(const std::string& path);
// Stop writing to standard error (tests keep their output quiet).
void setQuiet(bool quiet);
bool isQuiet();

// Capture for tests: lines written since the last clear.
void startCapture();
std::vector<std::string> captured();
void clearCapture();
bool capturedContains(std::string_view fragment);

}  // namespace host::log
