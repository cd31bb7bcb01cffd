// The neuron's properties, its per-step threshold test and damping, the messages that
// stimulate it, the transfer along its synapses and its firing routines.
//
// Sections: parts and properties · each physics step · messages · transfer ·
// timed routines.
#include "sim/neiron_script.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "sim/active_follower.h"
#include "sim/area_script.h"
#include "sim/damping.h"
#include "sim/sinaps_script.h"

namespace sim {

// ---- parts and properties

host::SpriteRenderer* NeironScript::sprite() const { return object().getComponent<host::SpriteRenderer>(); }
host::LineRenderer* NeironScript::directionLine() const { return object().getComponent<host::LineRenderer>(); }

AreaScript* NeironScript::areaOf() const {
    host::Object* a = Area.get();
    return a ? a->getComponent<AreaScript>() : nullptr;
}

void NeironScript::showColorLooked(host::Color32 c) {
    // The first live sprite of this object. A record that will see its own end paints it (the
    // colour is read from here when the sprite is read); any other writes it.
    host::SpriteRenderer* s = sprite_.p;
    if (!s || sprite_.deaths != world().deaths()) {
        s = sprite_.p = sprite();
        sprite_.deaths = world().deaths();
        if (s && awoken() && s->painter() != &painter_) s->paintBy(&painter_);
    }
    const bool painted = s && s->painter() == &painter_;
    paintStamp_.v = painted ? paintStampNow() : 0;
    if (!s) return;
    if (!painted) {
        s->color = c.toColor();
        return;
    }
    shown_ = c;
    ++paints_;
}

void NeironScript::unpaint() {
    for (host::Component* c : object().components())
        if (c->typeId() == host::typeIdOf<host::SpriteRenderer>()) {
            auto* sp = static_cast<host::SpriteRenderer*>(c);
            if (sp->painter() == &painter_) sp->paintBy(nullptr);
        }
}

void NeironScript::TypeIndexNeiron(std::int32_t value) {
    if (value < 0 || value > 3) return;
    _TypeIndexNeiron = value;
    showColor(colors::ofType(value));
}

void NeironScript::showActionInArea(bool value) {
    AreaScript* a = areaOf();
    if (!a) return;
    if (auto* line = directionLine()) line->visible = value;
    auto& list = a->NeironActionList;
    const host::ObjectId me = object().id();
    if (value) {
        bool listed = std::any_of(list.begin(), list.end(), [&](const host::Ref<host::Object>& r) { return r.id() == me; });
        if (!listed) list.emplace_back(object());
    } else {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const host::Ref<host::Object>& r) { return r.id() == me; }),
                   list.end());
    }
}

void NeironScript::changeArea(const host::Ref<host::Object>& area) {
    const bool active = _ActionN;
    if (active) ActionN(false);
    Area = area;
    if (active) ActionN(true);
}

// ---- each physics step

namespace {
inline void damp(float& v, float d) { v = damped(v, d); }
}  // namespace

void NeironScript::fixedUpdate() { step(hotCell(), warmCell(), coolCell(), host::Pool<NeironScript>::markOf(*this)); }

void NeironScript::step(Hot& a, Warm& h, Cool& c, const std::uint8_t& mark) {
    if (!h.IgnoreInput) {
        if (h.type == 0) {
            // Started by the thousand each step: found in the table once.
            static const host::MessageEntry& startSummator = host::routineEntry<NeironScript>("StartSummator");
            if (a.Adder > h.thresholdTop) {
                noteFiring(0);
                startRoutine(startSummator);
            }
        } else if (h.type == 1) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                repeatBookkeeping();
                noteFiring(1);
                startRoutine("StartModule");
            }
            if (a.Adder < c.thresholdDown && area()) startRoutine("repolarizationTime");
        } else if (h.type == 2) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                repeatBookkeeping();
                noteFiring(2);
                startRoutine("StartAssociative");
            }
            if (a.Adder < c.thresholdDown) startRoutine("NegativeRepolarization");
        } else if (h.type == 3) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                repeatBookkeeping();
                noteFiring(3);
                startRoutine("StartWhite");
            }
            if (a.Adder < c.thresholdDown) startRoutine("NegativeRepolarization");
        }
    }
    damp(a.Adder, h.DampferAdder);
    // In a chunk still marked plain the damping would keep the bonus as it is. (A routine
    // just started that wrote what plain() reads has cleared the mark.)
    if (mark != kPlainChunk) damp(c.bonusThreshold, c.DempferBonusThreshold);
}

