// The synapse's start step, its pulse display as the line's painter, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

#include "sim/active_follower.h"

namespace sim {

void SinapsScript::objectActiveChanged(const host::Object& o) {
    catchUp();
    hot_->objectLive = o.activeInHierarchy() && !o.isTemplate();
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
    : Behaviour<SinapsScript>(o), host::Painter<host::LineLook>(o), NeironTarget(o.NeironTarget) {
    // The cell starts from Hot{} (not started, no target found yet).
    const Hot& from = *o.hot_;
    Hot& c = *hot_;
    c.Force = from.Force;
    c.TypeSinaps = from.TypeSinaps;
    c.pulse = o.pulse();
    c.objectLive = from.objectLive;
    c.enabledNow = from.enabledNow;
}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    hot_->objectLive = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<SinapsScript>>();
}

std::uint32_t SinapsScript::clock() const { return world().findPool<SinapsScript>()->fixedSweeps(); }

PulseState SinapsScript::pulse() const {
    if (live()) catchUp();
    return hot_->pulse;
}

void SinapsScript::setPulse(const PulseState& p) {
    catchUp();
    hot_->pulse = p;
}

std::uint32_t SinapsScript::paintCount() const {
    const Hot& c = *hot_;
    return c.steps + (live(c) ? clock() - c.at : 0);
}

host::LineLook SinapsScript::painted() const {
    const PulseState p = pulse();
    const float a = kChannel.v[p.alpha];
    return {{k221, k221, kChannel.v[p.start], a}, {k221, k221, kChannel.v[p.end], a}, p.width, p.width};
}

void SinapsScript::enabledChanging(bool next) {
    catchUp();
    hot_->enabledNow = next;
}

host::LineRenderer* SinapsScript::line() { return object().getComponent<host::LineRenderer>(); }

void SinapsScript::start() {
    catchUp();  // not counting yet: the steps count from here
    hot_->started = true;
    drawLine();
}

void SinapsScript::onDestroy() {
    // The line keeps the look of the last step.
    catchUp();
    hot_->objectLive = false;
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
