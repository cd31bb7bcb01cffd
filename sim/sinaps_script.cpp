// The synapse's start step, its pulse display as its line's look, and how it follows the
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
    : Behaviour<SinapsScript>(o), NeironTarget(o.NeironTarget), line_(o.line_) {
    // The cell starts from Hot{} (not started, no target found yet).
    const Hot& from = *o.hot_;
    Hot& c = *hot_;
    c.Force = from.Force;
    c.TypeSinaps = from.TypeSinaps;
    c.pulse = o.pulse();
    c.objectLive = from.objectLive;
    c.enabledNow = from.enabledNow;
    // The line shows what the original's shows now: the display, or a look written by hand
    // that holds until this synapse's first step.
    if (const Line::Written* w = o.line_.showing())
        line_.written_ = std::make_unique<Line::Written>(Line::Written{w->look, paintCount()});
}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    hot_->objectLive = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<SinapsScript>>();
    world().service<host::LineSources>().add(&SinapsScript::drawLines);
}

void SinapsScript::drawLines(host::World& w, host::LineSink& sink) {
    if (auto* p = w.findPool<SinapsScript>())
        p->forEach([&](SinapsScript& s) {
            if (s.line_.visible) sink.line(s, s.line_.positions, s.line_.look());
        });
}

const SinapsScript::Line::Written* SinapsScript::Line::showing() const {
    if (written_ && written_->at != owner().paintCount()) written_.reset();
    return written_.get();
}

host::LineLook SinapsScript::Line::look() const {
    if (const Written* w = showing()) return w->look;
    return owner().painted();
}

void SinapsScript::Line::setLook(const host::LineLook& l) {
    const std::uint32_t now = owner().paintCount();
    if (written_) *written_ = {l, now};
    else written_ = std::make_unique<Written>(Written{l, now});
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

void SinapsScript::start() {
    catchUp();  // not counting yet: the steps count from here
    hot_->started = true;
    drawLine();
}

void SinapsScript::onDestroy() {
    // The line keeps the look of the last step.
    catchUp();
    hot_->objectLive = false;
}

void SinapsScript::drawLine() {
    line_.positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) line_.positions[1] = t->position();
}

}  // namespace sim
