// The physics-step sweep over all neurons: each stepped neuron's threshold test and damping,
// in store order. Only a threshold crossing needs the record (and may start a routine, which
// reaches nothing of the other neurons' cells); every other step is the damping of the cells.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "sim/damping.h"
#include "sim/neiron_script.h"
#include "sim/simulation.h"

namespace sim {

namespace {
using Hot = NeuronSum;
using Warm = NeuronTest;
using Cool = NeuronBonus;

// Whether the step's threshold tests could start a routine (the record is needed). Without
// branches: the sweep asks this of every neuron, and the answers follow no pattern.
[[gnu::always_inline]] inline bool crossing(const Hot& a, const Warm& h, const Cool& c) {
    const bool up = a.Adder > h.thresholdTop + (h.type == 0 ? 0.0f : c.bonusThreshold);
    const bool down = (h.type != 0) & (a.Adder < c.thresholdDown);
    return (!h.IgnoreInput) & (up | down);
}

// One neuron's test and, unless it crosses, damping; `c` is nullptr in a chunk marked plain
// (whose neurons are summators that keep their bonus). Clears `allPlain` for a neuron that is
// not plain. Returns whether it crosses.
[[gnu::always_inline]] inline bool sweepOne(Hot& a, Warm& h, Cool* c, bool& allPlain) {
    bool cross = false;
    if (h.stepped) {
        cross = c ? crossing(a, h, *c) : !h.IgnoreInput && a.Adder > h.thresholdTop;
        if (!cross) {
            a.Adder = damped(a.Adder, h.DampferAdder);
            if (c) {
                const float bonus = damped(c->bonusThreshold, c->DempferBonusThreshold);
                if (std::bit_cast<std::uint32_t>(bonus) != std::bit_cast<std::uint32_t>(c->bonusThreshold))
                    c->bonusThreshold = bonus;
            }
        }
    }
    if (c && !NeuronStore::plain(h, *c)) allPlain = false;
    return cross;
}

#if defined(__SSE2__)
// Four neurons' cells are read as rows and turned into one lane per neuron.
static_assert(sizeof(Hot) == 8 && offsetof(Hot, Adder) == 0 && offsetof(Hot, MaxAdder) == 4);
static_assert(sizeof(Warm) == 16 && offsetof(Warm, DampferAdder) == 0 && offsetof(Warm, thresholdTop) == 4 &&
              offsetof(Warm, type) == 8 && offsetof(Warm, IgnoreInput) == 12 && offsetof(Warm, stepped) == 13 &&
              sizeof(bool) == 1);
static_assert(sizeof(Cool) == 16 && offsetof(Cool, thresholdDown) == 0 && offsetof(Cool, bonusThreshold) == 4 &&
              offsetof(Cool, DempferBonusThreshold) == 8);

inline __m128 select(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

// The lanes of four neurons' cells that the sweep reads in every chunk.
struct Four {
    __m128 adder, maxAdder, dampfer, top, type;
    __m128 stepped;
    __m128 listening;  // IgnoreInput off
};

[[gnu::always_inline]] inline Four readFour(const Hot* hot, const Warm* warm) {
    Four f;
    const float* h = reinterpret_cast<const float*>(hot);
    const __m128 h01 = _mm_loadu_ps(h), h23 = _mm_loadu_ps(h + 4);
    f.adder = _mm_shuffle_ps(h01, h23, _MM_SHUFFLE(2, 0, 2, 0));
    f.maxAdder = _mm_shuffle_ps(h01, h23, _MM_SHUFFLE(3, 1, 3, 1));
    const float* w = reinterpret_cast<const float*>(warm);
    __m128 flags;
    f.dampfer = _mm_load_ps(w);
    f.top = _mm_load_ps(w + 4);
    f.type = _mm_load_ps(w + 8);
    flags = _mm_load_ps(w + 12);
    _MM_TRANSPOSE4_PS(f.dampfer, f.top, f.type, flags);

    const __m128i zero = _mm_setzero_si128();
    const __m128i flagBits = _mm_castps_si128(flags);
    f.stepped = _mm_castsi128_ps(
        _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(flagBits, _mm_set1_epi32(0xFF00)), zero), _mm_set1_epi32(-1)));
    f.listening = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(flagBits, _mm_set1_epi32(0xFF)), zero));
    return f;
}