// ---- whether the physics step visits the record

void NeironScript::objectActiveChanged(const host::Object& o) {
    objectLive_ = o.activeInHierarchy() && !o.isTemplate();
    updateSwept(enabled);
}

void NeironScript::updateSwept(bool enabledNow) {
    warmCell().swept = objectLive_ && enabledNow && alive() && started();
}

void NeironScript::awake() {
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<NeironScript>>();
    updateSwept(enabled);
}

void NeironScript::start() { updateSwept(enabled); }
void NeironScript::onDestroy() {
    warmCell().swept = false;
    unpaint();
}
void NeironScript::enabledChanging(bool next) { updateSwept(next); }

void NeironScript::repeatBookkeeping() {
    if (TimeEvaluationBool) {
        ++LimitEvaluationInt;
        stopRoutine("EvaluationTime");
        TimeEvaluationBool = false;
    } else {
        LimitEvaluationInt = 0;
    }
    if (LimitEvaluationInt > LimitRecurrence && bonusThreshold == 0) thresholdTop += thresholdTopUp;
    stopRoutine("AdaptationVoid");
}

// ---- messages

void NeironScript::ActiveNeiron() {
    if (IgnoreInput) return;
    const std::int32_t type = _TypeIndexNeiron;
    if (type >= 0 && type <= 3) noteFiring(type);
    switch (type) {
        case 0: startRoutine("StartSummator"); break;
        case 1: startRoutine("StartModule"); break;
        case 2: startRoutine("StartAssociative"); break;
        case 3: startRoutine("StartWhite"); break;
        default: break;
    }
}


void NeironScript::AddTActual(float T) {
    bonusThreshold += T;
    if (bonusThreshold + thresholdTop < 0) bonusThreshold = 0.0001f - thresholdTop;
}

void NeironScript::StopNeiron() { stopAllRoutines(); }

// ---- transfer

NeironScript* SinapsScript::targetNeuron() {
    const host::ObjectId id = NeironTarget.id();
    // The target's address without reading it; the record in the remembered slot still
    // belongs to it when it is alive and sits on that object.
    host::Object* o = world().liveAddress(id);
    SinapsCell& c = *cell();
    if (!o && (!id.valid() || !(o = NeironTarget.get()))) {
        c.target = SinapsCell::kNoTarget;
        return nullptr;
    }
    auto* pool = world().findPool<NeironScript>();
    if (c.target != SinapsCell::kNoTarget && pool && pool->isLive(c.target)) {
        NeironScript& n = pool->component(c.target);
        if (&n.object() == o && n.alive()) return &n;
    }
    NeironScript* n = o->getComponent<NeironScript>();
    c.target = n ? n->slot() : SinapsCell::kNoTarget;
    return n;
}

namespace {
// Delivers one synapse's message to the neuron record n of its target (nullptr: none). A target
// with a neuron record is called directly (the same effect as the named message); any other
// object gets the named message.
void deliverTo(SinapsScript& s, NeironScript* n) {
    const std::int32_t type = s.TypeSinaps;
    if (type < 0 || type > 3) return;  // other types deliver nothing
    if (!n) {
        // No neuron record: a destroyed target is skipped, any other object gets the message.
        host::Object* t = s.NeironTarget.get();
        if (!t) return;
        if (type == 1) host::send(*t, "AddTActual", s.Force);
        else if (type == 2) host::send(*t, "ActiveNeiron");
        else host::send(*t, "AddSummator", s.Force);
        return;
    }
    switch (type) {
        case 1: n->AddTActual(s.Force); break;
        case 2: n->ActiveNeiron(); break;
        default: n->AddSummator(s.Force); break;
    }
}
}  // namespace

