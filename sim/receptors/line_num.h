#pragma once
// An output marker: yellow while its bound neuron is active, fading to white within 1.25 s
// after.
#include "host/core/world.h"

namespace sim {

class LineNum final : public host::Behaviour<LineNum> {
public:
    host::Ref<host::Object> NeironTarget;
    // The fade, 0 (yellow) to 1 (white).
    float yellowFon = 0;

    // Sets the bound neuron and nothing else; "Start" then redraws the line.
    void ApplyTarget(host::Ref<host::Object> TargetOject);
    void Start() { start(); }
    // Draws the line to the bound neuron (a single point when none is bound).
    void start() override;
    // The fade; does nothing while no neuron is bound, and stops repainting once white.
    void update();

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages =
        host::messages(host::on("ApplyTarget", &LineNum::ApplyTarget), host::on("Start", &LineNum::Start));
};

}  // namespace sim
