#pragma once
// The synapse record: a one-way connection to a target neuron, its pulse display and its
// line. Synapses are made by the million, so the record keeps only its target and its id in
// the world's synapse store; the force, the type, the display and the line's end points are
// kept there and read and written through the accessors below.
#include <cstdint>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/sinaps_pulse.h"

namespace sim {

class NeironScript;
class Simulation;
struct SynapseRow;

class SinapsScript final : public host::Behaviour<SinapsScript> {
    // What the display counts steps by (the object is active and no template, `enabled`, and
    // the start step has run), and the line's flags. One byte, first: it fits beside the
    // engine's fields.
    struct State {
        bool objectLive : 1 = false;
        bool enabledNow : 1 = true;
        bool started : 1 = false;
        bool lineVisible : 1 = true;  // whether the line is drawn
        bool written : 1 = false;     // the line has a look written by hand (see lineLook)
    } state_;

public:
    // A new record takes a store id with the start values; a copy takes one with what the
    // original shows now (its display runs on from there, from the copy's own start).
    SinapsScript();
    SinapsScript(const SinapsScript& o);
    SinapsScript& operator=(const SinapsScript&) = delete;
    ~SinapsScript() override;

    // ---- the record's fields
    const host::Ref<host::Object>& NeironTarget() const { return target_; }
    // A new target: what was found for the old one (its neuron record) is forgotten.
    void setNeironTarget(const host::Ref<host::Object>& target);
    float Force() const;
    void setForce(float v);
    std::int32_t TypeSinaps() const;
    void setTypeSinaps(std::int32_t v);
    // NeironTarget, Force and TypeSinaps at once (as the three setters in that order).
    void setRecord(const host::Ref<host::Object>& target, float force, std::int32_t type);

    // The pulse display: each always reads what the per-step rules give at the current step.
    // The display is worked out when read, in constant time from the state at the last write,
    // so a physics step touches no synapse.
    bool GoAction() const { return pulse().go; }
    void setGoAction(bool v);
    std::uint8_t BStart() const { return pulse().start; }
    void setBStart(std::uint8_t v);
    std::uint8_t BEnd() const { return pulse().end; }
    void setBEnd(std::uint8_t v);
    bool Up() const { return pulse().up; }
    void setUp(bool v);
    std::uint8_t BA() const { return pulse().alpha; }
    void setBA(std::uint8_t v);
    float BH() const { return pulse().width; }
    void setBH(float v);
    // All of it at once.
    PulseState pulse() const;
    void setPulse(const PulseState& p);

    // ---- the line: from this object to the target, as its start step drew it
    host::Vec3 linePosition(int i) const;
    void setLinePosition(int i, host::Vec3 p);
    // (221, 221, BStart, BA) at the source end, (221, 221, BEnd, BA) at the target end, BH
    // wide: the display's, except that a look written by hand shows until the display's
    // next step.
    host::LineLook lineLook() const;
    void setLineLook(const host::LineLook& look);
    bool lineVisible() const { return state_.lineVisible; }
    void setLineVisible(bool v);

    void awake() override;
    // The start step: draws the line from this object to the target once; from then on the
    // display's steps count.
    void start() override;
    void onDestroy() override;
    void enabledChanging(bool next) override;
    void activeChanged() override;
    // Runs the start step's drawing again.
    void Start() { drawLine(); }

    // GoAction = true, as a transfer sets it, at step count `now`.
    void markTransfer(std::uint32_t now);
    // The neuron record of NeironTarget (what getComponent<NeironScript>() on it gives), or
    // nullptr; remembered in the store for the transfers that follow.
    NeironScript* targetNeuron();
    // Its id in the world's synapse store.
    std::uint32_t storeId() const { return id_; }

    template <class V>
    void refs(V& v) {
        host::Ref<host::Object> r = target_;
        v(r);
        if (r.id() != target_.id()) setNeironTarget(r);
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));

private:
    friend class Simulation;

    Simulation& simulation() const;
    PulseState pulseIn(const Simulation& sim) const;
    SynapseRow& row() const;
    void drawLine();
    // The steps the display has counted, from the base of a written look (see lineLook).
    std::uint32_t stepsSince(std::uint32_t base) const;
    enum class Counting { ObjectLive, EnabledNow, Started };
    // Sets one of the flags the steps count by (after catching up with the old ones).
    void setCounting(Counting flag, bool v);

    std::uint32_t id_;
    host::Ref<host::Object> target_;
};

}  // namespace sim
