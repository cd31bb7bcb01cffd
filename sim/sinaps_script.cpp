// The synapse's start step, its pulse display as the line's painter, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

#include "sim/active_follower.h"

namespace sim {

void SinapsScript::objectActiveChanged(const host::Object& o) {
    catchUp();
    objectLive_ = o.activeInHierarchy() && !o.isTemplate();
}

namespace {
// 8-bit channel to float, as Color32::toColor converts it.
struct ChannelTable {
    float v[256];
    ChannelTable() {
        for (int i = 0; i < 256; ++i) v[i] = host::Color32{static_cast<std::uint8_t>(i), 0, 0, 0}.toColor().r;
    }
};
const ChannelTable kChannel;
const float k221 = host::Color32{221, 0, 0, 0}.toColor().r;
}  // namespace

SinapsScript::SinapsScript(const SinapsScript& o)
    : Behaviour<SinapsScript>(o),
      host::Painter<host::LineLook>(o),
      NeironTarget(o.NeironTarget),
      Force(o.Force),
      TypeSinaps(o.TypeSinaps),
      pulse_(o.pulse()),
      objectLive_(o.objectLive_),
      enabledNow_(o.enabledNow_) {}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<SinapsScript>>();
}

std::uint32_t SinapsScript::clock() const { return world().findPool<SinapsScript>()->fixedSweeps(); }

void SinapsScript::catchUpTo(std::uint32_t now) const {
    if (live() && now != at_) {
        pulse_ = advancePulse(pulse_, now - at_);
        steps_ += now - at_;
    }
    at_ = now;
}

PulseState SinapsScript::pulse() const {
    if (live()) catchUp();
    return pulse_;
}

void SinapsScript::setPulse(const PulseState& p) {
    catchUp();
    pulse_ = p;
}

std::uint32_t SinapsScript::paintCount() const { return steps_ + (live() ? clock() - at_ : 0); }

host::LineLook SinapsScript::painted() const {
    const PulseState p = pulse();
    const float a = kChannel.v[p.alpha];
    return {{k221, k221, kChannel.v[p.start], a}, {k221, k221, kChannel.v[p.end], a}, p.width, p.width};
}

void SinapsScript::enabledChanging(bool next) {
    catchUp();
    enabledNow_ = next;
}

host::LineRenderer* SinapsScript::line() { return object().getComponent<host::LineRenderer>(); }

void SinapsScript::start() {
    catchUp();  // not counting yet: the steps count from here
    started_.v = true;
    drawLine();
}

void SinapsScript::onDestroy() {
    // The line keeps the look of the last step.
    catchUp();
    objectLive_ = false;
    unpaint();
}

void SinapsScript::unpaint() {
    // The lines this synapse paints are on its own object.
    for (host::Component* c : object().components())
        if (c->typeId() == host::typeIdOf<host::LineRenderer>()) {
            auto* l = static_cast<host::LineRenderer*>(c);
            if (l->painter() == this) l->paintBy(nullptr);
        }
}

void SinapsScript::drawLine() {
    host::LineRenderer* l = object().getComponent<host::LineRenderer>();
    if (l && l->painter() != this) unpaint();
    if (!l) return;
    // Only a synapse that will see its own end (onDestroy) may paint.
    if (l->painter() != this && awoken()) l->paintBy(this);
    l->positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) l->positions[1] = t->position();
}

}  // namespace sim
