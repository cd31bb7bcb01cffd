/*
 * Binds each editable neuron setting to its panel label, to its text or switch copy on
 * ManagerScript, and to a getter and setter that work in double, all in one constant table. Helper
 * templates take the member pointer as a compile-time argument, so the accessors are plain
 * functions with no captured state. Callers walk the table through neuronFields() and take
 * snapshots with neuronValues(); comparing two snapshots tells whether an edit changed anything.
 */
#include "editor/neuron_fields.h"

#include "editor/manager_script.h"
#include "sim/neiron_script.h"

namespace editor {

namespace {

using N = sim::NeironScript;
using K = NeuronField::Kind;

// Plain fields and those the record keeps in its dense cells read and write alike.
template <auto F>
double getReal(const N& n) {
    // The detour through float keeps a snapshot at 32-bit precision: a stored 0.1 reads as the
    // double equal to 0.1f, which setReal turns back into the same float.
    return static_cast<double>(static_cast<float>(n.*F));
}
template <auto F>
void setReal(N& n, double v) {
    n.*F = static_cast<float>(v);
}
template <auto F>
NeuronField real(const char* name, std::string ManagerScript::*text) {
    return {name, K::Real, text, nullptr, &getReal<F>, &setReal<F>};
}
template <auto F>
NeuronField flag(const char* name, bool ManagerScript::*setting) {
    return {name, K::Switch, nullptr, setting, [](const N& n) { return n.*F ? 1.0 : 0.0; },
            [](N& n, double v) { n.*F = v != 0; }};
}

using M = ManagerScript;
// Row order is behaviour: applyTexts stops at the first text that does not parse, so the rows
// above it are the ones written. A list shorter than kNeuronFields would still compile and leave
// entries with null getters, which neuronValues would call.
const std::array<NeuronField, kNeuronFields> kFields = {
    real<&N::MaxAdder>("Max adder", &M::MaxAdderString),
    real<&N::DampferAdder>("Damper", &M::DampferAdderString),
    real<&N::thresholdTop>("Upper threshold", &M::thresholdTopString),
    real<&N::AnswerTime>("Response time", &M::AnswerTimeString),
    real<&N::TimeRepose>("Time relax", &M::TimeReposeString),
    real<&N::thresholdDown>("Lower threshold", &M::thresholdDownString),
    real<&N::timeIgnore>("Negative time", &M::timeIgnoreString),
    real<&N::DempferBonusThreshold>("Damper threshold", &M::DempferBonusThresholdString),
    real<&N::TimeEvaluation>("Valuation time", &M::TimeEvaluationString),
    NeuronField{"Limit repeats", K::Integer, &M::LimitRecurrenceString, nullptr,
                [](const N& n) { return static_cast<double>(n.LimitRecurrence); },
                [](N& n, double v) { n.LimitRecurrence = static_cast<std::int32_t>(v); }},
    real<&N::thresholdTopUp>("Increasing threshold", &M::thresholdTopUpString),
    real<&N::AdaptationTime>("Adaptation time", &M::AdaptationTimeString),
    real<&N::thresholdAdapt>("Basic threshold", &M::thresholdAdaptString),
    real<&N::MaxForceSinaps>("Max force synapse", &M::MaxForceSinapsString),
    real<&N::TimeCharge>("Speed", &M::TimeChargeString),
    real<&N::FocusNeiron>("Focus", &M::FocusNeironString),
    real<&N::MaxFocus>("Max focus", &M::MaxFocusNeironString),
    real<&N::StepFocus>("Focus step", &M::StepFocusString),
    real<&N::Plasticity>("Plastic", &M::PlasticityString),
    real<&N::BasicPlasticity>("Basic Plastic", &M::BasicPlasticityString),
    real<&N::StepPlasticity>("Plastic step", &M::StepPlasticityString),
    flag<&N::FocusDinamic>("Focus Dynamics", &M::FocusDinamicSetting),
    flag<&N::PlasticityDinamic>("Plastic Dynamics", &M::PlasticityDinamicSetting),
    flag<&N::NewNeironDinamic>("Dynamic net", &M::NewNeironDinamicSetting),
};

}  // namespace

// The span points into the static table, so callers may keep it.
std::span<const NeuronField, kNeuronFields> neuronFields() { return kFields; }

NeuronValues neuronValues(const sim::NeironScript& n) {
    NeuronValues v{};
    for (std::size_t i = 0; i < kNeuronFields; ++i) v[i] = kFields[i].get(n);
    return v;
}

}  // namespace editor
