#pragma once
// Taking a neuron out of the net and putting it back, for the steps that add and delete
// neurons: what a neuron needs to come back is its number, place, type and settings, its area,
// the synapses it sends and those it receives, and what referred to it: the letters, eye cells
// and markers bound to it and the scripts that name it.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/history/history.h"
#include "editor/neuron_fields.h"

namespace editor {

struct SynapseRecord {
    HandlePtr other;          // the target of a sent synapse, the source of a received one
    host::ObjectId formerId;  // the synapse object that was taken out
    float force = 0;
    std::int32_t type = 0;
    std::size_t at = 0;       // its place in the source's list
};

// A reference to a neuron or an area from outside the net's objects: a member of one of the
// three holders (by its place), or a field of a script record (by the record's place).
struct Reference {
    enum Kind : std::uint8_t { Letter, EyeCell, Marker, ScriptANeiron, ScriptAArea, ScriptActNeiron, ScriptActArea };
    Kind kind;
    std::uint32_t at;
};
// Every such reference to `o`.
std::vector<Reference> referencesTo(host::World& w, const host::Object& o);
// Points each of them at `now`, where it reads as none (what was bound to something else since
// stays so).
void restoreReferences(host::World& w, const std::vector<Reference>& refs, host::Object& now);

struct NeuronRecord {
    HandlePtr neuron;
    host::ObjectId formerId;
    std::int32_t index = 0;
    std::int32_t type = 0;
    host::Vec3 position;
    NeuronValues values{};
    HandlePtr area;
    host::ObjectId areaId;  // the area as it was referenced (it may be a deleted one)
    std::vector<SynapseRecord> sent, received;
    std::vector<Reference> references;
    bool taken = false;  // taken out (and not put back)

    std::size_t bytes() const {
        return sizeof *this + (sent.capacity() + received.capacity()) * sizeof(SynapseRecord) +
               references.capacity() * sizeof(Reference);
    }
};

// Takes the neuron out as deleting it does: its area's count goes down, the selection ends,
// it leaves the active list, every synapse to it and the neuron itself are destroyed.
NeuronRecord takeNeuron(History& h, host::Object& neuron);
// Makes the neuron anew from the record (with the editor's templates): the same number, place,
// type, settings, area and synapses. Nullptr (and nothing made) without the templates.
host::Object* putNeuron(History& h, NeuronRecord& r);

// The editor's components on "Manager" (each none when missing).
struct EditorParts {
    class ManagerScript* ms = nullptr;
    class ManagerArea* ma = nullptr;
    class ManagerScripting* scr = nullptr;
};
EditorParts editorParts(host::World& w);

}  // namespace editor
