#pragma once
// Moves the main camera with the pointer: orbit with the right button, pan with the middle
// button, zoom with the wheel (the primary button belongs to picking). A drag starts only on
// a press the GUI did not take, and goes on until its button is released.
#include "host/core/world.h"

namespace app::window {

class CameraNavigator {
public:
    static constexpr float kDegreesPerPixel = 0.3f;
    static constexpr float kZoomPerStep = 0.85f;  // distance factor per wheel step

    // Reads this frame's pointer and moves host::Camera::main(w)'s object.
    void frame(host::World& w);

    // The point the camera orbits, and its distance from the camera.
    host::Vec3 pivot() const { return pivot_; }
    float distance() const { return distance_; }

private:
    void findPivot(host::World& w, const host::Object& cam);

    int dragging_ = -1;  // host::mouse button of the drag, or -1
    host::Vec2 last_;
    host::Vec3 pivot_;
    float distance_ = 0;
    host::ObjectId camera_;
};

}  // namespace app::window
