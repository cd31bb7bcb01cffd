#pragma once
// The start scene (scene 0): the target cursor, and the main camera's object "Main Camera"
// with its gradient background and the start object StartSceneScript, which keeps these alive
// across scene changes, requests the workspace scene and reopens the last net.
#include "host/core/world.h"

namespace app {

// The net a first start opens (the first example net).
inline constexpr const char* kFirstNetFile = "chain.xml";

// Builds the scene's members into the world (called by the world on a scene load).
void buildStartScene(host::World& w);

// Registers buildStartScene as scene kStartScene.
void registerStartScene(host::World& w);

}  // namespace app
