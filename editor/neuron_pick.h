#pragma once
// Picking a neuron where it is drawn: by its disc, which is larger than the collider that
// growth and placement test for free space.
#include <optional>

#include "host/core/world.h"
#include "host/render/render.h"

namespace editor {

struct NeuronPick {
    host::Object* neuron = nullptr;
    float distance = 0;  // along the pointer's ray
};

// The neuron whose disc, as the camera draws it, covers the screen point (pixels from the
// bottom-left corner) within maxDistance along the pointer's ray; the nearest to the camera
// when several do, none when none does. The neurons are those made from `neuronTemplate`,
// whose disc size bounds how far from the ray one can lie; only those near the ray are tried.
std::optional<NeuronPick> neuronUnderPointer(host::World& w, const host::Camera& cam, host::Vec2 pixel,
                                             float maxDistance, const host::Object* neuronTemplate);

}  // namespace editor
