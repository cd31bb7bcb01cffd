// libFuzzer target for the net loader. Any input is loaded into a fresh workspace and saved at
// once; then the net runs a few frames with every neuron stimulated and its summary is
// written. The saved document must load back and save to the very same text (a save is a
// fixed point of load-then-save), except for nets with repeated neuron indices, which the
// format allows but cannot keep apart. Nothing may crash, hang, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_set>

#include "app/commands/summary.h"
#include "app/scenes/workspace_scene.h"
#include "host/core/messages.h"
#include "host/platform/log.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "sim/activity/activity_log.h"
#include "sim/neiron_script.h"

namespace {

constexpr int kFrames = 4;

// Discards what is written, so the summary costs its formatting only.
struct NullBuffer final : std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Loaded {
    std::string saved;  // "" when the workspace cannot be saved
    bool repeatedIndices = false;
};

Loaded load(const char* text, std::size_t size, bool run) {
    host::World w;
    app::buildWorkspaceScene(w);
    netfiles::NetFileFields fields;
    netfiles::loadNetText(w, fields, text, size);
    Loaded out;
    std::unordered_set<std::int32_t> seen;
    for (const auto& ref : fields.NewGameOjectList)
        if (host::Object* o = ref.get())
            if (!seen.insert(o->getComponent<sim::NeironScript>()->IndexNeiron).second) out.repeatedIndices = true;
    pugi::xml_document doc;
    if (netfiles::buildNetDocument(w, fields, doc).ok) out.saved = netfiles::writeDocument(doc);
    if (!run) return out;

    sim::ActivityLog firings(w, 0);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (const auto& ref : fields.NewGameOjectList)
            if (host::Object* o = ref.get()) host::send(*o, "ActiveNeiron");
        w.advance(0.05);
    }
    NullBuffer nothing;
    std::ostream sink(&nothing);
    app::SummaryOptions options;
    options.firings = &firings;
    app::writeSummary(sink, w, options);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    const Loaded first = load(reinterpret_cast<const char*>(data), size, true);
    if (first.saved.empty() || first.repeatedIndices) return 0;
    const Loaded second = load(first.saved.data(), first.saved.size(), false);
    if (second.saved != first.saved) {
        std::fprintf(stderr, "load-then-save is not a fixed point:\n--- first\n%s\n--- second\n%s\n", first.saved.c_str(),
                     second.saved.c_str());
        __builtin_trap();
    }
    return 0;
}
