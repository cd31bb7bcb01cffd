#pragma once
// The undo step of "New" and "Open": it keeps the document of the net it discarded and, once
// undone, the document of the net that replaced it, so undo and redo bring either net back
// whole. The handles that older steps hold on the discarded net's neurons, areas and synapses
// follow them into the net brought back.
#include <memory>
#include <string>
#include <vector>

#include "editor/history/history.h"
#include "netfiles/net_files.h"

namespace app {

class StartSceneScript;

// A net as a document, with where the history's handles point in it.
struct KeptNet {
    struct Placed {
        editor::HandlePtr handle;
        host::ObjectId formerId;
        enum Kind { Neuron, Area, Synapse } kind = Neuron;
        std::uint32_t i = 0, j = 0;  // the i-th neuron or area of the document; a neuron's j-th synapse
    };
    bool kept = false;
    std::string text;
    std::string path;       // PathFile then
    bool modified = false;       // it had changes not saved
    std::uint64_t savedMark = 0;  // the history's saved mark then
    std::uint64_t saves = 0;      // and its count of files written
    // How the net's own file was last read (a net read only part-way protects its file).
    netfiles::LoadResult::Status loadStatus = netfiles::LoadResult::Status::NoFile;
    std::string loadPath;
    std::vector<Placed> placed;

    std::size_t bytes() const { return text.capacity() + path.capacity() + placed.capacity() * sizeof(Placed); }
};

// The net in the workspace as a document (false when it cannot be saved: nothing is kept).
bool keepNet(host::World& w, StartSceneScript& start, KeptNet& out);

// After the kept net was loaded back into a fresh workspace (`loaded` holds what the load
// made): the handles follow the objects made anew, and the saved mark is as it was (unless a
// file was written since: then the net counts as not saved).
void placeBack(host::World& w, const KeptNet& net, const netfiles::NetFileFields& loaded);

// `what` ("New", "Open chain.xml"): the net kept before it.
std::unique_ptr<editor::Step> documentReplaced(StartSceneScript& start, std::string what, KeptNet before);

}  // namespace app
