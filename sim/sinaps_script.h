#pragma once
// The synapse record: a one-way connection to a target neuron and its pulse display.
#include <cstdint>

#include "host/core/computed.h"
#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/sinaps_pulse.h"

namespace sim {

class NeironScript;

class SinapsScript final : public host::Behaviour<SinapsScript>, public host::LinePainter {
public:
    struct GoActionField;
    struct BStartField;
    struct BEndField;
    struct UpField;
    struct BAField;
    struct BHField;

    SinapsScript() = default;
    // A copy takes the display as the original shows it now and runs it from its own start.
    SinapsScript(const SinapsScript& o);
    SinapsScript& operator=(const SinapsScript&) = delete;

    host::Ref<host::Object> NeironTarget;
    float Force = 0;
    std::int32_t TypeSinaps = 0;
    // The pulse display. These read and write like plain fields and always show what the
    // per-step rules give at the current step; the display is worked out when read (in
    // constant time from the state at the last write), so a physics step touches no synapse.
    [[no_unique_address]] host::Computed<SinapsScript, bool, GoActionField> GoAction;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BStartField> BStart;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BEndField> BEnd;
    [[no_unique_address]] host::Computed<SinapsScript, bool, UpField> Up;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BAField> BA;
    [[no_unique_address]] host::Computed<SinapsScript, float, BHField> BH;

    void awake() override;
    // The start step: draws the line from this object to the target once, and from then on
    // paints the line's colours and widths with the display.
    void start() override;
    void onDestroy() override;
    void enabledChanging(bool next) override;
    // The object's active or template state changed (from ActiveFollower).
    void objectActiveChanged(const host::Object& o);
    // Runs the start step's drawing again.
    void Start() { drawLine(); }

    // The physics-step sweep: nothing to do for any synapse. The synapses that the ordinary
    // sweep would visit (started, enabled, on an active non-template object) each count the
    // pool's sweeps as their own steps.
    static void fixedSweep(host::Pool<SinapsScript>&) {}

    // GoAction = true, as a transfer sets it; `now` is clock() (a transfer reads it once for
    // all its synapses, so marking one reads only the second half of its record).
    void markTransfer(std::uint32_t now) {
        catchUpTo(now);
        pulse_.go = true;
    }
    // The pool's physics-step sweeps so far.
    std::uint32_t clock() const;
    // The display's state now, and a write of all of it.
    PulseState pulse() const;
    void setPulse(const PulseState& p);

    // The synapse's line (the first on its object), or nullptr.
    host::LineRenderer* line();
    // The neuron record of NeironTarget (what getComponent<NeironScript>() on it gives), or
    // nullptr when there is no target or it has none. Remembered between calls and checked
    // against the target's current id each time.
    NeironScript* targetNeuron();

    // The line's look: (221, 221, BStart, BA) at the source end, (221, 221, BEnd, BA) at the
    // target end, BH wide, changing with each of the synapse's steps.
    std::uint32_t paintCount() const override;
    host::LineLook painted() const override;

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));

private:
    friend class NeironScript;

    // A value that a copy of the component does not take over (it starts from T{}).
    template <class T>
    struct Fresh {
        T v{};
        Fresh() = default;
        Fresh(const Fresh&) {}
        Fresh& operator=(const Fresh&) { return *this; }
    };

    void drawLine();
    // Hands every line this synapse paints back to its stored look.
    void unpaint();
    // Whether the physics steps count for this synapse now.
    bool live() const { return objectLive_ && started_.v && enabledNow_; }
    // Brings the stored state to now (when live) and stands it at the current sweep count;
    // runs before anything that changes whether the steps count.
    void catchUp() const { catchUpTo(clock()); }
    void catchUpTo(std::uint32_t now) const;

    mutable PulseState pulse_;
    mutable std::uint32_t at_ = 0;     // the sweep count pulse_ stands at
    mutable std::uint32_t steps_ = 0;  // steps run up to at_
    // The object is active and not part of a template (kept through objectActiveChanged).
    bool objectLive_ = false;
    // `enabled`, kept beside the rest of what the display reads.
    bool enabledNow_ = true;
    // The start step has run (a copy starts again).
    Fresh<bool> started_;
    // The last neuron record found for the target, and the target's id when it was found.
    Fresh<NeironScript*> target_;
    Fresh<host::ObjectId> targetId_;
    // The dense cell of target_ (what a sum delivery reads and writes), or nullptr.
    Fresh<void*> targetHot_;
};

#define NG_PULSE_FIELD(Name, Type, member)                                               \
    struct SinapsScript::Name##Field {                                                   \
        static Type get(const SinapsScript& s) { return s.pulse().member; }              \
        static void set(SinapsScript& s, Type v) {                                       \
            PulseState p = s.pulse();                                                    \
            p.member = v;                                                                \
            s.setPulse(p);                                                               \
        }                                                                                \
        static std::size_t offset() { return NG_MEMBER_OFFSET(SinapsScript, Name); }     \
    };
NG_PULSE_FIELD(GoAction, bool, go)
NG_PULSE_FIELD(BStart, std::uint8_t, start)
NG_PULSE_FIELD(BEnd, std::uint8_t, end)
NG_PULSE_FIELD(Up, bool, up)
NG_PULSE_FIELD(BA, std::uint8_t, alpha)
NG_PULSE_FIELD(BH, float, width)
#undef NG_PULSE_FIELD

}  // namespace sim
