/*
 * Sends each line to standard error, the log file and the capture list, each with its own switch,
 * through the single function write(). The mutex keeps lines from different threads whole.
 */
#include "host/platform/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace host::log {
namespace {
std::mutex mu;  // the advert service may log from its own thread
std::ofstream file;
bool quiet = false;
bool capturing = false;
std::vector<std::string> lines;

void write(std::string_view text) {
    std::lock_guard lock(mu);
    if (!quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file.is_open()) {
        file << text << '\n';
        // Flushed per line, so the file is current even if the process dies right after.
        file.flush();
    }
    if (capturing) lines.emplace_back(text);
}
}  // namespace

void line(std::string_view text) { write(text); }
// Prefix and text are joined first, so they reach write() as one line under one lock.
void error(std::string_view text) { write(std::string("error: ").append(text)); }

void setFile(const std::string& path) {
    std::lock_guard lock(mu);
    if (file.is_open()) file.close();
    // If opening fails, is_open() stays false and write() skips the file.
    if (!path.empty()) file.open(path, std::ios::app);
}
void setQuiet(bool q) { quiet = q; }
bool isQuiet() { return quiet; }

void startCapture() {
    std::lock_guard lock(mu);
    capturing = true;
    lines.clear();
}
std::vector<std::string> captured() {
    std::lock_guard lock(mu);
    return lines;
}
void clearCapture() {
    std::lock_guard lock(mu);
    // Capturing stays on; only the lines so far are dropped.
    lines.clear();
}
bool capturedContains(std::string_view fragment) {
    std::lock_guard lock(mu);
    for (auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace host::log
