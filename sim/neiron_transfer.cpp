// The transfer along a neuron's synapses: each synapse of hitSinaps, in list order, delivers
// to its target by its type, then every one of them starts its pulse display.
//
// Most often every synapse is a sum to a known neuron, on store rows that lie one after
// another (synapses made together): the transfer then reads those rows and the targets' sums
// and nothing else. What it found from the list (the links) holds while nothing has died and
// the list is unchanged.
#include <algorithm>
#include <utility>

#include "sim/neiron_script.h"
#include "sim/simulation.h"
#include "sim/sinaps_script.h"

namespace sim {

namespace {

// Delivers one synapse's message to the neuron record n of its target (nullptr: none). A target
// with a neuron record is called directly (the same effect as the named message); any other
// object gets the named message.
void deliverTo(SinapsScript& s, NeironScript* n) {
    const std::int32_t type = s.TypeSinaps();
    if (type < 0 || type > 3) return;  // other types deliver nothing
    if (!n) {
        // No neuron record: a destroyed target is skipped, any other object gets the message.
        host::Object* t = s.NeironTarget().get();
        if (!t) return;
        if (type == 1) host::send(*t, "AddTActual", s.Force());
        else if (type == 2) host::send(*t, "ActiveNeiron");
        else host::send(*t, "AddSummator", s.Force());
        return;
    }
    switch (type) {
        case 1: n->AddTActual(s.Force()); break;
        case 2: n->ActiveNeiron(); break;
        default: n->AddSummator(s.Force()); break;
    }
}

}  // namespace

void NeironScript::findLinks(NeuronFiring& f) {
    const auto& list = std::as_const(hitSinaps);
    host::World& w = world();
    // Found in a scratch list, kept only when the ids do not lie in a row. Each step's reads
    // rest on the last's, and the objects lie apart: each stage is asked for across the list
    // before it is read.
    static thread_local std::vector<SinapsScript*> synapses;
    static thread_local std::vector<std::uint32_t> ids;
    synapses.clear();
    ids.clear();
    for (const auto& r : list) w.prefetchObject(r.id());
    for (const auto& r : list) {
        host::Object* so = r.get();
        SinapsScript* s = so ? so->getComponent<SinapsScript>() : nullptr;
        if (s) w.prefetchObject(s->NeironTarget().id());
        synapses.push_back(s);
    }
    for (SinapsScript* s : synapses)
        if (host::Object* t = s ? s->NeironTarget().get() : nullptr; t && !t->components().empty())
            __builtin_prefetch(t->components()[0]);
    for (SinapsScript* s : synapses) {
        if (s) s->targetNeuron();  // found now, so it holds as long as the links do
        ids.push_back(s ? s->storeId() : LinkIds::kNone);
    }
    bool run = true;
    for (std::size_t i = 0; i < ids.size() && run; ++i) run = ids[i] != LinkIds::kNone && ids[i] == ids[0] + i;
    f.run = run;
    f.linksFirst = run && !ids.empty() ? ids[0] : 0;
    f.linksCount = static_cast<std::uint32_t>(ids.size());
    if (run) {
        linkIds_.ids.clear();
        linkIds_.ids.shrink_to_fit();
    } else {
        linkIds_.ids.assign(ids.begin(), ids.end());
    }
    f.listVersion = hitSinaps.version();
    f.whole = ~sim_->synapses.breaks();
    f.links = true;
}

void NeironScript::ExcitationTransfer() { transfer(*sim_, id_); }

void NeironScript::transfer(Simulation& sim, std::uint32_t id) {
    NeuronFiring& f = found(sim, id);
    if (!linksHold(f)) findLinks(f);
    // The synapses' step count, read once; nothing a delivery runs moves it.
    const std::uint32_t now = sim.stepCount();
    std::size_t from = 0;
    if (f.run && f.linksCount > 0) {
        // A sum runs nothing, so the links hold throughout and the rows are all that is read.
        NeuronStore::Chunk* const* neurons = sim.neurons.chunks();
        const std::uint32_t n = f.linksCount;
        while (from < n) {
            const std::uint32_t first = f.linksFirst + static_cast<std::uint32_t>(from);
            const SynapseRow* rows = &sim.synapses.row(first);
            const std::uint32_t stretch = std::min(n - static_cast<std::uint32_t>(from), SynapseStore::roomAfter(first));
            std::uint32_t k = 0;
            for (; k < stretch; ++k) {
                const SynapseRow& r = rows[k];
                if (r.target >= SynapseRow::kNoTarget || !r.sums()) break;
                NeuronStore::addSummator(neurons[r.target / NeuronStore::kChunk]->sum[r.target % NeuronStore::kChunk], r.Force);
            }
            from += k;
            if (k < stretch) break;
        }
        if (from == n) {
            sim.synapses.transferRun(f.linksFirst, n, now, f.whole);
            return;
        }
    }
    transferFrom(sim, f, from, now);
}

void NeironScript::transferFrom(Simulation& sim, NeuronFiring& f, std::size_t from, std::uint32_t now) {
    // By index, the links checked at each entry: a delivery may run a target's routine, which
    // may change the list or destroy things (then `f` is looked at again).
    const auto& list = std::as_const(hitSinaps);
    const std::uint64_t deaths = world().deaths();
    // Whether the links hold: true now, and checked again after each delivery that ran
    // anything (a sum runs nothing).
    bool hold = true;
    auto holds = [&] { return world().deaths() == deaths && linksHold(f); };
    // The store id of entry i while the links hold (LinkIds::kNone: look the entry up).
    auto heldId = [&](std::size_t i) -> std::uint32_t {
        if (!hold) return LinkIds::kNone;
        return f.run ? f.linksFirst + static_cast<std::uint32_t>(i) : linkIds_.ids[i];
    };
    auto synapseAt = [&](std::size_t i) -> SinapsScript* {
        host::Object* so = list[i].get();
        return so ? so->getComponent<SinapsScript>() : nullptr;
    };
    for (std::size_t i = from; i < list.size(); ++i) {
        // While the links hold, a target found for a synapse holds until its NeironTarget is
        // written (which forgets it). A sum needs only the target's sum.
        if (const std::uint32_t sid = heldId(i); sid != LinkIds::kNone) {
            const SynapseRow& r = sim.synapses.row(sid);
            if (r.target < SynapseRow::kNoTarget && r.sums()) {
                NeuronStore::addSummator(sim.neurons.sum(r.target), r.Force);
                continue;
            }
        }
        SinapsScript* s = synapseAt(i);
        if (!s) continue;
        deliverTo(*s, s->targetNeuron());
        hold = holds();
    }
    if (hold && f.run) {
        sim.synapses.transferRun(f.linksFirst, f.linksCount, now, f.whole);
        return;
    }
    if (hold) {
        // The links as found: ids that lie one after another are marked as a run.
        const auto& ids = linkIds_.ids;
        for (std::size_t i = 0; i < ids.size();) {
            if (ids[i] == LinkIds::kNone) {
                ++i;
                continue;
            }
            std::uint32_t n = 1;
            while (i + n < ids.size() && ids[i + n] == ids[i] + n) ++n;
            std::uint64_t apart = ~sim.synapses.breaks();
            sim.synapses.transferRun(ids[i], n, now, apart);
            i += n;
        }
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (SinapsScript* s = synapseAt(i)) s->markTransfer(now);
}

}  // namespace sim
