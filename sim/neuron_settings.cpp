/*
 * Maps a setting's name to a pair of functions that read and write it on a neuron, so callers can
 * handle the settings alike. A lookup scans one constant table, whose entries either call the
 * neuron's own accessors or reach a field directly.
 */
#include "sim/neuron_settings.h"

#include <cstdlib>

#include "sim/neiron_script.h"

namespace sim {

namespace {

using N = NeironScript;

// The field is a template argument, not a captured value, so both lambdas capture nothing and
// convert to the plain function pointers an entry holds.
template <float NeironFields::*F>
constexpr NeuronSetting plain(std::string_view name) {
    return {name, [](const N& n) { return n.*F; }, [](N& n, float v) { n.*F = v; }};
}

constexpr NeuronSetting kSettings[] = {
    {"MaxAdder", [](const N& n) { return n.MaxAdder(); }, [](N& n, float v) { n.setMaxAdder(v); }},
    {"DampferAdder", [](const N& n) { return n.DampferAdder(); }, [](N& n, float v) { n.setDampferAdder(v); }},
    {"thresholdTop", [](const N& n) { return n.thresholdTop(); }, [](N& n, float v) { n.setThresholdTop(v); }},
    {"thresholdDown", [](const N& n) { return n.thresholdDown(); }, [](N& n, float v) { n.setThresholdDown(v); }},
    {"DempferBonusThreshold", [](const N& n) { return n.DempferBonusThreshold(); },
     [](N& n, float v) { n.setDempferBonusThreshold(v); }},
    plain<&NeironFields::AnswerTime>("AnswerTime"),
    plain<&NeironFields::TimeRepose>("TimeRepose"),
    plain<&NeironFields::timeIgnore>("timeIgnore"),
    plain<&NeironFields::TimeEvaluation>("TimeEvaluation"),
    plain<&NeironFields::thresholdTopUp>("thresholdTopUp"),
    plain<&NeironFields::AdaptationTime>("AdaptationTime"),
    plain<&NeironFields::thresholdAdapt>("thresholdAdapt"),
    plain<&NeironFields::MaxForceSinaps>("MaxForceSinaps"),
    plain<&NeironFields::TimeCharge>("TimeCharge"),
    plain<&NeironFields::FocusNeiron>("FocusNeiron"),
    plain<&NeironFields::MaxFocus>("MaxFocus"),
    plain<&NeironFields::StepFocus>("StepFocus"),
    plain<&NeironFields::Plasticity>("Plasticity"),
    plain<&NeironFields::BasicPlasticity>("BasicPlasticity"),
    plain<&NeironFields::StepPlasticity>("StepPlasticity"),
};

}  // namespace

// The reference points into the static table, so it stays valid for the whole run. The match is
// exact, case included: "AnswerTime" is found, "answerTime" aborts.
const NeuronSetting& neuronSetting(std::string_view name) {
    for (const NeuronSetting& s : kSettings)
        if (s.name == name) return s;
    std::abort();  // a name not listed above
}

}  // namespace sim
