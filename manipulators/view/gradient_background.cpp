/*
 * Splits the picture between two cameras: a new one of lower depth draws the gradient plane, then
 * the object's own camera clears only depth and draws the scene over it. One layer bit separates
 * them, set in the new camera's mask and removed from the own one.
 */
#include "manipulators/view/gradient_background.h"

#include <algorithm>

#include "host/platform/log.h"

namespace manipulators {

std::shared_ptr<host::Mesh> GradientBackground::makeGradientMesh(host::Color top, host::Color bottom) {
    auto mesh = std::make_shared<host::Mesh>();
    // tan(30 degrees) = 0.577: the half-height a 60 degree view covers at distance 1.
    mesh->vertices = {{-100, 0.577f, 1}, {100, 0.577f, 1}, {-100, -0.577f, 1}, {100, -0.577f, 1}};
    mesh->colors = {top, top, bottom, bottom};
    // Both triangles share the edge 1-2 and wind the same way, so they face the same side.
    mesh->triangles = {0, 1, 2, 1, 3, 2};
    return mesh;
}

void GradientBackground::awake() {
    // Has to come before the shift below, which is undefined for a negative count or one above 31.
    // Layer 7 gives the bit 128.
    gradientLayer = std::clamp(gradientLayer, 0, 31);
    auto* own = object().getComponent<host::Camera>();
    if (!own) {
        host::log::error("Must attach GradientBackground script to the camera");
        return;
    }
    const std::uint32_t layerBit = 1u << gradientLayer;
    // Keep what the gradient camera drew before this one.
    own->clearFlags = host::ClearFlags::Depth;
    own->cullingMask &= ~layerBit;

    host::World& w = world();
    host::Object& camObj = w.createObject("Gradient Cam");
    auto& cam = camObj.addComponent<host::Camera>();
    cam.depth = own->depth - 1;
    cam.cullingMask = layerBit;

    host::Object& plane = w.createObject("Gradient Plane");
    auto& renderer = plane.addComponent<host::MeshRenderer>();
    renderer.mesh = makeGradientMesh(topColor, bottomColor);
    renderer.material.shader = "GUI/Text Shader";
    plane.setLayer(gradientLayer);
}

}  // namespace manipulators
