#pragma once
// The synapse's pulse display as a pure function of its state: one physics step, and any
// number of steps at once (what that many single steps give, in constant time).
#include <algorithm>
#include <cstdint>

namespace sim {

struct PulseState {
    bool go = false;            // GoAction
    std::uint8_t start = 0;     // BStart
    std::uint8_t end = 0;       // BEnd
    bool up = true;             // Up
    std::uint8_t alpha = 255;   // BA
    float width = 0.6f;         // BH
    friend bool operator==(const PulseState&, const PulseState&) = default;
};

// One physics step of the pulse display.
PulseState stepPulse(PulseState p);
// n physics steps: the same as n calls of stepPulse.
PulseState advancePulse(PulseState p, std::uint32_t n);
// How many physics steps p takes to come to rest: from then on a step leaves it as it is.
std::uint32_t stepsToRest(const PulseState& p);
// What stepsToRest gives after a transfer (GoAction set), whatever the state before it.
inline constexpr std::uint32_t kTransferStepsToRest = 444;
namespace detail {

// k steps of the target end from (e, up) with no half-way event among them: it falls to 0,
// turns (one step to 1), then rises to 222; above 221 it only falls.
inline void moveEnd(std::uint8_t& e, bool& up, std::uint32_t k) {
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

}  // namespace detail

// advancePulse on a state in place (inline, so that a caller's state can stay in registers).
inline void advancePulseIn(PulseState& p, std::uint32_t n) {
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
            detail::moveEnd(p.end, p.up, n);
        } else {
            const std::uint32_t after = n - before - 1;
            p.start = static_cast<std::uint8_t>(std::min<std::uint32_t>(112 + after, 222));
            p.end = 110;
            p.up = true;
            detail::moveEnd(p.end, p.up, after);
        }
    } else {
        if (p.start <= 222) p.start = static_cast<std::uint8_t>(std::min<std::uint32_t>(p.start + n, 222));
        detail::moveEnd(p.end, p.up, n);
    }
}

}  // namespace sim
