#include "sim/summator_cycle.h"

#include <algorithm>

#include "host/core/world.h"
#include "sim/neiron_script.h"
#include "sim/simulation.h"

namespace sim {

SummatorCycle::SummatorCycle(Simulation& sim)
    : sim_(sim), world_(sim.world()), neurons_(sim.neurons), synapses_(sim.synapses), waits_(host::World::kFixedStep) {}

bool SummatorCycle::firing(std::uint32_t id) const { return neurons_.firing(id).phase != kIdle; }

bool SummatorCycle::start(NeironScript& n, std::uint32_t id) {
    NeuronFiring& f = neurons_.firing(id);
    if (f.phase != kIdle) return false;
    ++running_;
    // A stop from the observer or from inside the step leaves the phase otherwise.
    f.phase = kStarting;
    world_.scheduler().routineStarted(n, "StartSummator");
    if (f.phase != kStarting) return true;
    n.summatorStart(sim_, id);
    if (f.phase == kStarting) wait(n, id, n.AnswerTime, kAnswering);
    return true;
}

void SummatorCycle::stop(std::uint32_t id) {
    NeuronFiring& f = neurons_.firing(id);
    if (f.phase == kIdle) return;
    f.phase = kIdle;
    f.wait = 0;  // a key it left behind no longer matches
    --running_;
}

void SummatorCycle::wait(NeironScript& n, std::uint32_t id, float seconds, Phase next) {
    NeuronFiring& f = neurons_.firing(id);
    f.wait = world_.scheduler().nextWaitNumber();
    f.phase = next;
    Wake& k = waits_.add(world_.time() + seconds, f.wait);
    k.neuron = id;
    k.next = next;
    k.record = &n;
}

void SummatorCycle::wake(const Wake& k) {
    NeuronFiring& f = neurons_.firing(k.neuron);
    if (f.wait != k.seq) return;  // stopped since (so the record may be gone)
    NeironScript& n = *k.record;
    f.wait = 0;
    if (f.phase == kAnswering) {
        f.phase = kTransferring;
        n.summatorTransfer(sim_, k.neuron);
        if (f.phase == kTransferring) wait(n, k.neuron, n.TimeRepose, kResting);
    } else {
        f.phase = kEnding;
        n.summatorEnd(sim_, k.neuron);
        if (f.phase == kEnding) stop(k.neuron);
    }
}

// The store cells and records of the neurons due lie anywhere: each wake-up's are asked for
// some wake-ups ahead, and what they lead to (a transfer's synapse rows, the sprite an end
// paints) a few wake-ups later, once they have come.
inline void SummatorCycle::prefetch(std::size_t j, int stage) const {
    const Wake& k = due_[j];
    NeuronStore::Chunk& c = *neurons_.chunks()[k.neuron / NeuronStore::kChunk];
    const std::uint32_t i = k.neuron % NeuronStore::kChunk;
    const NeuronFiring& f = c.firing[i];
    if (stage == 0) {
        __builtin_prefetch(&f, 1);
        // A transfer reads the record's first two lines, an end its test cell and no record
        // line (a record whose firing stopped may be gone: asking for its memory does no harm).
        if (k.next == kAnswering) NeironScript::prefetchFiring(k.record);
        else __builtin_prefetch(&c.test[i], 1);
        return;
    }
    if (f.wait != k.seq) return;
    if (f.phase == kResting) {
        if (f.sprite) __builtin_prefetch(f.sprite, 1);
        return;
    }
    // A transfer's synapse rows, when they lie in a run (the targets' sums are few enough to
    // stay near in cache).
    if (f.links && f.run && f.linksCount > 0) {
        const char* from = reinterpret_cast<const char*>(&synapses_.row(f.linksFirst));
        const std::uint32_t rows = std::min(f.linksCount, SynapseStore::roomAfter(f.linksFirst));
        for (std::uint32_t b = 0; b < rows * sizeof(SynapseRow); b += 64) __builtin_prefetch(from + b, 1);
    }
}

std::uint64_t SummatorCycle::takeDue(double now, std::uint64_t lastSeq) {
    waits_.takeDue(now, lastSeq, due_);
    next_ = 0;
    // The first wake-ups come too soon for the hints of the second stage.
    for (std::size_t j = 0; j < due_.size() && j < kAhead; ++j) prefetch(j, 0);
    return due_.empty() ? kNone : due_[0].seq;
}

std::uint64_t SummatorCycle::runDue(std::uint64_t before) {
    const std::size_t n = due_.size();
    while (next_ < n && due_[next_].seq < before) {
        const std::size_t j = next_++;
        if (j + kAhead < n) prefetch(j + kAhead, 0);
        if (j + kLater < n) prefetch(j + kLater, 1);
        wake(due_[j]);
    }
    if (next_ < n) return due_[next_].seq;
    waits_.recycle(due_);
    next_ = 0;
    return kNone;
}

}  // namespace sim
