#pragma once
// On a camera: paints a vertical two-colour gradient behind the scene with a second camera,
// one depth below, that sees only a coloured plane on a layer of its own.
#include <memory>

#include "host/core/world.h"
#include "host/render/render.h"

namespace manipulators {

class GradientBackground final : public host::Behaviour<GradientBackground> {
public:
    host::Color topColor{0, 0, 1, 1};
    host::Color bottomColor{1, 1, 1, 1};
    // Render layer of the gradient plane; clamped to 0..31 at creation.
    int gradientLayer = 7;

    // Builds "Gradient Cam" and "Gradient Plane" and keeps the own camera off their layer;
    // without a camera on this object only logs "Must attach GradientBackground script to the
    // camera" (the layer is still clamped).
    void awake() override;

    // The gradient mesh: four vertices at distance 1 covering a 60 degree view, top row in
    // `top`, bottom row in `bottom`, two triangles.
    static std::shared_ptr<host::Mesh> makeGradientMesh(host::Color top, host::Color bottom);
};

}  // namespace manipulators