[[gnu::always_inline]] inline void writeAdders(Hot* hot, __m128 adder, __m128 maxAdder) {
    float* h = reinterpret_cast<float*>(hot);
    _mm_storeu_ps(h, _mm_unpacklo_ps(adder, maxAdder));
    _mm_storeu_ps(h + 4, _mm_unpackhi_ps(adder, maxAdder));
}

// Tests and damps neurons i .. i+3 of a chunk marked plain; returns the crossing ones as bits.
[[gnu::always_inline]] inline int sweepFourPlain(Hot* hot, const Warm* warm) {
    const Four f = readFour(hot, warm);
    const __m128 cross = _mm_and_ps(_mm_and_ps(f.stepped, f.listening), _mm_cmpgt_ps(f.adder, f.top));
    writeAdders(hot, select(_mm_andnot_ps(cross, f.stepped), damped4(f.adder, f.dampfer), f.adder), f.maxAdder);
    return _mm_movemask_ps(cross);
}

// The same in any other chunk, with the bonus thresholds; clears `allPlain` when a neuron
// among them is not plain.
[[gnu::always_inline]] inline int sweepFour(Hot* hot, const Warm* warm, Cool* cool, bool& allPlain) {
    const Four f = readFour(hot, warm);
    const float* c = reinterpret_cast<const float*>(cool);
    __m128 down = _mm_load_ps(c), bonus = _mm_load_ps(c + 4), bonusDampfer = _mm_load_ps(c + 8),
           rest = _mm_load_ps(c + 12);
    _MM_TRANSPOSE4_PS(down, bonus, bonusDampfer, rest);

    const __m128i zero = _mm_setzero_si128();
    const __m128 type0 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(f.type), zero));
    // As crossing(): a summator's threshold has no bonus.
    const __m128 up = _mm_cmpgt_ps(f.adder, _mm_add_ps(f.top, _mm_andnot_ps(type0, bonus)));
    const __m128 below = _mm_andnot_ps(type0, _mm_cmplt_ps(f.adder, down));
    const __m128 cross = _mm_and_ps(_mm_and_ps(f.stepped, f.listening), _mm_or_ps(up, below));
    const __m128 dampNow = _mm_andnot_ps(cross, f.stepped);

    writeAdders(hot, select(dampNow, damped4(f.adder, f.dampfer), f.adder), f.maxAdder);
    const __m128 bonusOut = select(dampNow, damped4(bonus, bonusDampfer), bonus);
    // Most bonuses rest at zero: a cell whose bonus keeps its bits is not written, so the
    // cells mostly stay clean and need no writing back.
    const __m128i keeps = _mm_cmpeq_epi32(_mm_castps_si128(bonusOut), _mm_castps_si128(bonus));
    const int changed = ~_mm_movemask_ps(_mm_castsi128_ps(keeps)) & 15;
    if (changed) {
        alignas(16) float out[4];
        _mm_store_ps(out, bonusOut);
        for (int m = changed; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(m));
            cool[k].bonusThreshold = out[k];
        }
    }
    // As plain(), on what the step leaves.
    const __m128i plainLanes = _mm_and_si128(
        _mm_and_si128(_mm_castps_si128(type0), _mm_cmpeq_epi32(_mm_castps_si128(bonusOut), zero)),
        _mm_castps_si128(_mm_cmpnlt_ps(bonusDampfer, _mm_setzero_ps())));
    if (_mm_movemask_ps(_mm_castsi128_ps(plainLanes)) != 15) allPlain = false;
    return _mm_movemask_ps(cross);
}
#endif

