#pragma once
// The synapse data a transfer reads and writes, in arrays by a dense id (one id per synapse
// record, given back when it goes), in chunks of kChunk that never move: the target, the
// force, the kind of delivery and the pulse display packed in one row of sixteen bytes, so the
// rows of a neuron's synapses made together lie together and take few cache lines. Beside
// them, the points each synapse's line ends at.
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/render/render.h"
#include "sim/sinaps_pulse.h"
#include "sim/store/line_points.h"

namespace sim {

struct SynapseRow {
    static constexpr std::uint32_t kNoTarget = UINT32_MAX;

    // The neuron id of the target's record, while the source's links hold (see
    // NeironScript::ExcitationTransfer); kNoTarget: look the target up.
    std::uint32_t target = kNoTarget;
    float Force = 0;
    // The pulse display: the step count it stands at, its channels and its flags, read and
    // written as one word (word()).
    std::uint32_t at = 0;
    std::uint8_t start = 0, end = 0, alpha = 255;
    std::uint8_t bits = kUp | (kWidth06 << kWidthShift);

    static constexpr std::uint8_t kGo = 1, kUp = 2;
    static constexpr int kWidthShift = 2;  // two bits: 0.6, 0.4, 0.2, or another width (kept apart)
    static constexpr std::uint8_t kWidth06 = 0, kWidth04 = 1, kWidth02 = 2, kWidthOther = 3;
    static constexpr int kTypeShift = 4;  // two bits: TypeSinaps 0 to 3
    static constexpr std::uint8_t kLive = 64;        // the physics steps count for the display now
    static constexpr std::uint8_t kOtherType = 128;  // TypeSinaps is none of 0 to 3 (kept apart)
    static constexpr std::uint8_t kDisplayBits = 15;  // go, up and the width

    // TypeSinaps when it is 0 to 3.
    int type() const { return (bits >> kTypeShift) & 3; }
    bool otherType() const { return bits & kOtherType; }
    void setType(std::int32_t t) {
        const bool known = t >= 0 && t <= 3;
        bits = static_cast<std::uint8_t>((bits & ~((3 << kTypeShift) | kOtherType)) |
                                         (known ? t << kTypeShift : kOtherType));
    }
    // Types 0 and 3 deliver a sum.
    bool sums() const {
        const int t = type();
        return !otherType() && (t == 0 || t == 3);
    }
    bool live() const { return bits & kLive; }
    void setLive(bool v) { bits = static_cast<std::uint8_t>(v ? bits | kLive : bits & ~kLive); }
    std::uint8_t widthCode() const { return (bits >> kWidthShift) & 3; }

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
    // The word once the display has caught up with step count `now`, worked out in
    // registers: a read of the whole word just after stores of its pieces would wait for
    // them. A width kept apart stands in as a mark that no step writes (the steps only ever
    // set the width), so it packs back as "another".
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
    // The step count, the display's state and the flags as one word (`bits` is the top byte).
    std::uint64_t word() const {
        std::uint64_t k;
        std::memcpy(&k, &at, sizeof k);
        return k;
    }
    void setWord(std::uint64_t k) { std::memcpy(&at, &k, sizeof k); }
    // What of word() decides what the display shows from here on: two rows with the same key
    // show the same and stay the same through the same steps.
    static constexpr std::uint64_t kKeyMask = ~(std::uint64_t{static_cast<std::uint8_t>(~(kDisplayBits | kLive))} << 56);
    // The word of a transfer (GoAction set) at step count `now`.
    std::uint64_t transferWord(std::uint32_t now) const { return caughtUpWord(now) | std::uint64_t{kGo} << 56; }

private:
    static constexpr float kUnset = std::bit_cast<float>(0x7FC0DEADu);  // never a step's width
};
static_assert(sizeof(SynapseRow) == 16 && offsetof(SynapseRow, at) == 8 && offsetof(SynapseRow, bits) == 15,
              "word() reads the display from `at` on");
static_assert(std::endian::native == std::endian::little, "word() holds the flags as the top byte");

// The points a synapse's line ends at (LinePoints numbers).
struct SynapseEnds {
    std::uint32_t point[2] = {LinePoints::kNone, LinePoints::kNone};
};

class SynapseStore {
public:
    static constexpr std::uint32_t kChunk = 1024;
    struct Chunk {
        SynapseRow row[kChunk];
        SynapseEnds ends[kChunk];
    };

    SynapseStore() = default;
    SynapseStore(const SynapseStore&) = delete;
    SynapseStore& operator=(const SynapseStore&) = delete;

    // A new id with the start values (a free one first).
    std::uint32_t add();
    // n new ids in a row, never used before: for synapses made together (a load).
    std::uint32_t addRun(std::uint32_t n);
    // Gives the id back, with its line's points.
    void remove(std::uint32_t id);

    SynapseRow& row(std::uint32_t id) { return chunkOf(id).row[id % kChunk]; }
    const SynapseRow& row(std::uint32_t id) const { return chunkOf(id).row[id % kChunk]; }
    SynapseEnds& ends(std::uint32_t id) { return chunkOf(id).ends[id % kChunk]; }
    // The rows left in id's chunk from id on: rows in a row lie one after another up to there.
    static std::uint32_t roomAfter(std::uint32_t id) { return kChunk - id % kChunk; }

    // The display's width of a row whose width code is kWidthOther, and TypeSinaps of one of
    // another type (both rare, so kept apart).
    float otherWidth(std::uint32_t id) const;
    void setOtherWidth(std::uint32_t id, float w) { otherWidths_[id] = w; }
    std::int32_t otherType(std::uint32_t id) const;
    void setOtherType(std::uint32_t id, std::int32_t t) { otherTypes_[id] = t; }

    // A line look written by hand, shown until the synapse's display next steps: `base` is
    // what its count of steps then starts from (see SinapsScript::lineLook). Few synapses
    // have one (those the editor marks).
    struct WrittenLook {
        host::LineLook look;
        std::uint32_t base = 0;
    };
    WrittenLook* writtenLook(std::uint32_t id) {
        const auto it = written_.find(id);
        return it == written_.end() ? nullptr : &it->second;
    }
    void setWrittenLook(std::uint32_t id, const WrittenLook& w) { written_[id] = w; }
    void dropWrittenLook(std::uint32_t id) { written_.erase(id); }

    LinePoints points;

private:
    Chunk& chunkOf(std::uint32_t id) const {
        assert(id < used_ && "a synapse id this store never gave");
        return *chunks_[id / kChunk].get();
    }
    void grow(std::uint32_t ids);

    std::vector<host::BulkArray<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
    std::unordered_map<std::uint32_t, float> otherWidths_;
    std::unordered_map<std::uint32_t, std::int32_t> otherTypes_;
    std::unordered_map<std::uint32_t, WrittenLook> written_;
};

}  // namespace sim
