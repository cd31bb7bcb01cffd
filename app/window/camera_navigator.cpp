/*
 * Turns pointer motion into a new pose for the main camera, working from a pivot on its line of
 * sight and the distance to it. A frame first checks that the remembered pivot still fits the
 * camera, then starts, ends or continues a drag, and applies the wheel last, so zooming also works
 * during a drag. Orbit and perspective zoom place the camera back from the pivot; panning shifts
 * both together.
 */
#include "app/window/camera_navigator.h"

#include <algorithm>
#include <cmath>

#include "host/input/input.h"
#include "host/render/render.h"

namespace app::window {

using host::Vec3;

void CameraNavigator::findPivot(host::World& w, const host::Object& cam) {
    // Around the target cursor when it lies ahead, else a point 50 units ahead.
    Vec3 pos = cam.position(), fwd = cam.forward();
    float d = 50;
    // Only the part of the offset along the view counts, which keeps the pivot on the line of
    // sight: a target 100 ahead and 30 aside gives 100, and the view doesn't jump when an orbit
    // starts.
    if (host::Object* target = w.find("Target")) {
        float along = host::dot(target->position() - pos, fwd);
        if (along > 1) d = along;
    }
    distance_ = d;
    pivot_ = pos + fwd * d;
    camera_ = cam.id();
}

void CameraNavigator::frame(host::World& w) {
    host::Camera* cam = host::Camera::main(w);
    if (!cam) {
        dragging_ = -1;
        return;
    }
    host::Object& o = cam->object();
    auto& in = host::Input::of(w);
    host::Vec2 p = in.mousePosition();
    // Another camera, or this one moved by something else: find the pivot afresh.
    if (!(camera_ == o.id()) || distance_ <= 0 ||
        host::distance(o.position() + o.forward() * distance_, pivot_) > 1e-3f * std::max(distance_, 1.0f))
        findPivot(w, o);

    if (dragging_ < 0) {
        for (int b : {host::mouse::Right, host::mouse::Middle})
            if (in.getMouseButtonDown(b)) {
                dragging_ = b;
                last_ = p;
                findPivot(w, o);
                break;
            }
    } else if (in.getMouseButtonUp(dragging_)) {
        dragging_ = -1;
    } else {
        host::Vec2 d = p - last_;
        last_ = p;
        if (d.x != 0 || d.y != 0) {
            if (dragging_ == host::mouse::Right) {
                // Turn about the world's up and the camera's right, keeping off the poles.
                Vec3 fwd = o.forward();
                Vec3 turned = host::angleAxis(d.x * kDegreesPerPixel, {0, 1, 0}) * fwd;
                Vec3 pitched = host::angleAxis(-d.y * kDegreesPerPixel, o.right()) * turned;
                // 0.985 is about 80 degrees from the horizon; a pitch beyond it is dropped, but
                // the sideways turn still applies.
                if (std::fabs(host::normalized(pitched).y) < 0.985f) turned = pitched;
                turned = host::normalized(turned);
                o.setRotation(host::lookRotation(turned, {0, 1, 0}));
                o.setPosition(pivot_ - turned * distance_);
            } else {
                // The scene follows the pointer at the pivot's distance.
                float h = static_cast<float>(std::max(host::screen().height, 1));
                // World units per pixel: at distance 100, 60 degrees and 720 pixels, 2 * 100 *
                // 0.577 / 720 = 0.16.
                float k = cam->orthographic
                              ? 2 * cam->orthographicSize / h
                              : 2 * distance_ * std::tan(cam->fieldOfView * 0.5f * 0.017453292f) / h;
                Vec3 move = (o.right() * d.x + o.up() * d.y) * -k;
                o.setPosition(o.position() + move);
                // Without this the next frame would see a mismatch and search for the pivot again.
                pivot_ += move;
            }
        }
    }

    float wheel = in.scrollDelta();
    if (wheel != 0) {
        float f = std::pow(kZoomPerStep, wheel);
        if (cam->orthographic) {
            cam->orthographicSize = std::clamp(cam->orthographicSize * f, 0.05f, 5000.0f);
        } else {
            distance_ = std::clamp(distance_ * f, 0.5f, 5000.0f);
            o.setPosition(pivot_ - o.forward() * distance_);
        }
    }
}

}  // namespace app::window
