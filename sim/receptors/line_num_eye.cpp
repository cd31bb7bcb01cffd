/*
 * Turns a cell's force into a stimulus for its bound neuron and a visible flash. RunRun fires
 * directly or starts RunTimeEye, which fires after its wait; both go through fire, which sets
 * TimeBee. fixedUpdate counts TimeBee down and then puts the resting colours back.
 */
#include "sim/receptors/line_num_eye.h"

#include <algorithm>

#include "sim/receptors/eye_f1.h"
#include "sim/receptors/receptor_line.h"

namespace sim {

namespace {
constexpr host::Color32 kFlash{240, 240, 20, 255};
constexpr host::Color32 kLineRest{255, 255, 255, 38};
}  // namespace

void LineNumEye::Force(float value) {
    _Force = value;
    SelectOff();
}

void LineNumEye::SelectOff() {
    if (auto* s = object().getComponent<host::SpriteRenderer>()) s->color = {1, 1, 1, 0.15f + 0.85f * _Force};
}

void LineNumEye::setLineColor(host::Color c) {
    if (auto* l = object().getComponent<host::LineRenderer>()) l->startColor = l->endColor = c;
}

void LineNumEye::fire() {
    if (host::Object* n = NeironTarget.get()) host::send(*n, "ActiveNeiron");
    TimeBee = 10;
    if (auto* s = object().getComponent<host::SpriteRenderer>()) s->color = kFlash.toColor();
    setLineColor(kFlash.toColor());
}

void LineNumEye::RunRun() {
    if (_Force <= 0) return;
    if (_Force == 1) {
        fire();
        return;
    }
    if (!Active) startRoutine("RunTimeEye");
}

host::Routine LineNumEye::RunTimeEye() {
    // Set before the wait, so RunRun calls made meanwhile start no second routine; a force of 0.75
    // waits 0.25.
    Active = true;
    co_await host::Wait{1 - _Force};
    fire();
    Active = false;
}

void LineNumEye::ApplyTarget(host::Ref<host::Object> TargetOject) { NeironTarget = TargetOject; }

void LineNumEye::start() { drawBindingLine(object(), NeironTarget); }

void LineNumEye::fixedUpdate() {
    // Tested before the decrement: fire sets 10, so the tenth step sees 1 and restores the colours
    // once.
    if (TimeBee == 1) {
        SelectOff();
        setLineColor(kLineRest.toColor());
    }
    TimeBee = std::max(TimeBee - 1, 0);
}

void LineNumEye::onMouseDown() {
    host::Object* parent = object().parent();
    EyeF1* eye = parent ? parent->getComponent<EyeF1>() : nullptr;
    if (eye && eye->EditBool()) return;  // the editor binds cells in edit mode
    if (_Force == 1) _Force = 0;
    else if (_Force == 0) _Force = 1;
    SelectOff();
    if (eye) eye->SelectReceptor(&object());
}

}  // namespace sim
