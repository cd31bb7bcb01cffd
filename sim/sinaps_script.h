#pragma once
// The synapse record: a one-way connection to a target neuron and its pulse display.
#include <cstdint>

#include "host/core/world.h"
#include "host/render/render.h"

namespace sim {

class SinapsActivity;
class NeironScript;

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

    void awake() override;
    // The start step: draws the line from this object to the target once.
    void start() override;
    // The pulse display, then the line's colours and widths.
    void fixedUpdate();
    // Runs the start step's drawing again.
    void Start() { drawLine(); }

    // The physics-step sweep over all synapses, in slot order like the ordinary sweep and over
    // the same synapses (started, enabled, alive, on an active non-template object). A synapse
    // resting at the pulse display's fixed point (blue 222 at both ends, alpha 109, width 0.2,
    // no transfer pending) whose line was last drawn by its own step in that state would change
    // nothing, so it is passed over. Code that recolours a resting synapse's line (the editor's
    // highlight) keeps its colours until the synapse's next transfer.
    static void fixedSweep(host::Pool<SinapsScript>& pool);

    // The synapse's line (looked up on first use), or nullptr.
    host::LineRenderer* line();
    // The neuron record of NeironTarget (what getComponent<NeironScript>() on it gives), or
    // nullptr when there is no target or it has none. Remembered between calls and checked
    // against the target's current id each time.
    NeironScript* targetNeuron();

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));

private:
    friend class SinapsActivity;

    // A value that a copy of the component does not take over (it starts from T{}).
    template <class T>
    struct Fresh {
        T v{};
        Fresh() = default;
        Fresh(const Fresh&) {}
        Fresh& operator=(const Fresh&) { return *this; }
    };

    void drawLine();
    bool atRest() const { return !GoAction && BStart == 222 && BEnd == 222 && !Up && BA == 109 && BH == 0.2f; }
    // Whether the sweep visits this synapse, without reading its object.
    bool swept() const { return objectLive_ && started_.v && enabled && alive(); }

    // The line shows the resting state, drawn by this synapse's own last step.
    bool restDrawn_ = false;
    // The object is active and not part of a template (kept by SinapsActivity).
    bool objectLive_ = false;
    // The start step has run (a copy starts again).
    Fresh<bool> started_;
    // The line of this object, looked up once (its line lives as long as the synapse object).
    Fresh<host::LineRenderer*> line_;
    // The last neuron record found for the target.
    Fresh<NeironScript*> target_;
};

}  // namespace sim
