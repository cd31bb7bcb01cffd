#pragma once
// The synapse record: a one-way connection to a target neuron and its pulse display.
#include <cstdint>

#include "host/core/world.h"
#include "host/render/render.h"

namespace sim {

class SinapsScript final : public host::Behaviour<SinapsScript> {
public:
    host::Ref<host::Object> NeironTarget;
    float Force = 0;
    std::int32_t TypeSinaps = 0;
    bool GoAction = false;
    std::uint8_t BStart = 0;
    std::uint8_t BEnd = 0;
    bool Up = true;
    std::uint8_t BA = 255;
    float BH = 0.6f;

    // Draws the line from this object to the target once.
    void start() override;
    // The pulse display, then the line's colours and widths.
    void fixedUpdate();
    void Start() { start(); }

    // The physics-step sweep over all synapses. A synapse resting at the pulse display's fixed
    // point (blue 222 at both ends, alpha 109, width 0.2, no transfer pending) whose line
    // already shows that state would change nothing, so it is passed over; every other synapse
    // runs fixedUpdate as the ordinary sweep would.
    static void fixedSweep(host::Pool<SinapsScript>& pool);

    // The synapse's line (looked up on first use), or nullptr.
    host::LineRenderer* line();

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));

private:
    // The line of this object, looked up once (its line lives as long as the synapse object);
    // a copy of the component looks it up afresh.
    struct LineCache {
        host::LineRenderer* p = nullptr;
        LineCache() = default;
        LineCache(const LineCache&) {}
        LineCache& operator=(const LineCache&) { return *this; }
    };
    // The line shows the resting state, drawn by this synapse's own last step.
    bool restDrawn_ = false;
    LineCache line_;

    bool atRest() const { return !GoAction && BStart == 222 && BEnd == 222 && !Up && BA == 109 && BH == 0.2f; }
};

}  // namespace sim
