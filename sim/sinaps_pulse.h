#pragma once
// The synapse's pulse display as a pure function of its state: one physics step, and any
// number of steps at once (what that many single steps give, in constant time).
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
// The same on a state in place (each field read and written at its own width, so a caller's
// next read of the whole state is not held up by the pieces just written).
void advancePulseIn(PulseState& p, std::uint32_t n);

}  // namespace sim
