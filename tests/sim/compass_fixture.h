#pragma once
// A small workspace for direction finding and growth: the editor object "Manager" with a
// neuron counter, the neuron and synapse templates, and the global area.
#include <cmath>

#include "host/core/world.h"
#include "host/physics/collider.h"
#include "sim/area_script.h"
#include "sim/area_templates.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace {

// Stands in for the editor's ManagerScript, which the simulation reaches by its base type.
class TestManager final : public host::Behaviour<TestManager>, public sim::NetRegistry {};

struct Net {
    host::World w;
    host::Object& manager;
    TestManager& registry;
    host::Object& synapseT;
    host::Object& neuronT;
    host::Object& global;

    explicit Net(std::uint64_t seed = 1)
        : w(seed),
          manager(w.createObject("Manager")),
          registry(manager.addComponent<TestManager>()),
          synapseT(sim::makeSynapseTemplate(w)),
          neuronT(sim::makeNeuronTemplate(w, &synapseT)),
          global(sim::makeGlobalArea(w)) {
        registry.GlobalArea = global;
    }

    sim::AreaScript& areaOf(host::Object& a) { return *a.getComponent<sim::AreaScript>(); }

    // A neuron made as the editor makes one: numbered, typed, counted in its area.
    sim::NeironScript& neuron(host::Vec3 pos, int type = 2, host::Object* area = nullptr) {
        if (!area) area = &global;
        host::Object& o = w.instantiate(neuronT, pos, host::Quat::identity());
        auto& n = *o.getComponent<sim::NeironScript>();
        n.TypeIndexNeiron(type);
        n.Area = *area;
        ++areaOf(*area).amount;
        ++registry.EndIndexNeiron;
        sim::setNeuronNumber(o, registry.EndIndexNeiron);
        return n;
    }

    // An active neighbour with a charge, on its area's active list.
    sim::NeironScript& activeNeighbour(host::Vec3 pos, float charge, host::Object* area = nullptr) {
        auto& n = neuron(pos, 2, area);
        n.ActionN(true);
        n.Charge = charge;
        return n;
    }

    sim::SinapsScript& synapse(sim::NeironScript& from, sim::NeironScript& to, float force, int type = 0) {
        host::Object& s = sim::addSynapse(w, from.object(), synapseT, &to.object(), force, type);
        return *s.getComponent<sim::SinapsScript>();
    }

    std::size_t neuronCount() const { return w.countWithTag("Neiron"); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w.advance(0.02);
    }
};

// The point at `degrees` from +x in the xy plane, `r` from the origin.
inline host::Vec3 atAngle(float degrees, float r = 4) {
    float rad = degrees * 3.14159265f / 180.0f;
    return {r * std::cos(rad), r * std::sin(rad), 0};
}

}  // namespace
