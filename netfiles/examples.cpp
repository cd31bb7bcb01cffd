/*
 * Writes the built-in nets whose path does not exist yet, so a repeated call only fills gaps. A
 * failed write is logged and the remaining nets are still tried.
 */
#include "netfiles/examples.h"

#include <filesystem>
#include <string>

#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "netfiles/net_files.h"

namespace netfiles {

int installExampleNets() {
    int written = 0;
    for (const ExampleNet& e : exampleNets()) {
        const std::string path = netFilePath(std::string(e.name));
        std::error_code ec;
        // With the error code, exists does not throw; a failed check counts as missing and the
        // write is tried.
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
