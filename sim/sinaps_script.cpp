// The synapse's start step, its pulse display as its line's look, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "sim/active_follower.h"

namespace sim {

// Synapses are made by the million: the record's flags sit in bytes the component's own
// fields leave free, its cell is found from its address and a look written by hand is kept
// apart, so the record takes 80 bytes.
static_assert(sizeof(SinapsScript) <= 80);

void SinapsScript::objectActiveChanged(const host::Object& o) {
    setCounting(Counting::ObjectLive, o.activeInHierarchy() && !o.isTemplate());
}

void SinapsScript::setCounting(Counting flag, bool v) {
    catchUp();
    switch (flag) {
        case Counting::ObjectLive: state_.objectLive = v; break;
        case Counting::EnabledNow: state_.enabledNow = v; break;
        case Counting::Started: state_.started = v; break;
    }
    const bool now = state_.objectLive && state_.enabledNow && state_.started;
    if (now == cell()->live()) return;
    // The count stands still while the steps do not count: turned from a count to a base and back.
    stepBase_ = clock() - stepBase_;
    cell()->setLive(now);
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
    : Behaviour<SinapsScript>(o), NeironTarget(o.NeironTarget), typeSinaps_(o.typeSinaps_), line_(o.line_) {
    // The cell starts from Hot{} (not counting, no target found yet).
    Hot& c = *cell();
    c.Force = o.cell()->Force;
    c.setKind(o.cell()->kind());
    const PulseState shown = o.pulse();
    if (!c.setDisplay(shown)) otherWidth_ = shown.width;
    state_.objectLive = o.state_.objectLive;
    state_.enabledNow = o.state_.enabledNow;
    state_.lineVisible = o.state_.lineVisible;
    // The line shows what the original's shows now: the display, or a look written by hand
    // that holds until this synapse's first step.
    if (const auto w = o.line_.showing()) line_.write({w->look, paintCount()});
}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    state_.objectLive = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<SinapsScript>>();
    world().service<host::LineSources>().add(&SinapsScript::drawLines);
}

void SinapsScript::drawLines(host::World& w, host::LineSink& sink) {
    if (auto* p = w.findPool<SinapsScript>())
        p->forEach([&](SinapsScript& s) {
            if (s.state_.lineVisible) sink.line(s, s.line_.positions, s.line_.look());
        });
}

namespace {
// The written looks of all worlds' synapse lines (few, and read only while a flag says there is
// one). Never destroyed: records may go during exit.
struct WrittenLooks {
    std::mutex m;
    std::unordered_map<const void*, std::pair<host::LineLook, std::uint32_t>> looks;
};
WrittenLooks& writtenLooks() {
    static auto* w = new WrittenLooks;
    return *w;
}
}  // namespace

SinapsScript::Line::~Line() {
    if (!owner().state_.written) return;
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    w.looks.erase(this);
}

void SinapsScript::Line::write(const Written& written) {
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    w.looks[this] = {written.look, written.at};
    owner().state_.written = true;
}

std::optional<SinapsScript::Line::Written> SinapsScript::Line::showing() const {
    if (!owner().state_.written) return std::nullopt;
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    const auto it = w.looks.find(this);
    if (it != w.looks.end() && it->second.second == owner().paintCount()) return Written{it->second.first, it->second.second};
    if (it != w.looks.end()) w.looks.erase(it);
    const_cast<SinapsScript&>(owner()).state_.written = false;
    return std::nullopt;
}

host::LineLook SinapsScript::Line::look() const {
    if (const auto w = showing()) return w->look;
    return owner().painted();
}

void SinapsScript::Line::setLook(const host::LineLook& l) {
    write({l, owner().paintCount()});
}

std::uint32_t SinapsScript::clock() const { return world().findPool<SinapsScript>()->fixedSweeps(); }

PulseState SinapsScript::pulse() const {
    if (live()) catchUp();
    return cell()->display(otherWidth_);
}

void SinapsScript::setPulse(const PulseState& p) {
    catchUp();
    if (!cell()->setDisplay(p)) otherWidth_ = p.width;
}

std::uint32_t SinapsScript::paintCount() const { return live() ? clock() - stepBase_ : stepBase_; }

host::LineLook SinapsScript::painted() const {
    const PulseState p = pulse();
    const float a = kChannel.v[p.alpha];
    return {{k221, k221, kChannel.v[p.start], a}, {k221, k221, kChannel.v[p.end], a}, p.width, p.width};
}

void SinapsScript::enabledChanging(bool next) { setCounting(Counting::EnabledNow, next); }

void SinapsScript::start() {
    setCounting(Counting::Started, true);  // the steps count from here
    drawLine();
}

void SinapsScript::onDestroy() {
    // The line keeps the look of the last step.
    setCounting(Counting::ObjectLive, false);
}

void SinapsScript::drawLine() {
    line_.positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) line_.positions[1] = t->position();
}

}  // namespace sim
