#pragma once
// The workspace scene (scene 1): the templates, the global area, the editor object "Manager",
// the eye "Eye" with its 8 x 8 cells, the entry block "BlokEnter" with the letters A to Z, the
// exit block "BlokExit" with 10 output markers, and the editor's neuron gizmo, area gizmo and
// selection marker.
//
// Layout, in world units, seen whole by a camera at kWorkspaceViewPoint looking along +z with
// a 60 degree view: the eye at the left (x = -56), the letters in a column (x = -32), the net's
// room around the origin (where the target cursor stands), the markers on the right (x = 45).
//
// Keys: eye run F1, repeat F2, edit F3; each letter on its own key, A to Z.
#include "host/core/world.h"

namespace app {

inline constexpr host::Vec3 kWorkspaceViewPoint{0, 0, -100};

// Builds the scene's members into the world (called by the world on a scene load).
void buildWorkspaceScene(host::World& w);

// Registers buildWorkspaceScene as scene kWorkspaceScene.
void registerWorkspaceScene(host::World& w);

}  // namespace app
