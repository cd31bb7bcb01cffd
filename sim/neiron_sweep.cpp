// The physics-step sweep over all neurons: each swept neuron's threshold test and damping, in
// slot order. Only a threshold crossing needs the record (and may start a routine, which
// reaches nothing of the other neurons' cells); every other step is the damping of the cells.
#include <bit>
#include <cstdint>
#include <cstring>

#include "sim/damping.h"
#include "sim/neiron_script.h"

namespace sim {

namespace {
using Hot = NeironScript::Hot;
using Warm = NeironScript::Warm;

#if defined(__SSE2__)
// Four neurons' cells are read as rows and turned into one lane per neuron.
static_assert(sizeof(Hot) == 8 && offsetof(Hot, Adder) == 0 && offsetof(Hot, MaxAdder) == 4);
static_assert(sizeof(Warm) == 32 && offsetof(Warm, DampferAdder) == 0 && offsetof(Warm, thresholdTop) == 4 &&
              offsetof(Warm, thresholdDown) == 8 && offsetof(Warm, bonusThreshold) == 12 &&
              offsetof(Warm, DempferBonusThreshold) == 16 && offsetof(Warm, type) == 20 &&
              offsetof(Warm, IgnoreInput) == 24 && offsetof(Warm, swept) == 25 && sizeof(bool) == 1);

inline __m128 select(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

// Tests and damps neurons i .. i+3 of a chunk; returns the crossing ones as bits.
inline int sweepFour(Hot* hot, Warm* warm, const std::uint8_t* live) {
    float* h = reinterpret_cast<float*>(hot);
    const __m128 h01 = _mm_loadu_ps(h), h23 = _mm_loadu_ps(h + 4);
    const __m128 adder = _mm_shuffle_ps(h01, h23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 maxAdder = _mm_shuffle_ps(h01, h23, _MM_SHUFFLE(3, 1, 3, 1));
    float* w = reinterpret_cast<float*>(warm);
    __m128 dampfer = _mm_load_ps(w), top = _mm_load_ps(w + 8), down = _mm_load_ps(w + 16), bonus = _mm_load_ps(w + 24);
    _MM_TRANSPOSE4_PS(dampfer, top, down, bonus);
    __m128 bonusDampfer = _mm_load_ps(w + 4), type = _mm_load_ps(w + 12), flags = _mm_load_ps(w + 20),
           rest = _mm_load_ps(w + 28);
    _MM_TRANSPOSE4_PS(bonusDampfer, type, flags, rest);

    const __m128i zero = _mm_setzero_si128();
    std::uint32_t live4;
    std::memcpy(&live4, live, 4);
    const __m128i liveLanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(live4)), zero), zero);
    const __m128i flagBits = _mm_castps_si128(flags);
    const __m128i notSwept = _mm_or_si128(_mm_cmpeq_epi32(liveLanes, zero),
                                          _mm_cmpeq_epi32(_mm_and_si128(flagBits, _mm_set1_epi32(0xFF00)), zero));
    const __m128i listening = _mm_cmpeq_epi32(_mm_and_si128(flagBits, _mm_set1_epi32(0xFF)), zero);  // IgnoreInput off
    const __m128 type0 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(type), zero));

    // As crossing(): a summator's threshold has no bonus.
    const __m128 up = _mm_cmpgt_ps(adder, _mm_add_ps(top, _mm_andnot_ps(type0, bonus)));
    const __m128 below = _mm_andnot_ps(type0, _mm_cmplt_ps(adder, down));
    const __m128 swept = _mm_castsi128_ps(_mm_andnot_si128(notSwept, _mm_set1_epi32(-1)));
    const __m128 cross = _mm_and_ps(_mm_and_ps(swept, _mm_castsi128_ps(listening)), _mm_or_ps(up, below));
    const __m128 dampNow = _mm_andnot_ps(cross, swept);

    const __m128 adderOut = select(dampNow, damped4(adder, dampfer), adder);
    const __m128 bonusOut = select(dampNow, damped4(bonus, bonusDampfer), bonus);
    _mm_storeu_ps(h, _mm_unpacklo_ps(adderOut, maxAdder));
    _mm_storeu_ps(h + 4, _mm_unpackhi_ps(adderOut, maxAdder));
    // Most bonuses rest at zero: a cell whose bonus keeps its bits is not written, so the
    // warm cells mostly stay clean and need no writing back.
    const int changed =
        ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(bonusOut), _mm_castps_si128(bonus)))) & 15;
    if (changed) {
        alignas(16) float out[4];
        _mm_store_ps(out, bonusOut);
        for (int m = changed; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(m));
            warm[k].bonusThreshold = out[k];
        }
    }
    return _mm_movemask_ps(cross);
}
#endif
}  // namespace

void NeironScript::fixedSweep(host::Pool<NeironScript>& pool) {
    // A chunk at a time: first every neuron is tested and, unless it crosses a threshold,
    // damped, in one tight pass that asks for the records of those that cross (a hint only);
    // then those take their steps, in slot order. A crossing step touches nothing of the
    // other neurons' cells, so this order is not seen.
    pool.forEachHotChunk([&](const host::Pool<NeironScript>::HotChunk& c) {
        std::uint16_t crossers[host::Pool<NeironScript>::chunkSlots];
        std::uint32_t k = 0;
        const char* records = reinterpret_cast<const char*>(c.records);
        auto crossed = [&](std::uint32_t i) {
            crossers[k++] = static_cast<std::uint16_t>(i);
            // A firing starts on the record's first line.
            __builtin_prefetch(records + std::size_t{i} * sizeof(NeironScript));
        };
        std::uint32_t i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= c.count; i += 4) {
            // The cells a little ahead (a hint: the records the crossings ask for keep memory
            // busy enough that the stream is not always seen coming).
            __builtin_prefetch(c.warm + i + 32);
            __builtin_prefetch(c.warm + i + 34);
            if (i % 8 == 0) __builtin_prefetch(c.hot + i + 64);
            for (int m = sweepFour(c.hot + i, c.warm + i, c.live + i); m != 0; m &= m - 1)
                crossed(i + static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(m))));
        }
#endif
        for (; i < c.count; ++i) {
            Hot& a = c.hot[i];
            Warm& h = c.warm[i];
            if (c.live[i] == 0 || !h.swept) continue;
            if (crossing(a, h)) {
                crossed(i);
                continue;
            }
            a.Adder = damped(a.Adder, h.DampferAdder);
            const float bonus = damped(h.bonusThreshold, h.DempferBonusThreshold);
            if (std::bit_cast<std::uint32_t>(bonus) != std::bit_cast<std::uint32_t>(h.bonusThreshold)) h.bonusThreshold = bonus;
        }
        for (std::uint32_t j = 0; j < k; ++j) {
            const std::uint32_t n = crossers[j];
            pool.component(c.base + n).step(c.hot[n], c.warm[n]);
        }
    });
}

}  // namespace sim
