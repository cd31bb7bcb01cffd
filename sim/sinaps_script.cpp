// The synapse's fields in the store, its pulse display, its line, and how its display follows
// the state of its object.
//
// Sections: the record and its store id · fields · the display · the line · counting ·
// the lines handed to the renderer.
#include "sim/sinaps_script.h"

#include "sim/neiron_script.h"
#include "sim/simulation.h"

namespace sim {

// ---- the record and its store id

SinapsScript::SinapsScript() : id_(simulation().synapses.add()) {}

SinapsScript::SinapsScript(const SinapsScript& o) : Behaviour<SinapsScript>(o), target_(o.target_) {
    // Copies are made by the million (a load): each store is found once.
    Simulation& sim = simulation();
    SynapseStore& to = sim.synapses;
    id_ = to.add();
    Simulation& fromSim = &o.world() == &world() ? sim : o.simulation();
    SynapseStore& from = fromSim.synapses;
    SynapseRow& r = to.row(id_);
    const SynapseRow& original = from.row(o.id_);
    // Not counting steps yet, no target found yet.
    r.Force = original.Force;
    const std::int32_t type = original.otherType() ? from.otherType(o.id_) : original.type();
    r.setType(type);
    if (r.otherType()) to.setOtherType(id_, type);
    const PulseState shown = o.pulseIn(fromSim);
    if (!r.setDisplay(shown)) to.setOtherWidth(id_, shown.width);
    state_.objectLive = o.state_.objectLive;
    state_.enabledNow = o.state_.enabledNow;
    state_.lineVisible = o.state_.lineVisible;
    // The ends as the original has them, and the look it shows now: a look written by hand
    // holds until this synapse's first step.
    const SynapseEnds& ends = from.ends(o.id_);
    for (int i = 0; i < 2; ++i) {
        if (&to == &from) to.points.share(to.ends(id_).point[i] = ends.point[i]);
        else if (ends.point[i] != LinePoints::kNone) to.ends(id_).point[i] = to.points.add(from.points.at(ends.point[i]));
    }
    if (o.state_.written && o.stepsSince(from.writtenLook(o.id_)->base) == 0) {
        to.setWrittenLook(id_, {from.writtenLook(o.id_)->look, 0});
        state_.written = true;
    }
}

SinapsScript::~SinapsScript() {
    // The world's services (its store among them) go before its components.
    if (auto* sim = world().findService<Simulation>()) sim->synapses.remove(id_);
}

Simulation& SinapsScript::simulation() const { return Simulation::of(world()); }
SynapseRow& SinapsScript::row() const { return simulation().synapses.row(id_); }

// ---- fields

void SinapsScript::setNeironTarget(const host::Ref<host::Object>& target) {
    target_ = target;
    row().setTarget(SynapseRow::kNoTarget);
}

NeironScript* SinapsScript::targetNeuron() {
    host::Object* o = target_.get();
    NeironScript* n = o ? o->getComponent<NeironScript>() : nullptr;
    row().setTarget(n ? n->storeId() : SynapseRow::kNoTarget);
    return n;
}

void SinapsScript::setRecord(const host::Ref<host::Object>& target, float force, std::int32_t type) {
    target_ = target;
    SynapseStore& store = simulation().synapses;
    SynapseRow& r = store.row(id_);
    r.setTarget(SynapseRow::kNoTarget);
    r.Force = force;
    r.setType(type);
    if (r.otherType()) store.setOtherType(id_, type);
}

float SinapsScript::Force() const { return row().Force; }
void SinapsScript::setForce(float v) { row().Force = v; }

std::int32_t SinapsScript::TypeSinaps() const {
    const SynapseRow& r = row();
    return r.otherType() ? simulation().synapses.otherType(id_) : r.type();
}

void SinapsScript::setTypeSinaps(std::int32_t v) {
    SynapseStore& store = simulation().synapses;
    SynapseRow& r = store.row(id_);
    r.setType(v);
    if (r.otherType()) store.setOtherType(id_, v);
}

// ---- the display

PulseState SinapsScript::pulse() const { return pulseIn(simulation()); }

PulseState SinapsScript::pulseIn(const Simulation& sim) const {
    SynapseRow now;
    now.setWord(sim.synapses.displayWord(id_));
    now.setWord(now.caughtUpWord(sim.stepCount()));
    // The width kept apart only when the row says so (a look-up).
    return now.display(now.widthCode() == SynapseRow::kWidthOther ? sim.synapses.otherWidth(id_) : 0.0f);
}

void SinapsScript::setPulse(const PulseState& p) {
    Simulation& sim = simulation();
    sim.synapses.standAlone(id_);
    sim.synapses.linesEdited();
    // Steps move it only while they count.
    if (row().live()) sim.synapses.movesUntil(sim.stepCount() + stepsToRest(p));
    SynapseRow& r = row();
    r.at = sim.stepCount();
    if (!r.setDisplay(p)) sim.synapses.setOtherWidth(id_, p.width);
}

namespace {
template <class T, class F>
void setOne(SinapsScript& s, T PulseState::*field, F v) {
    PulseState p = s.pulse();
    p.*field = v;
    s.setPulse(p);
}
}  // namespace

void SinapsScript::setGoAction(bool v) { setOne(*this, &PulseState::go, v); }
void SinapsScript::setBStart(std::uint8_t v) { setOne(*this, &PulseState::start, v); }
void SinapsScript::setBEnd(std::uint8_t v) { setOne(*this, &PulseState::end, v); }
void SinapsScript::setUp(bool v) { setOne(*this, &PulseState::up, v); }
void SinapsScript::setBA(std::uint8_t v) { setOne(*this, &PulseState::alpha, v); }
void SinapsScript::setBH(float v) { setOne(*this, &PulseState::width, v); }

void SinapsScript::markTransfer(std::uint32_t now) {
    simulation().synapses.standAlone(id_);
    simulation().synapses.movesUntil(now + kTransferStepsToRest);
    SynapseRow& r = row();
    r.setWord(r.transferWord(now));
}

// ---- the line

host::Vec3 SinapsScript::linePosition(int i) const {
    SynapseStore& s = simulation().synapses;
    return s.points.at(s.ends(id_).point[i]);
}

void SinapsScript::setLinePosition(int i, host::Vec3 p) {
    SynapseStore& s = simulation().synapses;
    s.linesEdited();
    std::uint32_t& point = s.ends(id_).point[i];
    const std::uint32_t old = point;
    point = s.points.add(p);  // before the old one goes: it may be the same point
    s.points.release(old);
}

void SinapsScript::drawLine() {
    setLinePosition(0, object().position());
    if (host::Object* t = target_.get()) setLinePosition(1, t->position());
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

std::uint32_t SinapsScript::stepsSince(std::uint32_t base) const {
    return row().live() ? simulation().stepCount() - base : base;
}

host::LineLook SinapsScript::lineLook() const {
    if (state_.written) {
        SynapseStore& s = simulation().synapses;
        const SynapseStore::WrittenLook* w = s.writtenLook(id_);
        if (w && stepsSince(w->base) == 0) return w->look;
        // The display has stepped since: the written look is let go.
        s.dropWrittenLook(id_);
        const_cast<SinapsScript&>(*this).state_.written = false;
    }
    const PulseState p = pulse();
    const float a = kChannel.v[p.alpha];
    return {{k221, k221, kChannel.v[p.start], a}, {k221, k221, kChannel.v[p.end], a}, p.width, p.width};
}

void SinapsScript::setLineLook(const host::LineLook& look) {
    SynapseStore& s = simulation().synapses;
    const std::uint32_t now = simulation().stepCount();
    // Counted from now: while the count stays 0, no step has come.
    s.setWrittenLook(id_, {look, row().live() ? now : 0});
    state_.written = true;
    // The display's next step lets it go.
    s.linesEdited();
    if (row().live()) s.movesUntil(now + 1 + stepsToRest(pulse()));
}

void SinapsScript::setLineVisible(bool v) {
    state_.lineVisible = v;
    simulation().synapses.linesEdited();
}

// ---- counting

void SinapsScript::setCounting(Counting flag, bool v) {
    Simulation& sim = simulation();
    // Counting or not, it no longer steps with the synapses it shared a display with.
    sim.synapses.standAlone(id_);
    SynapseRow& r = row();
    const std::uint32_t now = sim.stepCount();
    r.setWord(r.caughtUpWord(now));
    // Whether it shows, and whether its steps count, may change here.
    sim.synapses.linesEdited();
    switch (flag) {
        case Counting::ObjectLive: state_.objectLive = v; break;
        case Counting::EnabledNow: state_.enabledNow = v; break;
        case Counting::Started: state_.started = v; break;
    }
    const bool live = state_.objectLive && state_.enabledNow && state_.started;
    if (live == r.live()) return;
    // A written look's count stands still while the steps do not count: turned from a count
    // to a base and back.
    if (state_.written)
        if (SynapseStore::WrittenLook* w = sim.synapses.writtenLook(id_)) w->base = now - w->base;
    r.setLive(live);
    // From here its display steps (and the next step lets a written look go).
    if (live) sim.synapses.movesUntil(now + 1 + stepsToRest(pulse()));
}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    state_.objectLive = object().activeInHierarchy() && !object().isTemplate();
}

void SinapsScript::activeChanged() {
    setCounting(Counting::ObjectLive, object().activeInHierarchy() && !object().isTemplate());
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

// ---- the lines handed to the renderer

std::uint64_t Simulation::linesVersion() const {
    // The displays step until movingUntil at the latest; after that only edits change them.
    const std::uint32_t step = std::min(stepCount(), synapses.movingUntil());
    return (synapses.lineEdits() << 32 | step) + 1;  // never kLinesUnknown
}

void Simulation::feedLines(host::LineSink& sink) {
    auto* p = world_.findPool<SinapsScript>();
    if (!p) return;
    p->forEach([&](SinapsScript& s) {
        if (!s.state_.lineVisible) return;
        const SynapseEnds& e = synapses.ends(s.id_);
        const host::Vec3 ends[2] = {synapses.points.at(e.point[0]), synapses.points.at(e.point[1])};
        sink.line(s, ends, s.lineLook());
    });
}

}  // namespace sim
