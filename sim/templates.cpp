#include "sim/templates.h"

#include <string>

#include "host/physics/collider.h"
#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"

namespace sim {

host::Object& makeNeuronTemplate(host::World& w, const host::Object* synapseTemplate) {
    host::Object& t = w.createTemplate("Neiron");
    t.setTag("Neiron");

    auto& n = t.addComponent<NeironScript>();
    n.AnswerTime = 0.05f;
    n.setDempferBonusThreshold(0.005f);
    n.TimeEvaluation = 2;
    n.LimitRecurrence = 2;
    n.AdaptationTime = 2;
    n.MaxForceSinaps = 10;
    n.MaxFocus = 45;
    n.PlasticityDinamic = false;
    n.Plasticity = 0.5f;
    n.BasicPlasticity = 0.5f;
    // In-tree reference: each copy designates itself.
    n.prefabNeiron = t;
    if (synapseTemplate) n.prefabSinaps = *synapseTemplate;

    auto& sprite = t.addComponent<host::SpriteRenderer>();
    sprite.color = colors::ofType(0).toColor();
    // A disc of two units reads at the workspace's default distance; the picking collider
    // stays at radius 0.5 so growth's free-space tests see the neuron as before.
    sprite.size = 2;
    sprite.round = true;

    auto& line = t.addComponent<host::LineRenderer>();
    line.visible = false;
    line.startWidth = line.endWidth = 0.1f;
    line.startColor = line.endColor = colors::Associative.toColor();

    auto& collider = t.addComponent<host::SphereCollider>();
    collider.radius = 0.5f;  // below 2, so a neuron never reaches its own probe sphere
    return t;
}

host::Object& makeSynapseTemplate(host::World& w) {
    host::Object& t = w.createTemplate("Sinaps");
    auto& s = t.addComponent<SinapsScript>();
    s.setTypeSinaps(0);
    s.setForce(0);
    return t;
}

host::Object& addSynapse(host::World& w, host::Object& source, const host::Object& synapseTemplate,
                         host::Object* target, float force, std::optional<int> type) {
    host::Object& s = w.instantiate(synapseTemplate, source.position(), source.rotation(), &source);
    if (auto* script = s.getComponent<SinapsScript>()) {
        script->setNeironTarget(target);
        script->setForce(force);
        if (type) script->setTypeSinaps(*type);
    }
    if (auto* n = source.getComponent<NeironScript>()) n->hitSinaps.emplace_back(s);
    return s;
}

void setNeuronNumber(host::Object& neuron, int index) {
    if (auto* n = neuron.getComponent<NeironScript>()) n->IndexNeiron = index;
    neuron.setName("Neiron" + std::to_string(index));
}

}  // namespace sim