void NeironScript::buildOutLinks() {
    const auto& list = std::as_const(hitSinaps);
    // Found in a scratch list, kept only when the cells do not lie in a row.
    static thread_local std::vector<Link> links;
    links.clear();
    links.reserve(list.size());
    host::World& w = world();
    // Each step's reads depend on the last's; asking for every synapse's memory a stage at a
    // time lets them overlap.
    for (const auto& r : list) w.prefetchObject(r.id());
    for (const auto& r : list) {
        host::Object* so = r.get();
        SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        if (s) __builtin_prefetch(&s->NeironTarget);
        links.push_back({s, s ? s->cell() : nullptr, s ? s->roomInChunk() : 0});
    }
    for (const Link& l : links)
        if (l.s) w.prefetchObject(l.s->NeironTarget.id());
    for (const Link& l : links)
        if (l.s) l.s->targetNeuron();  // found now, so it holds as long as the links do
    SinapsCell* run = links.empty() ? nullptr : links[0].c;
    for (std::size_t i = 0; i < links.size() && run; ++i)
        if (!links[i].s || links[i].c != run + i) run = nullptr;
    out_.run = run;
    out_.runLength = run ? static_cast<std::uint16_t>(links.size()) : 0;
    out_.room = run ? static_cast<std::uint16_t>(links[0].s->roomInChunk()) : 0;
    if (run) {
        links_.v.clear();
        links_.v.shrink_to_fit();
    } else {
        links_.v.assign(links.begin(), links.end());
    }
    out_.whole = OutCache::kNotWhole;
    out_.deaths = world().deaths();
    out_.version = hitSinaps.version();
}

int NeironScript::aboutToResume(int stage) const {
    // A firing's start and end read the record's first line, its transfer the second too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(NeironScript, TimeRepose) + sizeof(float) <= 64 && offsetof(NeironScript, hitSinaps) == 64 &&
                  offsetof(NeironScript, out_) + sizeof(OutCache) <= 128);
#pragma GCC diagnostic pop
    auto fetch = [](const void* from, std::size_t bytes) {
        const char* p = static_cast<const char*>(from);
        const char* end = p + bytes;
        for (p = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63}); p < end; p += 64)
            __builtin_prefetch(p, 1);
    };
    // A firing that is not about to transfer reads the input flag and the type in the dense
    // cell (no firing reads the sum); one about to transfer (the output flag is up) reads its
    // synapses' cells, then the targets' sums (the engine asked for the record's second line).
    // The sums are not asked for: they are few enough to stay near in cache, the transfer's
    // reads of them do not wait on one another, and asking cost more than it saved.
    if (!_ActionN) {
        if (stage == 0) __builtin_prefetch(&warmCell(), 1);
        return 0;
    }
    if (SinapsCell* run = out_.run) {
        // The cells in one stretch; the links need not hold for a hint (the cells outlive
        // their synapses).
        if (stage == 0) fetch(run, out_.runLength * sizeof(SinapsCell));
        return 0;
    }
    // Synapses made apart (or crossing into another array): the links, found through the
    // list, then the cells they name.
    if (stage == 0) {
        __builtin_prefetch(&links_, 1);
        return 1;
    }
    if (!linksHold()) return 0;
    if (stage == 1) {
        fetch(links_.v.data(), links_.v.size() * sizeof(Link));
        return 2;
    }
    for (const Link& l : links_.v)
        if (l.c) __builtin_prefetch(l.c, 1);
    return 0;
}