// (The helpers above are always inlined: a call per four neurons costs more than their work.)
// Tests and damps the first `count` neurons of chunk c, calling crossed(i) for each one that
// crosses a threshold, in store order, and marks the chunk plain when it finds it so.
template <class Crossed>
[[gnu::always_inline]] inline void sweepChunk(NeuronStore::Chunk& c, std::uint32_t count, Crossed&& crossed) {
    // A chunk marked plain reads no bonus cell; any other is looked at again for the mark.
    const bool plainChunk = c.plain;
    bool allPlain = true;
    std::uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        // The cells a little ahead (a hint: the records the crossings ask for keep memory
        // busy enough that the stream is not always seen coming).
        __builtin_prefetch(c.test + i + 32);
        if (i % 8 == 0) __builtin_prefetch(c.sum + i + 64);
        int m;
        if (plainChunk) {
            m = sweepFourPlain(c.sum + i, c.test + i);
        } else {
            __builtin_prefetch(c.bonus + i + 32);
            m = sweepFour(c.sum + i, c.test + i, c.bonus + i, allPlain);
        }
        for (; m != 0; m &= m - 1) crossed(i + static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(m))));
    }
#endif
    for (; i < count; ++i)
        if (sweepOne(c.sum[i], c.test[i], plainChunk ? nullptr : c.bonus + i, allPlain)) crossed(i);
    if (!plainChunk && allPlain) c.plain = true;
}
}  // namespace

void Simulation::fixedStep() {
    const std::uint32_t chunks = neurons.chunkCount();
    const unsigned parts = std::min<unsigned>(pool_.threads(), chunks);
    // When many neurons cross, their steps here meet cells the parts last wrote, in other
    // cores' caches, and cost more than the parts saved: then the sweep stays here too.
    if (parts > 1 && std::uint64_t{crossed_} * kCrossingShare < neurons.size()) return sweepInParts(parts);
    if (!toFind_.empty()) {
        // Found ahead by no part this time (their transfers find them).
        toFind_.clear();
        ++findStep_;
    }
    // A chunk at a time, every neuron is tested and, unless it crosses a threshold, damped, in
    // one tight pass that asks for what the steps of those that cross will read (a hint). Those
    // steps come two chunks later, in store order, so that what they read has come: after the
    // next chunk's pass they ask for their sprites (found from what came), after the one
    // after it they step. A crossing step touches nothing of the other neurons' cells, so this
    // order is not seen.
    struct Crossers {
        std::uint32_t chunk = 0, count = 0;
        std::uint16_t at[NeuronStore::kChunk];
    };
    Crossers lists[3];
    auto askSprites = [&](const Crossers& l) {
        NeuronStore::Chunk& c = neurons.chunk(l.chunk);
        for (std::uint32_t j = 0; j < l.count; ++j)
            if (host::SpriteRenderer* s = c.firing[l.at[j]].sprite) __builtin_prefetch(s, 1);
    };
    crossed_ = 0;
    auto step = [&](const Crossers& l) {
        crossed_ += l.count;
        NeuronStore::Chunk& c = neurons.chunk(l.chunk);
        for (std::uint32_t j = 0; j < l.count; ++j) {
            const std::uint32_t n = l.at[j];
            c.record[n]->physicsStep(*this, l.chunk * NeuronStore::kChunk + n, c.sum[n], c.test[n], c.bonus[n], c.plain);
        }
    };
    for (std::uint32_t ci = 0; ci < chunks; ++ci) {
        NeuronStore::Chunk& c = neurons.chunk(ci);
        Crossers& list = lists[ci % 3];
        list.chunk = ci;
        list.count = 0;
        sweepChunk(c, neurons.idsInChunk(ci), [&](std::uint32_t i) {
            list.at[list.count++] = static_cast<std::uint16_t>(i);
            // A firing's start reads the record's first line alone (its transfer the second).
            __builtin_prefetch(c.record[i], 1);
            __builtin_prefetch(&c.firing[i], 1);
        });
        if (ci >= 1) askSprites(lists[(ci - 1) % 3]);
        if (ci >= 2) step(lists[(ci - 2) % 3]);
    }
    if (chunks >= 2) step(lists[(chunks - 2) % 3]);
    if (chunks >= 1) step(lists[(chunks - 1) % 3]);
}

