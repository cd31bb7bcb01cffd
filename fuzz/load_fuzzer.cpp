// libFuzzer target for the net loader. Any input is loaded into a fresh workspace; whatever
// was made is saved, and that document must load back and save to the very same text (a save
// is a fixed point of load-then-save). Nothing may crash, hang, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/scenes/workspace_scene.h"
#include "host/platform/log.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"

namespace {

// The document of what `text` loads to, or "" when the workspace cannot be saved.
std::string loadThenSave(const char* text, std::size_t size, bool runAFrame) {
    host::World w;
    app::buildWorkspaceScene(w);
    netfiles::NetFileFields fields;
    netfiles::loadNetText(w, fields, text, size);
    pugi::xml_document doc;
    std::string saved;
    if (netfiles::buildNetDocument(w, fields, doc).ok) saved = netfiles::writeDocument(doc);
    // A frame runs the start steps and a physics step of what was made.
    if (runAFrame) w.advance(0.02);
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string first = loadThenSave(reinterpret_cast<const char*>(data), size, true);
    if (first.empty()) return 0;
    const std::string second = loadThenSave(first.data(), first.size(), false);
    if (second != first) {
        std::fprintf(stderr, "load-then-save is not a fixed point:\n--- first\n%s\n--- second\n%s\n", first.c_str(),
                     second.c_str());
        __builtin_trap();
    }
    return 0;
}