void NeironScript::ExcitationTransfer() {
    if (!linksHold()) buildOutLinks();
    // The synapses' step count, read once (through this record's world, whose lines are at
    // hand); nothing a delivery runs moves it.
    const auto* synapses = world().findPool<SinapsScript>();
    const std::uint32_t now = synapses ? synapses->fixedSweeps() : 0;
    auto& pool = cellPool();
    std::size_t from = 0;
    if (SinapsCell* run = out_.run) {
        // Most often every synapse is a sum to a known target, on cells in a row: a sum runs
        // nothing, so the links hold throughout and the cells are all that is read.
        const std::uint32_t n = out_.runLength;
        const auto sums = pool.hotTable();
        for (; from < n; ++from) {
            const SinapsCell& c = run[from];
            if (c.target == SinapsCell::kNoTarget || c.kind() != SinapsCell::Sum) break;
            addSummator(sums[c.target], c.Force);
        }
        if (from == n) {
            // Cells seen all following the run's first at the last transfer follow it still
            // while no cell anywhere has stopped following.
            const bool whole = out_.whole == SinapsCell::partings();
            out_.whole = SinapsScript::markTransfers(run, n, out_.room, now, whole) ? SinapsCell::partings()
                                                                                  : OutCache::kNotWhole;
            return;
        }
    }
    transferFrom(from, now);
}

void NeironScript::transferFrom(std::size_t from, std::uint32_t now) {
    // By index, the links checked at each entry: a delivery may run a target's routine, which
    // may change the list or destroy things.
    const auto& list = std::as_const(hitSinaps);
    auto& pool = cellPool();
    // Whether the links hold: true now, and checked again after each delivery that ran
    // anything (a sum runs nothing).
    bool hold = true;
    // The cell of entry i while the links hold (nullptr: look the entry up).
    auto heldCell = [&](std::size_t i) -> SinapsCell* {
        if (!hold) return nullptr;
        return out_.run ? out_.run + i : links_.v[i].c;
    };
    // The targets' sums are read at random: ask for all of them before the first is needed.
    for (std::size_t i = from; i < list.size(); ++i)
        if (SinapsCell* c = heldCell(i); c && c->target != SinapsCell::kNoTarget)
            __builtin_prefetch(pool.hotAt(c->target), 1);
    auto synapseAt = [&](std::size_t i) -> Link {
        if (linksHold() && !out_.run && links_.v[i].s) return links_.v[i];
        host::Object* so = list[i].get();
        SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        return {s, s ? s->cell() : nullptr, 0};
    };
    for (std::size_t i = from; i < list.size(); ++i) {
        // While the links hold, a target found for a synapse holds until its NeironTarget is
        // written (which forgets it). A sum needs only the target's dense cell.
        if (SinapsCell* c = heldCell(i); c && c->target != SinapsCell::kNoTarget && c->kind() == SinapsCell::Sum) {
            addSummator(pool.hot(c->target), c->Force);
            continue;
        }
        const Link l = synapseAt(i);
        if (!l.s) continue;
        deliverTo(*l.s, l.s->targetNeuron());
        hold = linksHold();
    }
    if (hold && out_.run) {
        SinapsScript::markTransfers(out_.run, out_.runLength, out_.room, now);
        return;
    }
    if (hold) {
        // The links as found: cells that lie one after another (within one array) are marked
        // as a run, so no record is read. A neuron's synapses made together that cross from
        // one array into the next come here as two runs.
        const auto& links = links_.v;
        for (std::size_t i = 0; i < links.size();) {
            if (!links[i].s) {
                ++i;
                continue;
            }
            std::size_t n = 1;
            while (i + n < links.size() && n < links[i].room && links[i + n].s && links[i + n].c == links[i].c + n) ++n;
            SinapsScript::markTransfers(links[i].c, static_cast<std::uint32_t>(n), links[i].room, now);
            i += n;
        }
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const Link l = synapseAt(i); l.s) l.s->markTransfer(now);
}

