#pragma once
// What a transfer reads and writes of one synapse, kept in a dense array in the synapse pool's
// block beside the records (in slot order, so the synapses of one neuron made together lie
// together): sixteen bytes, so the cells of a neuron's synapses take few cache lines.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/sinaps_pulse.h"

namespace sim {

struct SinapsCell {
    static constexpr std::uint32_t kNoTarget = UINT32_MAX;
    // What the synapse delivers, from TypeSinaps.
    enum Kind : std::uint8_t { Sum = 0, Threshold = 1, Activate = 2, Nothing = 3 };
    static Kind kindOf(std::int32_t type) {
        return type == 0 || type == 3 ? Sum : type == 1 ? Threshold : type == 2 ? Activate : Nothing;
    }

    // The slot of the target's neuron record in its pool, while it is known to hold: found by
    // targetNeuron(), cleared when NeironTarget is written (a death makes every neuron look
    // its links up again).
    std::uint32_t target = kNoTarget;
    float Force = 0;
    std::uint32_t at = 0;  // the sweep count the display stands at
    // The display's state (see PulseState) packed: three channels, then the flags below.
    std::uint8_t start = 0, end = 0, alpha = 255;
    std::uint8_t bits = kUp | (kWidth06 << kWidthShift) | (Nothing << kKindShift);

    static constexpr std::uint8_t kGo = 1, kUp = 2;
    static constexpr int kWidthShift = 2;  // two bits: 0.6, 0.4, 0.2, or another width (kept by the record)
    static constexpr std::uint8_t kWidth06 = 0, kWidth04 = 1, kWidth02 = 2, kWidthOther = 3;
    static constexpr int kKindShift = 4;  // two bits: Kind
    static constexpr std::uint8_t kLive = 64;  // the physics steps count for the display now
    static constexpr std::uint8_t kFollow = 128;  // the display is another cell's (see follows)
    static constexpr std::uint8_t kDisplayBits = 15;  // go, up and the width

    Kind kind() const { return static_cast<Kind>((bits >> kKindShift) & 3); }
    void setKind(Kind k) { bits = static_cast<std::uint8_t>((bits & ~(3 << kKindShift)) | (k << kKindShift)); }
    bool live() const { return bits & kLive; }
    void setLive(bool v) { bits = static_cast<std::uint8_t>(v ? bits | kLive : bits & ~kLive); }
    std::uint8_t widthCode() const { return (bits >> kWidthShift) & 3; }

    // A cell may follow the cell `at` places before it in its array (its head): it shows the
    // head's display, and its own display fields are unused. Its target, force, kind and live
    // flag stay its own; the live flag is the head's too. A head follows no cell, and the cells
    // that follow it lie right after it, one after another. Only cells of synapses that
    // transfer together follow one: see SinapsScript::markTransfers.
    bool follows() const { return bits & kFollow; }
    // The word as it would be on its own: the head's, with this cell's own kind.
    std::uint64_t ownWord() const {
        if (!follows()) return word();
        constexpr std::uint64_t kind = std::uint64_t{3 << kKindShift} << 56;
        return ((this - at)->word() & ~kind) | (word() & kind);
    }
    // Stops following: the cell keeps what it shows as its own.
    void standAlone() {
        if (follows()) partings_.fetch_add(2, std::memory_order_relaxed);
        setWord(ownWord());
    }
    // Twice the times a cell has stopped following, in any world (so always even), wrapping.
    // Only that takes a cell out of a group, so cells seen following one head all follow it
    // still while the count stands.
    static std::uint32_t partings() { return partings_.load(std::memory_order_relaxed); }
    // The word of a cell that follows the one d places before it.
    std::uint64_t followerWord(std::uint32_t d) const {
        return d | std::uint64_t{static_cast<std::uint8_t>((bits & ((3 << kKindShift) | kLive)) | kFollow)} << 56;
    }

    // The widths of kWidth06, kWidth04 and kWidth02.
    static constexpr float kWidths[3] = {0.6f, 0.4f, 0.2f};
    // The code of a width: the first of the three it is, or kWidthOther.
    static std::uint8_t widthCodeOf(float width) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(width);
        std::uint8_t w = 0;
        while (w < kWidthOther && b != std::bit_cast<std::uint32_t>(kWidths[w])) ++w;
        return w;
    }

    // The display's state, with `other` as the width when it is none of the three.
    PulseState display(float other) const {
        const std::uint8_t w = widthCode();
        return {static_cast<bool>(bits & kGo), start, end, static_cast<bool>(bits & kUp), alpha,
                w == kWidthOther ? other : kWidths[w]};
    }
    // Stores a state; false when its width is none of the three (the caller keeps it).
    bool setDisplay(const PulseState& p) {
        const std::uint8_t w = widthCodeOf(p.width);
        start = p.start;
        end = p.end;
        alpha = p.alpha;
        bits = static_cast<std::uint8_t>((bits & ~kDisplayBits) | (p.go ? kGo : 0) | (p.up ? kUp : 0) |
                                         (w << kWidthShift));
        return w != kWidthOther;
    }
    // The word once the display has caught up with sweep count `now`, worked out in
    // registers: a read of the whole word just after stores of its pieces would wait for
    // them. A width kept by the record stands in as a mark that no step writes (the steps
    // only ever set the width), so it packs back as "another".
    std::uint64_t caughtUpWord(std::uint32_t now) const {
        const std::uint64_t w = word();
        const std::uint64_t moved = (w & ~std::uint64_t{UINT32_MAX}) | now;
        const auto from = static_cast<std::uint32_t>(w);
        const auto b = static_cast<std::uint8_t>(w >> 56);
        if (!(b & kLive) || from == now) return moved;
        const std::uint8_t code = (b >> kWidthShift) & 3;
        PulseState p{static_cast<bool>(b & kGo),
                     static_cast<std::uint8_t>(w >> 32),
                     static_cast<std::uint8_t>(w >> 40),
                     static_cast<bool>(b & kUp),
                     static_cast<std::uint8_t>(w >> 48),
                     code == kWidthOther ? kUnset : kWidths[code]};
        advancePulseIn(p, now - from);
        const std::uint64_t bits2 =
            (b & ~kDisplayBits) | (p.go ? kGo : 0) | (p.up ? kUp : 0) | (widthCodeOf(p.width) << kWidthShift);
        return now | std::uint64_t{p.start} << 32 | std::uint64_t{p.end} << 40 | std::uint64_t{p.alpha} << 48 |
               bits2 << 56;
    }
    // The sweep count, the display's state and the flags as one word (`bits` is the top byte).
    std::uint64_t word() const {
        std::uint64_t k;
        std::memcpy(&k, &at, sizeof k);
        return k;
    }
    void setWord(std::uint64_t k) { std::memcpy(&at, &k, sizeof k); }
    // The sweep count and the display's state in word(), as one number: two cells with the
    // same key show the same and, both live, stay the same through the same steps.
    static constexpr std::uint64_t kKeyMask = ~(std::uint64_t{static_cast<std::uint8_t>(~kDisplayBits)} << 56);

private:
    static inline std::atomic<std::uint32_t> partings_{0};
    static constexpr float kUnset = std::bit_cast<float>(0x7FC0DEADu);  // never a step's width
};
static_assert(sizeof(SinapsCell) == 16 && offsetof(SinapsCell, at) == 8 && offsetof(SinapsCell, bits) == 15);
static_assert(std::endian::native == std::endian::little, "word() holds the flags as the top byte");

}  // namespace sim
