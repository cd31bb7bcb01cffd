#include "editor/neuron_pick.h"

#include <algorithm>
#include <cmath>

#include "host/physics/collider.h"
#include "sim/neiron_script.h"

namespace editor {

namespace {

// How far from its centre a neuron's disc reaches, at most, within maxDistance of the camera:
// its own half size, or the smallest the renderer draws there.
float discReach(const host::Object* neuronTemplate, const host::Camera& cam, float maxDistance) {
    float half = 0;
    if (neuronTemplate)
        if (auto* s = neuronTemplate->getComponent<host::SpriteRenderer>()) {
            host::Vec3 sc = neuronTemplate->lossyScale();
            half = std::fabs(s->size) * 0.5f * std::max(std::fabs(sc.x), std::fabs(sc.y));
        }
    const float h = static_cast<float>(std::max(host::screen().height, 1));
    const float perUnit = cam.orthographic ? 2 * cam.orthographicSize / h
                                           : 2 * std::tan(cam.fieldOfView * 0.5f * 0.017453292f) / h * maxDistance;
    return std::max(half, host::kMinSpriteHalfPixels * perUnit);
}

}  // namespace

std::optional<NeuronPick> neuronUnderPointer(host::World& w, const host::Camera& cam, host::Vec2 pixel,
                                             float maxDistance, const host::Object* neuronTemplate) {
    const host::Ray ray = cam.screenPointToRay(pixel);
    const float reach = discReach(neuronTemplate, cam, maxDistance);
    std::optional<NeuronPick> best;
    for (host::Collider* c : host::PhysicsWorld::of(w).nearRay(ray.origin, ray.direction, maxDistance, reach)) {
        host::Object& o = c->object();
        auto* disc = o.getComponent<host::SpriteRenderer>();
        if (!disc || !o.getComponent<sim::NeironScript>()) continue;
        auto t = host::spriteHitDistance(cam, *disc, pixel);
        if (!t || *t > maxDistance) continue;
        // Equal distances go to the neuron made first, so a pick does not depend on the grid.
        if (!best || *t < best->distance || (*t == best->distance && o.serial() < best->neuron->serial()))
            best = NeuronPick{&o, *t};
    }
    return best;
}

}  // namespace editor
