#pragma once
// The neuron's real-number settings by name (what the neuron panel edits and the net document
// keeps), each read and written alike whether the record keeps it or the neuron store.
#include <string_view>

namespace sim {

class NeironScript;

struct NeuronSetting {
    std::string_view name;
    float (*get)(const NeironScript&);
    void (*set)(NeironScript&, float);
};

// The setting of that name; the name must be one of NeironScript's real settings.
const NeuronSetting& neuronSetting(std::string_view name);

}  // namespace sim
