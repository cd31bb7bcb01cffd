// libFuzzer target for the net loader: any input is loaded into a fresh workspace, and what
// was made is saved again. Neither may crash, hang, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>

#include "app/scenes/workspace_scene.h"
#include "host/platform/log.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    host::World w;
    app::buildWorkspaceScene(w);
    netfiles::NetFileFields fields;
    netfiles::loadNetText(w, fields, reinterpret_cast<const char*>(data), size);
    // A frame runs the start steps of what was made (areas, synapses, bound members).
    w.advance(0.02);
    pugi::xml_document doc;
    if (netfiles::buildNetDocument(w, fields, doc).ok) (void)netfiles::writeDocument(doc);
    return 0;
}
