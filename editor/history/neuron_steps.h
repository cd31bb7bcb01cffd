#pragma once
// The steps of the neuron panel, the synapse window and picking: neurons made and deleted,
// their settings, type and area, synapses made and edited, bindings of letters, eye cells and
// markers. Each is recorded right after the change it describes.
#include <memory>
#include <string>

#include "editor/history/history.h"
#include "editor/history/neuron_record.h"
#include "editor/neuron_fields.h"

namespace editor {

// "Add neuron" (the neuron exists now) or "Delete neuron" (the record of taking it out).
std::unique_ptr<Step> neuronMade(History& h, host::Object& neuron);
std::unique_ptr<Step> neuronDeleted(NeuronRecord taken);
// The panel's "OK": the settings before and after.
std::unique_ptr<Step> neuronSettingsSet(History& h, host::Object& neuron, const NeuronValues& before,
                                        const NeuronValues& after);
std::unique_ptr<Step> neuronTypeSet(History& h, host::Object& neuron, int before, int after);
// Joining or leaving an area (either may be none).
std::unique_ptr<Step> neuronAreaSet(History& h, host::Object& neuron, host::Object* before, host::Object* after);
// A synapse made by "Add synapse".
std::unique_ptr<Step> synapseMade(History& h, host::Object& source, host::Object& synapse);
// The synapse window's "OK": force and type before and after.
std::unique_ptr<Step> synapseSet(History& h, host::Object& synapse, float forceBefore, int typeBefore,
                                 float forceAfter, int typeAfter);
// A letter object, eye cell or output marker bound to a neuron (it was bound to `before`).
std::unique_ptr<Step> memberBound(History& h, host::Object& member, host::Object* before, host::Object* after);

// The neuron a letter object, eye cell or output marker is bound to (its NeironTarget), or
// nullptr when the object is none of these.
host::Ref<host::Object>* bindingOf(host::Object& member);

}  // namespace editor
