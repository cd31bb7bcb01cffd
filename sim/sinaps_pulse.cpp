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

}  // namespace sim