void Simulation::sweepInParts(unsigned parts) {
    // Each part sweeps a range of chunks and lists the neurons that cross, in store order; the
    // crossing steps (which may start routines) then run here, part after part, so in store
    // order as on one thread. A crossing step touches nothing of the other neurons' cells, so
    // the sweep of the others before it is not seen.
    if (crossers_.size() < parts) crossers_.resize(parts);
    const std::uint32_t chunks = neurons.chunkCount();
    // The neurons that started firing since the last step: their links are found here, each
    // on one part (a neuron listed again since, by an id given back and taken again, only at
    // the place its ticket names).
    finding_.swap(toFind_);
    toFind_.clear();
    const std::uint64_t step = std::uint64_t{findStep_++} << 32;
    const auto finds = static_cast<std::uint32_t>(finding_.size());
    auto job = [&](unsigned part) {
        const host::WorkerPool::Range f = host::WorkerPool::slice(finds, part, parts);
        for (std::uint32_t k = f.begin; k < f.end; ++k) {
            const std::uint32_t id = finding_[k];
            if (id >= neurons.size() || neurons.firing(id).findTicket != (step | k)) continue;
            if (NeironScript* n = neurons.record(id)) n->findLinksNow(*this, id);
        }
        host::TrivialVector<std::uint32_t>& list = crossers_[part];
        list.clear();
        const host::WorkerPool::Range r = host::WorkerPool::slice(chunks, part, parts);
        for (std::uint32_t ci = r.begin; ci < r.end; ++ci) {
            NeuronStore::Chunk& c = neurons.chunk(ci);
            sweepChunk(c, neurons.idsInChunk(ci), [&](std::uint32_t i) { list.push_back(ci * NeuronStore::kChunk + i); });
        }
    };
    pool_.run(parts, job);
    crossed_ = 0;
    for (unsigned part = 0; part < parts; ++part) crossed_ += static_cast<std::uint32_t>(crossers_[part].size());
    NeuronStore::Chunk* const* all = neurons.chunks();
    constexpr std::size_t kAhead = 16, kLater = 8;
    for (unsigned part = 0; part < parts; ++part) {
        const host::TrivialVector<std::uint32_t>& list = crossers_[part];
        const std::size_t n = list.size();
        for (std::size_t j = 0; j < n; ++j) {
            // What a crossing step reads lies anywhere: its record and firing cell some steps
            // ahead, the sprite found from them a few steps later (hints).
            if (j + kAhead < n) {
                const std::uint32_t a = list[j + kAhead];
                NeuronStore::Chunk& c = *all[a / NeuronStore::kChunk];
                __builtin_prefetch(c.record[a % NeuronStore::kChunk], 1);  // a start reads its first line
                __builtin_prefetch(&c.firing[a % NeuronStore::kChunk], 1);
            }
            if (j + kLater < n) {
                const std::uint32_t a = list[j + kLater];
                if (host::SpriteRenderer* s = all[a / NeuronStore::kChunk]->firing[a % NeuronStore::kChunk].sprite)
                    __builtin_prefetch(s, 1);
            }
            const std::uint32_t id = list[j];
            NeuronStore::Chunk& c = *all[id / NeuronStore::kChunk];
            const std::uint32_t i = id % NeuronStore::kChunk;
            c.record[i]->physicsStep(*this, id, c.sum[i], c.test[i], c.bonus[i], c.plain);
        }
    }
}

}  // namespace sim
