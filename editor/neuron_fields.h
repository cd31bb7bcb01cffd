#pragma once
// The neuron's settings as the neuron panel edits them: its 21 parameter texts and its three
// dynamics switches, in the order they are filled, listed and parsed. The panel's "OK" and the
// undo history read and write the neuron through this one table.
#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace sim {
class NeironScript;
}

namespace editor {

class ManagerScript;

struct NeuronField {
    enum class Kind { Real, Integer, Switch };
    // The panel's label, without its trailing spaces or colon ("Upper threshold").
    const char* name;
    Kind kind;
    // The text copy (Real, Integer) or the setting copy (Switch) on ManagerScript.
    std::string ManagerScript::*text = nullptr;
    bool ManagerScript::*setting = nullptr;
    // The neuron's field, as a double (exact for floats, 32-bit integers and flags).
    double (*get)(const sim::NeironScript&) = nullptr;
    void (*set)(sim::NeironScript&, double) = nullptr;
};

constexpr std::size_t kNeuronFields = 24;
using NeuronValues = std::array<double, kNeuronFields>;

// The 21 texts in table order, then the three switches.
std::span<const NeuronField, kNeuronFields> neuronFields();
NeuronValues neuronValues(const sim::NeironScript& n);

}  // namespace editor
