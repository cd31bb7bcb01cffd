// Growth: a new associative neuron 6 units ahead along the grower's direction, in its area.
#include "sim/neiron_script.h"

#include <vector>

#include "host/platform/log.h"
#include "sim/area_script.h"
#include "sim/net_registry.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace sim {

namespace {
constexpr float kGrowAhead = 6;
}  // namespace

void NeironScript::NewNeiron() {
    const host::Object* prefab = prefabNeiron.get();
    if (!prefab) return;  // nothing to grow from
    host::World& w = world();
    // Checked before the copy is made, so a missing counter never leaves an unnumbered neuron
    // carrying copies of the grower's synapses.
    NetRegistry* registry = findNetRegistry(w);
    if (!registry) {
        host::log::error("NewNeiron: no neuron counter on an object named \"Manager\"; nothing grown from " +
                         object().name());
        return;
    }
    if (registry->EndIndexNeiron == INT32_MAX) {
        host::log::error("NewNeiron: the neuron counter holds the largest number; nothing grown from " +
                         object().name());
        return;
    }

    host::Object& grown = w.instantiate(*prefab, object().position() + kGrowAhead * VectorTrend, object().rotation());
    NeironScript* n = grown.getComponent<NeironScript>();
    if (!n) return;  // a template without a neuron record: an object, but no neuron
    // The copy takes the grower's tag, which is "SelectSinaps" while the selected neuron
    // points at the grower; nothing points at the new neuron, and saving and every search
    // for neurons go by "Neiron".
    grown.setTag("Neiron");
    if (AreaScript* a = area()) ++a->amount;

    n->Plasticity = BasicPlasticity;
    n->ActionN(false);
    n->IgnoreInput = false;
    n->Adder = 0;
    n->VectorTrend = host::Vec3::zero();
    n->Area = Area;
    n->TimeEvaluationBool = false;
    n->LimitEvaluationInt = 0;
    n->Charge = 0;
    n->FocusNeiron = MaxFocus;
    n->Plasticity = BasicPlasticity;
    n->TypeIndexNeiron(2);
    n->noveltyVector = host::Vec3::zero();
    n->VectorTrend = host::Vec3::zero();
    if (host::LineRenderer* line = n->directionLine()) {
        line->positions[0] = grown.position();
        line->positions[1] = grown.position();
    }

    host::send(grown, "StopNeiron");
    // A hold copied from a grower in the middle of one has no routine left to end it.
    n->CorunPlasticRun = false;

    registry->raiseEndIndex();
    setNeuronNumber(grown, registry->EndIndexNeiron);

    // The copied synapses are the new neuron's own children; anything else its list names
    // (never so for a well-formed template) belongs to someone else and is left alone.
    for (const host::Ref<host::Object>& r : n->hitSinaps) {
        host::Object* s = r.get();
        if (s && s->parent() == &grown) w.destroy(*s);
    }
    n->hitSinaps.clear();
}

}  // namespace sim