// ---- timed routines

float NeironScript::spikeSample(bool positive, int i) const {
    // Without an area the curve is a row of zeros.
    const AreaScript* a = area();
    if (!a) return 0;
    return positive ? a->Spike1[static_cast<std::size_t>(i)] : a->Spike2[static_cast<std::size_t>(i)];
}

host::Step NeironScript::StartSummator(int piece) {
    switch (piece) {
        case 0:
            IgnoreInput = true;
            showColor(colors::Red);
            ActionN(true);
            return host::Step::after(AnswerTime);
        case 1:
            ActionN(false);
            ExcitationTransfer();
            // The end reads the dense cell (and the record's first line).
            return host::Step::after(TimeRepose, &warmCell());
        default:
            IgnoreInput = false;
            TypeIndexNeiron(TypeIndexNeiron());
            return host::Step::end();
    }
}

host::Routine NeironScript::repolarizationTime() {
    IgnoreInput = true;
    showColor(colors::Blue);
    co_await host::Wait{timeIgnore};
    IgnoreInput = false;
    TypeIndexNeiron(TypeIndexNeiron());
}

host::Routine NeironScript::StartModule() {
    IgnoreInput = true;
    ActionN(true);
    showColor(colors::Red);
    co_await host::Wait{AnswerTime};
    ExcitationTransfer();
    ActionN(false);
    co_await host::Wait{TimeRepose};
    IgnoreInput = false;
    TypeIndexNeiron(TypeIndexNeiron());
    startRoutine("EvaluationTime");
    if (AdaptationTime > 0 && thresholdTop > thresholdAdapt) startRoutine("AdaptationVoid");
}

host::Routine NeironScript::EvaluationTime() {
    TimeEvaluationBool = true;
    co_await host::Wait{TimeEvaluation};
    TimeEvaluationBool = false;
}

host::Routine NeironScript::AdaptationVoid() {
    co_await host::Wait{AdaptationTime};
    // A fixed step of 1, which may take the threshold below the basic threshold.
    if (thresholdTop > thresholdAdapt) thresholdTop -= 1;
    if (AdaptationTime > 0 && thresholdTop > thresholdAdapt) startRoutine("AdaptationVoid");
}

host::Routine NeironScript::NegativeRepolarization() {
    IgnoreInput = true;
    ActionN(true);
    for (int i = 0; i < 16; ++i) {
        Charge = spikeSample(false, i);
        showColor(Charge > 0 ? colors::Red : colors::Blue);
        co_await host::Wait{TimeCharge};
    }
    Charge = 0;
    TypeIndexNeiron(TypeIndexNeiron());
    ActionN(false);
    IgnoreInput = false;
}

host::Routine NeironScript::StartAssociative() {
    IgnoreInput = true;
    ActionN(true);
    startRoutine("PositiveRepolarization");
    co_await host::Wait{AnswerTime};
    Compass();
}

host::Routine NeironScript::StartWhite() {
    IgnoreInput = true;
    ActionN(true);
    startRoutine("PositiveRepolarization");
    co_await host::Wait{AnswerTime};
    ExcitationTransfer();
}

host::Routine NeironScript::PositiveRepolarization() {
    for (int i = 0; i < 16; ++i) {
        Charge = spikeSample(true, i);
        showColor(Charge > 0 ? colors::Red : colors::Blue);
        co_await host::Wait{TimeCharge};
    }
    Charge = 0;
    TypeIndexNeiron(TypeIndexNeiron());
    ActionN(false);
    co_await host::Wait{TimeRepose};
    IgnoreInput = false;
    startRoutine("EvaluationTime");
    if (AdaptationTime > 0 && thresholdTop > thresholdAdapt) startRoutine("AdaptationVoid");
}

}  // namespace sim
