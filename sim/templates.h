#pragma once
// The neuron and synapse templates, and the helpers every path uses to make synapses and to
// number neurons.
#include <optional>

#include "host/core/world.h"

namespace sim {

// The neuron template "Neiron" (tag "Neiron"): a NeironScript with the template values (the
// document defaults), a sprite in the summator's colour, a hidden direction line and a sphere
// collider of radius 0.5. Its prefabNeiron designates the template itself, so every copy
// designates itself and a neuron grows copies of itself (with its own settings). When
// synapseTemplate is given it becomes prefabSinaps; otherwise prefabSinaps stays none and the
// scene sets it.
host::Object& makeNeuronTemplate(host::World& w, const host::Object* synapseTemplate = nullptr);

// The synapse template "Sinaps": a SinapsScript (type 0, force 0), which keeps its line.
host::Object& makeSynapseTemplate(host::World& w);

// Makes a synapse from `source` to `target`: a copy of the synapse template at the source's
// position with its rotation, a child of the source, with NeironTarget and Force set (and
// TypeSinaps when `type` is given; otherwise the template's), appended to the source's
// hitSinaps.
host::Object& addSynapse(host::World& w, host::Object& source, const host::Object& synapseTemplate,
                         host::Object* target, float force, std::optional<int> type = std::nullopt);

// Gives a neuron its number: IndexNeiron and the object name "Neiron" + index.
void setNeuronNumber(host::Object& neuron, int index);

}  // namespace sim
