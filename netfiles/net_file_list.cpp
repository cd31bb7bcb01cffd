/*
 * Builds the rows of a file chooser by scanning two folders and reading each regular file it
 * keeps. Listing turns every directory entry into a record with its size, neuron count and write
 * time, then sorts the two groups apart and joins them. Formatting a record as text is a separate
 * step that touches no file.
 */
#include "netfiles/net_file_list.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "netfiles/file_copies.h"
#include "netfiles/net_files.h"

namespace netfiles {

namespace fs = std::filesystem;

namespace {

// Neuron elements, counted without building the document (a list opens at once even with
// large files).
int countNeurons(const fs::path& p) {
    // A file that cannot be opened skips the loop and counts as 0.
    std::ifstream in(p, std::ios::binary);
    std::string chunk(1 << 16, '\0');
    std::string carry;
    int n = 0;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::string text = carry + chunk.substr(0, static_cast<std::size_t>(in.gcount()));
        // The space in the pattern keeps out longer element names that begin with N.
        for (std::size_t at = text.find("<N "); at != std::string::npos; at = text.find("<N ", at + 3)) ++n;
        // Two bytes, one less than the pattern, catch a tag split between chunks ("<N" then " ")
        // yet can't hold a whole one to be counted twice.
        carry = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    }
    return n;
}

std::string timeOf(const fs::path& p) {
    std::error_code ec;
    const auto ft = fs::last_write_time(p, ec);
    if (ec) return "";
    const auto sys = std::chrono::file_clock::to_sys(ft);
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[24];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

void add(std::vector<NetFileEntry>& out, const fs::directory_entry& e, const std::string& name) {
    std::error_code ec;
    NetFileEntry f;
    f.name = name;
    f.bytes = e.file_size(ec);
    f.neurons = countNeurons(e.path());
    f.time = timeOf(e.path());
    out.push_back(std::move(f));
}

}  // namespace

std::vector<NetFileEntry> listNetFiles() {
    std::vector<NetFileEntry> files, recovered;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& e : fs::directory_iterator(netFilePath(""), ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name[0] != '.') add(files, e, name);
    }
    for (const auto& e : fs::directory_iterator(recoveryFolder(), ec))
        if (e.is_regular_file(ec)) add(recovered, e, ".recovery/" + e.path().filename().string());
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
    // Descending by name, not by time: newest first holds only while recovery names sort
    // chronologically.
    std::sort(recovered.begin(), recovered.end(), [](auto& a, auto& b) { return a.name > b.name; });
    files.insert(files.end(), recovered.begin(), recovered.end());
    return files;
}

std::string describe(const NetFileEntry& e) {
    char size[32];
    // Units step at 1024: 1023 gives "1023 B", 1536 gives "1.5 KB".
    if (e.bytes < 1024) std::snprintf(size, sizeof size, "%ju B", e.bytes);
    else if (e.bytes < 1024 * 1024) std::snprintf(size, sizeof size, "%.1f KB", static_cast<double>(e.bytes) / 1024);
    else std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(e.bytes) / (1024 * 1024));
    return e.name + "   " + std::to_string(e.neurons) + (e.neurons == 1 ? " neuron   " : " neurons   ") + size + "   " +
           e.time;
}

}  // namespace netfiles
