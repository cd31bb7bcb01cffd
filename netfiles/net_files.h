#pragma once
// Saving a net to its document and loading it back, for the start object's file bar and for
// headless runs. The working fields of a save or load live in NetFileFields, which the start
// object derives from.
//
// Failures never throw: each stops where the format says, writes one diagnostic line naming
// the element, attribute and value that stopped it, and reports it in the result.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/core/world.h"
#include "sim/start_registry.h"

namespace netfiles {

// The fields a save or a load works with (EntryOject and OutputOject come from StartRegistry).
struct NetFileFields : sim::StartRegistry {
    // File name of the current net, relative to the data folder's "Data" subfolder.
    std::string PathFile;
    // Templates; a load takes any that reads as none from the editor object.
    host::Ref<host::Object> _prefabNeiron;
    host::Ref<host::Object> _prefabSinaps;
    host::Ref<host::Object> _prefabAreaBall;
    host::Ref<host::Object> _prefabAeaBox;
    // The editor object "Manager", found anew by each save and load.
    host::Ref<host::Object> ManagerOject;
    // Neuron and area objects made by the latest load pass, in document order.
    std::vector<host::Ref<host::Object>> NewGameOjectList;
    std::vector<host::Ref<host::Object>> NewLidtArea;
    host::Ref<host::Object> BuferPrefabArea;
    // Largest neuron index of the latest load pass.
    std::int32_t MaxIndex = 0;
};

// The file of `name`: the data folder + "/Data/" + name, joined as they are.
std::string netFilePath(const std::string& name);

// Before a net that loaded only part-way is saved over its own file: copies the file (the one
// a link names) to FILE.bak, replaced atomically and never through a link. Returns an empty
// string, or why it could not (then nothing should be saved).
std::string keepFormerContents(const std::string& path);

struct SaveResult {
    bool ok = false;
    // Why the save stopped (empty when it did not).
    std::string error;
    int neurons = 0, areas = 0, synapses = 0, scripts = 0, bindings = 0;
    // Synapses left out because they lead nowhere (each also logged).
    int skippedSynapses = 0;
};

// Ends any neuron selection of the editor object, so that every neuron carries its tag.
void clearSelection(host::Object& manager);

// Where the objects of a saved net stand in its document: the neurons and areas in document
// order, and each synapse written as the j-th "S" of the i-th "N".
struct DocumentOrder {
    struct Synapse {
        host::Object* object;
        std::uint32_t neuron, at;
    };
    std::vector<host::Object*> neurons, areas;
    std::vector<Synapse> synapses;
};

// Builds the document of the net in the workspace (sets ManagerOject, EntryOject, OutputOject),
// and tells where its objects stand in it when `order` is given.
SaveResult buildNetDocument(host::World& w, NetFileFields& f, pugi::xml_document& doc, DocumentOrder* order = nullptr);
// Builds the document and replaces the file at `path` whole; nothing is written when the save
// stops early or the file cannot be written (an earlier file stays as it was). `beforeReplace`
// runs once the document is built, just before the file is written; what it returns, when not
// empty, stops the save.
SaveResult saveNetFile(host::World& w, NetFileFields& f, const std::string& path,
                       const std::function<std::string()>& beforeReplace = nullptr);

struct LoadResult {
    enum class Status {
        Loaded,         // the whole document was read
        NoFile,         // nothing at the path: nothing changed
        NotWellFormed,  // not an XML document with one root: no object made
        Stopped,        // stopped part-way; what was made stays
    };
    Status status = Status::NoFile;
    std::string error;
    int neurons = 0, areas = 0, synapses = 0, scripts = 0, bindings = 0;
    bool ok() const { return status == Status::Loaded; }
};

// Rebuilds the document's net in the workspace. Resets the load-pass fields first; synapse
// objects get `synapseRotation`. `source` names the document in diagnostics.
LoadResult loadNetDocument(host::World& w, NetFileFields& f, const pugi::xml_document& doc,
                           host::Quat synapseRotation = host::Quat::identity(), const std::string& source = "");
// Loads the file at `path`: NoFile when there is no regular file there.
LoadResult loadNetFile(host::World& w, NetFileFields& f, const std::string& path,
                       host::Quat synapseRotation = host::Quat::identity());
// The whole file as it is; false when it cannot be read.
bool readNetFile(const std::string& path, std::string& text);
// Loads a document held in memory, parsing it in place (the text is changed).
LoadResult loadNetTextInPlace(host::World& w, NetFileFields& f, std::string& text,
                              host::Quat synapseRotation = host::Quat::identity(), const std::string& source = "net");
// Loads `doc`, which parseDocumentInPlace made of `text` (a document checked before it is
// loaded is parsed once).
LoadResult loadParsedInPlace(host::World& w, NetFileFields& f, const pugi::xml_document& doc, const std::string& text,
                             host::Quat synapseRotation = host::Quat::identity(), const std::string& source = "net");
// Loads a document held in memory (the text must stay alive only during the call).
LoadResult loadNetText(host::World& w, NetFileFields& f, const char* data, std::size_t size,
                       host::Quat synapseRotation = host::Quat::identity(), const std::string& source = "net");

}  // namespace netfiles
