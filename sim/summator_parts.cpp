// The summator cycle's wake-ups of one routine pass on several parts of the world's pool.
//
// A pass's wake-ups run in the order their waits began. Most of them touch nothing but their
// own neuron's cells, its synapses' rows and the sums of their targets: an end writes the
// neuron's flag and sprite, a transfer along rows in a run adds to sums (read by no wake-up)
// and marks those rows. Stretches of such wake-ups run on the parts, each part a stretch in
// order, with the sums gathered per owning part and applied part after part (DeliveryBuffers),
// so every target gets its sums in the order one thread gives them; the waits the transfers
// begin are then begun here, in order, so their numbers are those of one thread. Every other
// wake-up (a synapse of another type, a target that is no neuron, a neuron in an area, links
// not found) runs here in its place, after the stretch before it has run.
#include <algorithm>

#include "host/core/world.h"
#include "sim/neiron_script.h"
#include "sim/simulation.h"
#include "sim/summator_cycle.h"

namespace sim {

SummatorCycle::Kind SummatorCycle::kindOf(const Wake& k, std::uint64_t deaths) const {
    const NeuronFiring& f = neurons_.firing(k.neuron);
    if (f.wait != k.seq) return kStale;
    // Its sprite and links are as they were found (found() would look again otherwise).
    if (f.deaths != deaths) return kAlone;
    if (f.phase == kResting) return kEnd;
    if (f.phase != kAnswering) return kAlone;
    const NeironScript& n = *k.record;
    // Without an area, ActionN is the flag alone.
    if (n.Area.id().valid() || !n.linksHold(f) || !f.run) return kAlone;
    // The run a piece in each chunk it lies in.
    std::uint32_t first = f.linksFirst, count = f.linksCount;
    while (count > 0) {
        const std::uint32_t piece = std::min(count, SynapseStore::roomAfter(first));
        const SynapseRow* rows = &synapses_.row(first);
        for (std::uint32_t i = 0; i < piece; ++i)
            if (rows[i].target >= SynapseRow::kNoTarget || !rows[i].sums()) return kAlone;
        if (synapses_.transferDetaches(first, piece)) return kAlone;
        first += piece;
        count -= piece;
    }
    return kTransfer;
}


void SummatorCycle::classify(std::size_t from, std::size_t end, unsigned parts) {
    const std::uint64_t deaths = world_.deaths();
    const std::size_t count = end - from;
    // Transfers and ends lie in long runs of their own (the waits of one step's firings, then
    // those of another pass's transfers): blocks of 64 are dealt out in turn, so every part
    // gets its share of each, and no two parts write one line of kinds_.
    constexpr std::size_t kBlock = 64;
    auto job = [&](unsigned part) {
        for (std::size_t b = part * kBlock; b < count; b += parts * kBlock) {
            const std::size_t blockEnd = std::min(count, b + kBlock);
            for (std::size_t j = b; j < blockEnd; ++j) {
                const Wake& k = due_[from + j];
                const Kind kind = kindOf(k, deaths);
                kinds_[from - next_ + j] = kind;
                // What its run in runBeside costs: its rows and the rest.
                costs_[from - next_ + j] = kind == kTransfer ? neurons_.firing(k.neuron).linksCount + 4 : 0;
            }
        }
    };
    pool_.run(parts, job);
}

void SummatorCycle::runBeside(std::size_t from, std::size_t end, unsigned parts) {
    const auto count = static_cast<std::uint32_t>(end - from);
    const std::uint32_t now = sim_.stepCount();
    deliveries_.begin(neurons_, parts);
    if (ended_.size() < parts) ended_.resize(parts);
    // The transfers are shared out in stretches of about equal cost, in order (the deliveries'
    // order rests on it); the ends, which touch nothing a transfer does, by count.
    std::uint64_t total = 0;
    for (std::size_t j = from; j < end; ++j) total += costs_[j - next_];
    if (bounds_.size() < parts + 1) bounds_.resize(parts + 1);
    {
        std::uint64_t sum = 0;
        unsigned p = 1;
        bounds_[0] = 0;
        for (std::uint32_t j = 0; j < count && p < parts; ++j) {
            while (p < parts && sum >= total * p / parts) bounds_[p++] = j;
            sum += costs_[from - next_ + j];
        }
        while (p <= parts) bounds_[p++] = count;
    }
    auto gather = [&](unsigned part) {
        std::size_t ended = 0;
        const host::WorkerPool::Range r = host::WorkerPool::slice(count, part, parts);
        for (std::uint32_t j = r.begin; j < r.end; ++j) {
            if (kinds_[from - next_ + j] != kEnd) continue;
            const Wake& k = due_[from + j];
            NeuronFiring& f = neurons_.firing(k.neuron);
            // summatorEnd, then stop() but for the count (added up below).
            f.wait = 0;
            NeuronTest& test = neurons_.test(k.neuron);
            test.IgnoreInput = false;
            if (f.sprite) f.sprite->color = colors::kOfType[test.type & 3];
            f.phase = kIdle;
            ++ended;
        }
        const std::uint32_t last = bounds_[part + 1];
        for (std::uint32_t j = bounds_[part]; j < last; ++j) {
            if (kinds_[from - next_ + j] != kTransfer) continue;
            const Wake& k = due_[from + j];
            NeuronFiring& f = neurons_.firing(k.neuron);
            NeironScript& n = *k.record;
            // summatorTransfer on rows that deliver sums alone.
            f.wait = 0;
            f.phase = kTransferring;
            n._ActionN = false;
            for (std::uint32_t first = f.linksFirst, left = f.linksCount; left > 0;) {
                const std::uint32_t piece = std::min(left, SynapseStore::roomAfter(first));
                const SynapseRow* rows = &synapses_.row(first);
                for (std::uint32_t i = 0; i < piece; ++i) deliveries_.add(part, rows[i].target, rows[i].Force);
                first += piece;
                left -= piece;
            }
            synapses_.transferRun(f.linksFirst, f.linksCount, now, f.whole, true);
        }
        ended_[part] = ended;
    };
    pool_.run(parts, gather);
    auto apply = [&](unsigned part) { deliveries_.apply(part, neurons_); };
    pool_.run(parts, apply);
    for (unsigned p = 0; p < parts; ++p) {
        running_ -= ended_[p];
        stops_ += ended_[p];
    }
    // The rests the transfers begin, in their order.
    for (std::size_t j = from; j < end; ++j)
        if (kinds_[j - next_] == kTransfer) {
            const Wake& k = due_[j];
            wait(*k.record, k.neuron, k.record->TimeRepose, kResting);
        }
}

void SummatorCycle::runInParts(std::size_t end, unsigned parts) {
    if (kinds_.size() < end - next_) {
        kinds_.resize(end - next_);
        costs_.resize(end - next_);
    }
    classify(next_, end, parts);
    std::size_t at = next_;
    while (at < end) {
        std::size_t stretch = at;
        while (stretch < end && kinds_[stretch - next_] != kAlone) ++stretch;
        if (stretch - at >= kBesideAtLeast) {
            runBeside(at, stretch, parts);
        } else {
            for (std::size_t j = at; j < stretch; ++j) wake(due_[j]);
        }
        if (stretch == end) break;
        // One that runs here may end firings, destroy things or set rows apart: what follows is
        // looked at again then.
        const std::uint64_t deaths = world_.deaths(), stops = stops_, breaks = synapses_.breaks();
        wake(due_[stretch]);
        at = stretch + 1;
        if (at < end && (world_.deaths() != deaths || stops_ != stops || synapses_.breaks() != breaks))
            classify(at, end, parts);
    }
    next_ = end;
}

}  // namespace sim
