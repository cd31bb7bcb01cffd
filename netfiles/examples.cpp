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

const std::vector<ExampleNet>& exampleNets() {
    static const std::vector<ExampleNet> nets = [] {
        std::vector<ExampleNet> v;
        for (const host::EmbeddedFile& f : embedded::files) v.push_back({f.name, f.bytes});
        std::sort(v.begin(), v.end(), [](const ExampleNet& a, const ExampleNet& b) { return a.name < b.name; });
        return v;
    }();
    return nets;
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
        if (std::filesystem::exists(path, ec)) continue;
        std::string err = host::writeFileAtomically(path, std::string(e.text));
        if (!err.empty()) {
            host::log::error("example net " + std::string(e.name) + " not installed: " + err);
            continue;
        }
        ++written;
    }
    return written;
}

}  // namespace netfiles
