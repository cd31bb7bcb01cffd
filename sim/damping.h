#pragma once
// The damping of a neuron's sum and bonus threshold in one physics step, on one value and on
// four at once (the same results bit for bit).
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sim {

// v moved toward 0 by d: to 0 when within d, else by d (each test on the value the one
// before left, as selects).
inline float damped(float v, float d) {
    v = std::fabs(v) <= d ? 0.0f : v;
    v = v > d ? v - d : v;
    return v < -d ? v + d : v;
}

#if defined(__SSE2__)
// damped() on four lanes: the same comparisons (false on NaN) and the same arithmetic.
inline __m128 damped4(__m128 v, __m128 d) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 negD = _mm_xor_ps(d, sign);
    v = _mm_andnot_ps(_mm_cmple_ps(_mm_andnot_ps(sign, v), d), v);
    __m128 m = _mm_cmpgt_ps(v, d);
    v = _mm_or_ps(_mm_and_ps(m, _mm_sub_ps(v, d)), _mm_andnot_ps(m, v));
    m = _mm_cmplt_ps(v, negD);
    return _mm_or_ps(_mm_and_ps(m, _mm_add_ps(v, d)), _mm_andnot_ps(m, v));
}
#endif

}  // namespace sim
