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

PulseState advancePulse(PulseState p, std::uint32_t n) {
    advancePulseIn(p, n);
    return p;
}

std::uint32_t stepsToRest(const PulseState& p) {
    // A transfer's step restarts the source end and goes on as an ordinary step from there.
    if (p.go) return kTransferStepsToRest;
    const std::uint32_t start = p.start, end = p.end;
    // The alpha falls to 109, and the step after that sets the width to 0.2 (when it is not).
    const std::uint32_t width = p.width == 0.2f ? 0u : 1u;
    const std::uint32_t alpha = (p.alpha >= 110 ? p.alpha - 109u : 0u) + width;
    // Below half way, the source end climbs to 111; the step that finds it there sets the
    // target end to 110, falling; it falls to 0 and climbs to 222 while the source end
    // reaches 222 first.
    if (start <= 111) return std::max(alpha, 444u - start);
    const std::uint32_t source = start < 222 ? 222u - start : 0u;
    // The target end falls to 0, then climbs to 222; above 221 it stays.
    const std::uint32_t target = p.up ? end + 222u : (end < 222 ? 222u - end : 0u);
    return std::max({alpha, source, target});
}

}  // namespace sim
