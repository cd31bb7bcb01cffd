/*
 * Turns the embedded example files into a name-sorted list and copies them to the paths
 * netFilePath gives. The list is the shared source: installExampleNets walks it and hands each
 * missing example to installExampleNet, which writes the text unchanged. Separately, description
 * and details split a document's opening comment at its first newline.
 */
#include "netfiles/examples.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/platform/data_folder.h"
#include "host/platform/embedded_files.h"
#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "netfiles/net_files.h"

namespace netfiles {

namespace embedded {
extern const std::span<const host::EmbeddedFile> files;
}  // namespace embedded

// Filled on the first call and shared by later ones, so the reference stays valid. Names compare
// byte by byte: "B.xml" comes before "a.xml".
const std::vector<ExampleNet>& exampleNets() {
    static const std::vector<ExampleNet> nets = [] {
        std::vector<ExampleNet> v;
        for (const host::EmbeddedFile& f : embedded::files) v.push_back({f.name, f.bytes});
        std::sort(v.begin(), v.end(), [](const ExampleNet& a, const ExampleNet& b) { return a.name < b.name; });
        return v;
    }();
    return nets;
}

namespace {

std::string trimmed(std::string_view s) {
    // Strips just spaces and newlines. In a blank string both searches give npos, so testing first
    // is enough.
    const auto first = s.find_first_not_of(" \n"), last = s.find_last_not_of(" \n");
    return first == std::string_view::npos ? "" : std::string(s.substr(first, last - first + 1));
}

// The comment the document opens with.
std::string_view openingComment(const ExampleNet& e) {
    const std::string_view t = e.text;
    const std::size_t b = t.find("<!--");
    // The comment must hold the first '<' of the text: for "<a><!-- x -->" the first '<' is at 0
    // and the comment at 3, so the result is empty.
    if (b == std::string_view::npos || t.find('<') != b) return {};
    const std::size_t end = t.find("-->", b);
    return end == std::string_view::npos ? std::string_view{} : t.substr(b + 4, end - b - 4);
}

}  // namespace

std::string description(const ExampleNet& e) {
    const std::string_view c = openingComment(e);
    return trimmed(c.substr(0, c.find('\n')));
}

std::string details(const ExampleNet& e) {
    const std::string_view c = openingComment(e);
    const std::size_t nl = c.find('\n');
    if (nl == std::string_view::npos) return "";
    std::string d;
    for (char ch : c.substr(nl + 1)) {
        // A newline counts as a space and a run of spaces shrinks to one, so "a\n   b" becomes "a
        // b"; one space may remain at the end for trimmed to remove.
        if (ch == '\n') ch = ' ';
        if (ch == ' ' && (d.empty() || d.back() == ' ')) continue;
        d += ch;
    }
    return trimmed(d);
}

std::string installExampleNet(const ExampleNet& e) {
    const std::string path = netFilePath(std::string(e.name));
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return "";
    return host::writeFileAtomically(path, std::string(e.text));
}

std::string installedExamplePath(const std::string& name) {
    const std::string& share = host::programShareFolder();
    return share.empty() ? std::string() : share + "/examples/" + name;
}

int installExampleNets() {
    int written = 0;
    for (const ExampleNet& e : exampleNets()) {
        const std::string path = netFilePath(std::string(e.name));
        std::error_code ec;
        // Checked here as well because installExampleNet returns "" both for a written file and
        // for one already there, and the count must tell them apart.
        if (std::filesystem::exists(path, ec)) continue;
        if (std::string err = installExampleNet(e); !err.empty()) {
            host::log::error("example net " + std::string(e.name) + " not installed: " + err);
            // One failure does not stop the remaining examples.
            continue;
        }
        ++written;
    }
    return written;
}

}  // namespace netfiles
