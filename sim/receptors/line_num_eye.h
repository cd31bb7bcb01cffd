#pragma once
// An eye cell: stimulates its bound neuron when the eye runs, at once for force 1 and after
// 1 - force seconds otherwise, and flashes for 10 physics steps when it fires.
#include <cstdint>

#include "host/core/world.h"
#include "host/render/render.h"

namespace sim {

class LineNumEye final : public host::Behaviour<LineNumEye> {
public:
    host::Ref<host::Object> NeironTarget;
    float _Force = 0;
    std::int32_t TimeBee = 0;
    // A delayed run ("RunTimeEye") is pending.
    bool Active = false;

    float Force() const { return _Force; }
    // Stores the force, then restores the cell's colour from it.
    void Force(float value);

    // The cell's colour from its force: white, more opaque the stronger the cell.
    void SelectOff();
    void SelectOn() {}
    // Force 0 or below: nothing; exactly 1: fire now; otherwise a delayed run unless one is
    // pending.
    void RunRun();
    host::Routine RunTimeEye();
    // Sets the bound neuron and nothing else; "Start" then redraws the line.
    void ApplyTarget(host::Ref<host::Object> TargetOject);
    void Start() { start(); }

    // Draws the line to the bound neuron (a single point when none is bound).
    void start() override;
    // The flash countdown.
    void fixedUpdate();
    // Outside edit mode: toggles a force of exactly 0 or 1, and selects the cell in its eye.
    void onMouseDown() override;

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages = host::messages(
        host::on("RunRun", &LineNumEye::RunRun), host::on("RunTimeEye", &LineNumEye::RunTimeEye),
        host::on("ApplyTarget", &LineNumEye::ApplyTarget), host::on("SelectOn", &LineNumEye::SelectOn),
        host::on("SelectOff", &LineNumEye::SelectOff), host::on("Start", &LineNumEye::Start));

private:
    void fire();
    void setLineColor(host::Color c);
};

}  // namespace sim
