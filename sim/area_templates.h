#pragma once
// The area templates (box and ball), the global area, and making an area from a template.
#include <array>
#include <string>

#include "host/core/world.h"

namespace sim {

// The default charge curves: a positive bump that rises to 5 and falls back to 0 over the 16
// samples, and its mirror. One active neighbour at the peak pulls with squared length 25.
extern const std::array<float, 16> kDefaultSpike1;
extern const std::array<float, 16> kDefaultSpike2;

// A box of edge 1 at unit scale: BoxCollider, box mesh, tag "Area", on Ignore Raycast so it
// never blocks the free-space tests of growth or picking.
host::Object& makeBoxAreaTemplate(host::World& w, std::string name = "AreaBox");
// A ball of diameter 1 at unit scale: SphereCollider radius 0.5, ball mesh, BallBool true.
host::Object& makeBallAreaTemplate(host::World& w, std::string name = "AreaBall");
// The global area, a scene object: Global true, not tagged "Area", no collider (it stands for
// the whole space and bounds nothing), a hidden renderer that keeps its own colour.
host::Object& makeGlobalArea(host::World& w, std::string name = "GlobalArea");

// A copy of an area template at pos, scaled to `scale`, named "Area(" + name + ")", with Name
// set and the sizes taken from the scale (a box's S, H, L; a ball's R, half of scale x).
// Adds it to no registry: callers do.
host::Object& makeArea(host::World& w, const host::Object& templ, host::Vec3 pos, host::Vec3 scale,
                       const std::string& name, host::Quat rotation = host::Quat::identity());

}  // namespace sim
