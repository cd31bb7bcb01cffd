#include "app/scenes/start_scene.h"

#include "app/scenes/scene_ids.h"
#include "app/scenes/workspace_scene.h"
#include "host/render/render.h"
#include "manipulators/view/gradient_background.h"
#include "app/start/start_scene_script.h"
#include "sim/target_cam_script.h"

namespace app {

void buildStartScene(host::World& w) {
    // The start object marks these persistent at its creation, so they are made first.
    sim::buildTargetCursor(w);

    host::Object& cam = w.createObject("Main Camera");
    cam.setPosition(kWorkspaceViewPoint);
    auto& camera = cam.addComponent<host::Camera>();
    camera.mainCamera = true;
    camera.clearFlags = host::ClearFlags::Depth;
    // Builds "Gradient Cam" and "Gradient Plane" at its creation, before the start object's.
    cam.addComponent<manipulators::GradientBackground>();
    auto& start = cam.addComponent<StartSceneScript>();
    start.PathFile = kFirstNetFile;
}

void registerStartScene(host::World& w) { w.registerScene(kStartScene, buildStartScene); }

}  // namespace app
