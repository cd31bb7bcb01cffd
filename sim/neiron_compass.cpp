// Direction finding (Compass): the pull of the area's active neurons, the novelty sample,
// plasticity and focus dynamics, growth and connection at the probe point, learning of the
// type-0 synapses, then the transfer. Also the timed plasticity holds.
#include "sim/neiron_script.h"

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
        if (!physics.checkSphere(probe, kProbeRadius) && (a->Global || a->contains(probe))) NewNeiron();

        // Connect to every neuron at the probe point not yet reached. The hits are taken as
        // objects first: making synapses may create components.
        std::vector<host::Collider*> hits = physics.overlapSphere(probe, kProbeRadius);
        std::vector<host::Object*> targets;
        targets.reserve(hits.size());
        for (host::Collider* c : hits)
            if (c->object().compareTag("Neiron")) targets.push_back(&c->object());
        const host::Object* synapseTemplate = prefabSinaps.get();
        for (host::Object* t : targets) {
            if (t->dead()) continue;
            bool reached = false;
            for (std::size_t i = 0; i < hitSinaps.size() && !reached; ++i)
                if (host::Object* so = hitSinaps[i].get())
                    if (const SinapsScript* s = so->getComponent<SinapsScript>())
                        reached = s->NeironTarget.id() == t->id();
            // Without a synapse template no synapse can be made.
            if (!reached && synapseTemplate) addSynapse(world(), self, *synapseTemplate, t, 0);
        }
    }

    // Focus floor: the best-aligned target always lies inside the focus. Synapses whose
    // target is gone have no angle and take no part.
    angleMin = 180;
    for (std::size_t i = 0; i < hitSinaps.size(); ++i) {
        host::Object* so = hitSinaps[i].get();
        const SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        const host::Object* t = s ? s->NeironTarget.get() : nullptr;
        if (!t) continue;
        float an = host::angle(t->position() - pos, VectorTrend);
        if (an < angleMin) angleMin = an;
    }
    if (FocusNeiron < angleMin) FocusNeiron = angleMin;

    // Learning: type-0 synapses inside the focus are strengthened, the others weakened.
    const float learn = MaxForceSinaps * Plasticity;
    for (std::size_t i = 0; i < hitSinaps.size(); ++i) {
        host::Object* so = hitSinaps[i].get();
        SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        if (!s || s->TypeSinaps != 0) continue;
        const host::Object* t = s->NeironTarget.get();
        if (!t) continue;
        float an = host::angle(t->position() - pos, VectorTrend);
        if (an <= FocusNeiron) s->Force += learn;
        else s->Force -= learn;
        if (s->Force > MaxForceSinaps) s->Force = MaxForceSinaps;
        if (s->Force < 0) s->Force = 0;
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
