// The pulse display, step by step and in closed form.
#include "sim/sinaps_pulse.h"

#include <algorithm>

namespace sim {

PulseState stepPulse(PulseState p) {
    // 1. A transfer restarts the source end (which then is not half way).
    if (p.go) {
        p.alpha = 255;
        p.width = 0.4f;
        p.go = false;
        p.start = 0;
    }
    if (p.start == 111) {
        // 2. The source end passes half way and the target end lights at half strength.
        p.up = true;
        p.start = 112;
        p.end = 110;
    } else {
        // 3.
        if (p.end == 0) p.up = false;
        // 4.
        if (p.start <= 221) ++p.start;
        if (p.up) --p.end;
        else if (p.end <= 221) ++p.end;
    }
    // 5.
    if (p.alpha >= 110) --p.alpha;
    else p.width = 0.2f;
    return p;
}

namespace {

// k steps of the target end from (e, up) with no half-way event among them: it falls to 0,
// turns (one step to 1), then rises to 222; above 221 it only falls.
void moveEnd(std::uint8_t& e, bool& up, std::uint32_t k) {
    if (up) {
        if (k <= e) {
            e = static_cast<std::uint8_t>(e - k);
            return;
        }
        k -= static_cast<std::uint32_t>(e) + 1;
        e = 1;
        up = false;
    }
    if (e <= 221) e = static_cast<std::uint8_t>(std::min<std::uint32_t>(e + k, 222));
}

}  // namespace

PulseState advancePulse(PulseState p, std::uint32_t n) {
    advancePulseIn(p, n);
    return p;
}

void advancePulseIn(PulseState& p, std::uint32_t n) {
    if (n == 0) return;
    // Every state reaches its fixed point within about 600 steps (the target end falls at
    // most 255 and rises at most 222, after at most one half-way restart), so longer runs are
    // the same as this one, and the sums below cannot overflow.
    n = std::min<std::uint32_t>(n, 1000);
    // The transfer's restart belongs to the first step; the rest of that step is ordinary.
    if (p.go) {
        p.go = false;
        p.start = 0;
        p.alpha = 255;
        p.width = 0.4f;
    }
    // Alpha falls by one per step to 109; the width turns 0.2 at the first step that begins
    // with the alpha below 110.
    if (p.alpha >= 110) {
        const std::uint32_t thin = p.alpha - 108u;  // that step, counted from 1
        if (n >= thin) p.width = 0.2f;
        p.alpha = static_cast<std::uint8_t>(n >= p.alpha - 109u ? 109u : p.alpha - n);
    } else {
        p.width = 0.2f;
    }
    // The source end rises by one per step to 222 (above 222 it stays); when it begins a step
    // at 111, that step restarts the target end at 110, falling.
    if (p.start <= 111) {
        const std::uint32_t before = 111u - p.start;  // steps before the half-way step
        if (n <= before) {
            p.start = static_cast<std::uint8_t>(p.start + n);
            moveEnd(p.end, p.up, n);
        } else {
            const std::uint32_t after = n - before - 1;
            p.start = static_cast<std::uint8_t>(std::min<std::uint32_t>(112 + after, 222));
            p.end = 110;
            p.up = true;
            moveEnd(p.end, p.up, after);
        }
    } else {
        if (p.start <= 222) p.start = static_cast<std::uint8_t>(std::min<std::uint32_t>(p.start + n, 222));
        moveEnd(p.end, p.up, n);
    }
}

}  // namespace sim
