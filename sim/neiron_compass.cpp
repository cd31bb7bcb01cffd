// Direction finding (Compass): the pull of the area's active neurons, the novelty sample,
// plasticity and focus dynamics, growth and connection at the probe point, learning of the
// type-0 synapses, then the transfer. Also the timed plasticity holds.
#include "sim/neiron_script.h"

#include <algorithm>
#include <vector>

#include "host/physics/collider.h"
#include "sim/area_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace sim {

namespace {
constexpr float kProbeAhead = 5;    // the probe point lies this far along the direction
constexpr float kProbeRadius = 3;   // free-space test and connection sphere
constexpr float kLittleChange = 10; // degrees: below it plasticity falls and focus narrows

// A learning synapse and the angle of its target from the direction.
struct Aimed {
    SinapsScript* synapse;
    float angle;
};
// Working lists of one direction finding, kept only so their memory is reused (everything
// runs on the main thread; a finding never starts inside another).
struct Scratch {
    std::vector<host::Object*> targets;
    std::vector<host::ObjectId> reached;
    std::vector<Aimed> aimed;
};
Scratch scratch;
}  // namespace

void NeironScript::Compass() {
    AreaScript* a = area();
    if (!a) {
        ExcitationTransfer();
        return;
    }
    host::Object& self = object();
    const host::Vec3 pos = self.position();
    const host::ObjectId me = self.id();

    // The pull of the other active neurons, each weighted by its present charge.
    VectorPattern = host::Vec3::zero();
    for (std::size_t i = 0; i < a->NeironActionList.size(); ++i) {
        const host::Ref<host::Object>& r = a->NeironActionList[i];
        if (r.id() == me) continue;
        host::Object* g = r.get();
        if (!g) continue;
        const NeironScript* gn = g->getComponent<NeironScript>();
        if (!gn) continue;
        VectorPattern += gn->Charge * host::normalized(g->position() - pos);
    }
    // Too weak a pull keeps the previous direction; a neuron that never had one draws it.
    if (host::sqrMagnitude(VectorPattern) < 3) VectorPattern = VectorTrend;
    if (host::sqrMagnitude(VectorPattern) == 0) {
        host::Random& rnd = world().random();
        VectorPattern.x = rnd.range(-1, 1);
        VectorPattern.y = rnd.range(-1, 1);
        VectorPattern.z = rnd.range(-1, 1);
    }
    host::normalize(VectorPattern);

    // Novelty: the first direction finding is always fully novel.
    if (host::approxEqual(noveltyVector, host::Vec3::zero())) noveltyVector = -VectorPattern;
    changeAngle = host::angle(VectorPattern, noveltyVector);
    a->MessageOriginality(changeAngle / 180.0f);

    VectorTrend = VectorPattern;
    noveltyVector = host::slerp(noveltyVector, VectorTrend, noveltyFactor);

    if (host::LineRenderer* line = directionLine()) {
        line->positions[0] = pos;
        line->positions[1] = pos + 6.0f * VectorTrend;
    }

    const bool littleChange = changeAngle < kLittleChange;
    if (PlasticityDinamic) {
        if (littleChange) Plasticity -= StepPlasticity;
        else Plasticity += StepPlasticity;
        if (Plasticity > 1) Plasticity = 1;
        else if (Plasticity < 0) Plasticity = 0;
    }
    if (FocusDinamic) {
        if (littleChange) FocusNeiron -= StepFocus;
        else FocusNeiron = MaxFocus;
        if (FocusNeiron < 0) FocusNeiron = 0;
    }

    if (NewNeironDinamic) {
        auto& physics = host::PhysicsWorld::of(world());
        const host::Vec3 probe = pos + kProbeAhead * VectorTrend;
        if (!physics.checkSphere(probe, kProbeRadius, host::layers::obstacles) && (a->Global || a->contains(probe))) NewNeiron();

        // Connect to every neuron at the probe point not yet reached. The hits are taken as
        // objects first: making synapses may create components.
        std::vector<host::Collider*> hits = physics.overlapSphere(probe, kProbeRadius, host::layers::obstacles);
        std::vector<host::Object*>& targets = scratch.targets;
        targets.clear();
        for (host::Collider* c : hits)
            if (c->object().compareTag("Neiron")) targets.push_back(&c->object());
        const host::Object* synapseTemplate = prefabSinaps.get();
        if (!targets.empty() && synapseTemplate) {
            // The targets already reached, in one pass over the synapses.
            std::vector<host::ObjectId>& reached = scratch.reached;
            reached.clear();
            for (const host::Ref<host::Object>& r : hitSinaps)
                if (host::Object* so = r.get())
                    if (const SinapsScript* s = so->getComponent<SinapsScript>()) reached.push_back(s->NeironTarget.id());
            for (host::Object* t : targets) {
                if (t->dead() || std::find(reached.begin(), reached.end(), t->id()) != reached.end()) continue;
                addSynapse(world(), self, *synapseTemplate, t, 0);
                reached.push_back(t->id());
            }
        }
    }

    // Focus floor: the best-aligned target always lies inside the focus. Synapses whose
    // target is gone have no angle and take no part.
    std::vector<Aimed>& aimed = scratch.aimed;
    aimed.clear();
    angleMin = 180;
    for (const host::Ref<host::Object>& r : hitSinaps) {
        host::Object* so = r.get();
        SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        const host::Object* t = s ? s->NeironTarget.get() : nullptr;
        if (!t) continue;
        float an = host::angle(t->position() - pos, VectorTrend);
        if (an < angleMin) angleMin = an;
        if (s->TypeSinaps == 0) aimed.push_back({s, an});
    }
    if (FocusNeiron < angleMin) FocusNeiron = angleMin;

    // Learning: type-0 synapses inside the focus are strengthened, the others weakened.
    const float learn = MaxForceSinaps * Plasticity;
    for (const Aimed& a0 : aimed) {
        SinapsScript& s = *a0.synapse;
        if (a0.angle <= FocusNeiron) s.Force += learn;
        else s.Force -= learn;
        if (s.Force > MaxForceSinaps) s.Force = MaxForceSinaps;
        if (s.Force < 0) s.Force = 0;
    }

    ExcitationTransfer();
}

void NeironScript::plasticSetTime(host::Vec2 plasticTime) {
    // While a hold runs, a new request is ignored.
    if (!CorunPlasticRun) startRoutine("PlasticTimeCoruntine", plasticTime);
    if (TypeIndexNeiron() == 2) thresholdTop = thresholdAdapt;
}

host::Routine NeironScript::PlasticTimeCoruntine(host::Vec2 PT) {
    CorunPlasticRun = true;
    PlasticBuffer = Plasticity;
    Plasticity = PT.x;
    co_await host::Wait{PT.y};
    CorunPlasticRun = false;
    Plasticity = PlasticBuffer;
}

}  // namespace sim
