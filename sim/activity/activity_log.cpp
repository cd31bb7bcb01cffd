/*
 * Firings and steps come in through two callbacks: a firing is queued and counted at once against
 * its neuron's pool slot, and the step that follows closes those counts into a total, then samples
 * the watched neurons and the areas. Slots and traces point at each other by position, so whatever
 * reorders the traces or wipes the slot table must write those links again. Pool slots can pass to
 * other neurons, hence the checks of a slot's owner before its data is used.
 */
#include "sim/activity/activity_log.h"

#include <algorithm>

#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"

namespace sim {

namespace {

// The live neuron record in `slot` while it is still the one on object `id`.
NeironScript* neuronAt(host::World& w, std::uint32_t slot, host::ObjectId id) {
    // A slot alone does not identify a neuron, since the pool may have given it to another one;
    // comparing the object's id keeps a trace from sampling a stranger.
    auto* pool = w.findPool<NeironScript>();
    if (!pool || !pool->isLive(slot)) return nullptr;
    NeironScript& n = pool->component(slot);
    return n.alive() && !n.object().dead() && n.object().id() == id ? &n : nullptr;
}

// Entries that test false are skipped, so the result can be smaller than the list's size.
std::uint32_t activeCount(const AreaScript& a) {
    std::uint32_t n = 0;
    for (const auto& r : a.NeironActionList)
        if (r) ++n;
    return n;
}

}  // namespace

// A negative time counts as 0. The capacity of totals_ is computed from keep_, so keep_ must stay
// declared before it.
ActivityLog::ActivityLog(host::World& w, double keepSeconds)
    : w_(w), keep_(std::max(keepSeconds, 0.0)), sceneChanges_(w.sceneChanges()), firings_(4096, kMaxFirings),
      totals_(stepCapacity()) {
    observeNet(w_, this);
}

// Another observer may have taken the place since; it must not be unregistered here.
ActivityLog::~ActivityLog() {
    if (netObserver(w_) == this) observeNet(w_, nullptr);
}

// With keep_ at 0 this gives 64 entries.
std::size_t ActivityLog::stepCapacity() const {
    // The kept time, and at least a few frames of the longest catch-up.
    return static_cast<std::size_t>(keep_ / host::World::kFixedStep) + 64;
}

void ActivityLog::clear() {
    firings_.clear();
    totals_.clear();
    for (Trace& t : traces_) t.samples.clear();
    areas_.clear();
    std::fill(slots_.begin(), slots_.end(), SlotCount{});
    // The fill above also wiped the links from slots to traces. The watched set outlives a clear,
    // so its links are written again.
    for (std::size_t i = 0; i < traces_.size(); ++i)
        slotOf(traces_[i].slot, traces_[i].index).trace = static_cast<std::uint32_t>(i + 1);
    total_ = 0;
    stepFirings_ = 0;
}

// Returns the counts of `slot` for neuron number `index`, starting from zero when the slot last
// counted for another number; the trace link is dropped with them. Growth at least doubles the
// table. The reference holds only until the next call that grows it.
ActivityLog::SlotCount& ActivityLog::slotOf(std::uint32_t slot, std::int32_t index) {
    if (slot >= slots_.size()) slots_.resize(std::max<std::size_t>(slot + 1, slots_.size() * 2));
    SlotCount& c = slots_[slot];
    if (c.index != index) c = {index, 0, 0};
    return c;
}

// A neuron given twice is taken once, at its first place.
void ActivityLog::watch(const std::vector<host::ObjectId>& neurons) {
    std::vector<Trace> next;
    next.reserve(neurons.size());
    for (host::ObjectId id : neurons) {
        host::Object* o = host::resolveObject(id);
        auto* n = o && !o->isTemplate() ? o->getComponent<NeironScript>() : nullptr;
        if (!n || !n->alive()) continue;
        if (std::any_of(next.begin(), next.end(), [&](const Trace& t) { return t.neuron == id; })) continue;
        auto kept = std::find_if(traces_.begin(), traces_.end(), [&](const Trace& t) { return t.neuron == id; });
        if (kept != traces_.end()) {
            next.push_back(std::move(*kept));
            traces_.erase(kept);
        } else {
            Trace t;
            t.neuron = id;
            t.samples.reset(stepCapacity());
            next.push_back(std::move(t));
        }
        Trace& t = next.back();
        t.index = n->IndexNeiron;
        t.type = n->TypeIndexNeiron();
        t.slot = n->slot();
    }
    // What is left in traces_ is no longer watched. Its links must go before the new ones are
    // written: a new neuron may sit in the same slot, and clearing afterwards would cut its link.
    for (const Trace& t : traces_)
        if (t.slot < slots_.size()) slots_[t.slot].trace = 0;
    traces_ = std::move(next);
    for (std::size_t i = 0; i < traces_.size(); ++i)
        slotOf(traces_[i].slot, traces_[i].index).trace = static_cast<std::uint32_t>(i + 1);
}

const ActivityLog::Trace* ActivityLog::traceOf(host::ObjectId neuron) const {
    for (const Trace& t : traces_)
        if (t.neuron == neuron) return &t;
    return nullptr;
}

// Gives 0 when the slot has no entry yet or its count belongs to a neuron of another number.
int ActivityLog::fired(const host::Object& neuron) const {
    auto* n = neuron.getComponent<NeironScript>();
    if (!n || n->slot() >= slots_.size()) return 0;
    const SlotCount& c = slots_[n->slot()];
    return c.index == n->IndexNeiron ? static_cast<int>(c.fired) : 0;
}

std::size_t ActivityLog::bufferBytes() const {
    std::size_t b = firings_.bytes() + totals_.bytes() + slots_.capacity() * sizeof(SlotCount);
    for (const Trace& t : traces_) b += t.samples.bytes() + sizeof(Trace);
    for (const AreaTrack& a : areas_) b += a.samples.bytes() + sizeof(AreaTrack) + a.name.capacity();
    return b;
}

void ActivityLog::firing(NeironScript& n, int type) {
    const double now = w_.inFixedStep() ? w_.fixedTime() : w_.time();
    const std::uint32_t slot = n.slot();
    const std::int32_t index = n.IndexNeiron;
    const double oldest = now - keep_;
    // The type takes the low two bits, so it must lie in 0 to 3: slot 5 with type 2 is stored as
    // 22. The test passed along holds for an entry strictly younger than the kept time, or while
    // the ring's first number has reached hold_.
    firings_.push({now, w_.physicsSteps(), index, slot << 2 | static_cast<std::uint32_t>(type)},
                  [&](const FiringEvent& e) { return e.time > oldest || firings_.first() >= hold_; });
    SlotCount& c = slotOf(slot, index);
    ++c.fired;
    // The link is 1 + the position, so 0 can mean unwatched and the index needs the 1 taken off.
    if (c.trace) ++traces_[c.trace - 1].pendingFired;
    ++total_;
    ++stepFirings_;
}

void ActivityLog::stepped() {
    // Checked before anything is recorded, so this step's entries land in the emptied rings.
    // Firings counted since the last step are dropped along with the old ones.
    if (w_.sceneChanges() != sceneChanges_) {
        sceneChanges_ = w_.sceneChanges();
        clear();
    }
    const double time = w_.fixedTime();
    const std::uint64_t step = w_.physicsSteps();
    totals_.push({time, step, stepFirings_});
    stepFirings_ = 0;
    if (!traces_.empty()) sampleTraces(time, step);
    sampleAreas(time, step);
}

void ActivityLog::sampleTraces(double time, std::uint64_t step) {
    for (Trace& t : traces_) {
        NeironScript* n = neuronAt(w_, t.slot, t.neuron);
        // A neuron that is gone gets no more samples, but its trace stays with the ones it has.
        if (!n) continue;
        TraceSample s;
        s.time = time;
        s.step = step;
        s.Adder = n->Adder;
        // The type is read anew at each step, and it decides whether the bonus counts towards the
        // threshold.
        t.type = n->TypeIndexNeiron();
        s.threshold = t.type == 0 ? static_cast<float>(n->thresholdTop) : n->thresholdTop + n->bonusThreshold;
        s.Charge = n->Charge;
        s.fired = t.pendingFired;
        t.pendingFired = 0;
        t.samples.push(s);
    }
}

// Brings the area's track to position `at`, creating it if needed. Positions before `at` are
// already settled for this step, so the search starts there. With tracks A, B, C and only A and C
// left, C is found at 2 and rotated to 1, giving A, C, B.
ActivityLog::AreaTrack& ActivityLog::trackFor(std::size_t at, const host::Object& area, int number) {
    const host::ObjectId id = area.id();
    auto it = std::find_if(areas_.begin() + static_cast<std::ptrdiff_t>(at), areas_.end(),
                           [&](const AreaTrack& t) { return t.area == id; });
    if (it == areas_.end()) {
        AreaTrack t;
        t.area = id;
        t.samples.reset(stepCapacity());
        it = areas_.insert(areas_.begin() + static_cast<std::ptrdiff_t>(at), std::move(t));
    } else if (it != areas_.begin() + static_cast<std::ptrdiff_t>(at)) {
        std::rotate(areas_.begin() + static_cast<std::ptrdiff_t>(at), it, it + 1);
    }
    AreaTrack& t = areas_[at];
    t.number = number;
    return t;
}

// `at` advances only for areas that pass the checks, so the tracks stay packed, while `number`
// keeps the place in the list and may have gaps.
void ActivityLog::sampleAreas(double time, std::uint64_t step) {
    std::size_t at = 0;
    auto take = [&](host::Object* o, int number) {
        auto* a = o && !o->isTemplate() && !o->dead() ? o->getComponent<AreaScript>() : nullptr;
        if (!a || !a->alive()) return;
        AreaTrack& t = trackFor(at++, *o, number);
        t.global = a->Global;
        if (t.name != a->Name) t.name = a->Name;
        t.color[0] = a->ColorR;
        t.color[1] = a->ColorG;
        t.color[2] = a->ColorB;
        t.samples.push({time, step, activeCount(*a), a->LevelOriginality});
    };
    if (AreaRegistry* reg = findAreaRegistry(w_)) {
        take(reg->GlobalArea.get(), -1);
        for (std::size_t k = 0; k < reg->hitArea.size(); ++k) take(reg->hitArea[k].get(), static_cast<int>(k));
    } else if (auto* pool = w_.findPool<AreaScript>()) {
        // A net without the editor: its areas in pool order.
        int k = 0;
        // Only areas that are not global use up a number here.
        pool->forEach([&](AreaScript& a) {
            if (a.alive() && !a.object().isTemplate()) take(&a.object(), a.Global ? -1 : k++);
        });
    }
    // Tracks not taken in this step have been pushed behind `at`; their areas are gone, and their
    // samples go with them.
    if (at < areas_.size()) areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(at), areas_.end());
}

}  // namespace sim
