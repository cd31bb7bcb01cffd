// The synapse's start step, its pulse display as the line's painter, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

namespace sim {

// Follows the active state of every object, so a synapse need not read its object to know
// whether the physics steps count for it: an object's active-in-hierarchy and template flags
// change only through the world's active hook (and when a copy is made), which reaches every
// system.
class SinapsActivity final : public host::System {
public:
    explicit SinapsActivity(host::World& w) { w.addSystem(this); }
    void onActiveChanged(host::Object& o) override {
        const std::uint32_t id = host::typeIdOf<SinapsScript>();
        for (host::Component* c : o.components())
            if (c->typeId() == id) {
                auto* s = static_cast<SinapsScript*>(c);
                s->catchUp();
                s->objectLive_ = o.activeInHierarchy() && !o.isTemplate();
            }
    }
};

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
      LinePainter(o),
      NeironTarget(o.NeironTarget),
      Force(o.Force),
      TypeSinaps(o.TypeSinaps),
      pulse_(o.pulse()),
      objectLive_(o.objectLive_),
      enabledNow_(o.enabledNow_) {}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    world().service<SinapsActivity>();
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

std::uint32_t SinapsScript::paintSteps() const { return steps_ + (live() ? clock() - at_ : 0); }

host::LineLook SinapsScript::paintedLook() const {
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
    if (l->painter() != this) l->paintBy(this);
    l->positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) l->positions[1] = t->position();
}

}  // namespace sim
