#pragma once
// The synapse data a transfer reads and writes, in arrays by a dense id (one id per synapse
// record, given back when it goes), in chunks of kChunk that never move: the target, the
// force, the type and the pulse display packed in one row of sixteen bytes, so the rows of a
// neuron's synapses made together lie together and take few cache lines. Beside them, the
// points each synapse's line ends at.
//
// Synapses made together and transferring together show the same display. Such rows share
// one: a row may follow the row `at` places before it in its chunk (its head), showing the
// head's display instead of one of its own, so a transfer over them writes the head alone.
// Whatever writes one row's display alone sets it apart first (standAlone).
#include <atomic>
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
    static constexpr std::uint32_t kNoTarget = 0x7FFFFFFF;
    static constexpr std::uint32_t kOtherType = 0x80000000;  // in target: TypeSinaps is none of 0 to 3

    // The neuron id of the target's record (while the source's links hold, see
    // NeironScript::ExcitationTransfer; kNoTarget: look the target up), and kOtherType. A row
    // whose target reads as kNoTarget or above delivers through its record.
    std::uint32_t target = kNoTarget;
    float Force = 0;
    // The pulse display: the step count it stands at (a follower: how far its head lies
    // before it), its channels and its flags, read and written as one word (word()).
    std::uint32_t at = 0;
    std::uint8_t start = 0, end = 0, alpha = 255;
    std::uint8_t bits = kUp | (kWidth06 << kWidthShift);

    static constexpr std::uint8_t kGo = 1, kUp = 2;
    static constexpr int kWidthShift = 2;  // two bits: 0.6, 0.4, 0.2, or another width (kept apart)
    static constexpr std::uint8_t kWidth06 = 0, kWidth04 = 1, kWidth02 = 2, kWidthOther = 3;
    // TypeSinaps in two bits: 0 and 3 (the sums) with the upper bit clear, 1 and 2 with it set.
    static constexpr int kTypeShift = 4;
    static constexpr std::uint8_t kTypeCode[4] = {0, 2, 3, 1};  // by TypeSinaps
    static constexpr std::uint8_t kLive = 64;     // the physics steps count for the display now
    static constexpr std::uint8_t kFollows = 128;  // the display is the head's (see the file's note)
    static constexpr std::uint8_t kDisplayBits = 15;  // go, up and the width

    std::uint32_t targetId() const { return target & ~kOtherType; }
    void setTarget(std::uint32_t id) { target = (target & kOtherType) | id; }
    // TypeSinaps when it is 0 to 3.
    int type() const {
        static constexpr int kType[4] = {0, 3, 1, 2};  // by code
        return kType[(bits >> kTypeShift) & 3];
    }
    bool otherType() const { return target & kOtherType; }
    void setType(std::int32_t t) {
        const bool known = t >= 0 && t <= 3;
        bits = static_cast<std::uint8_t>((bits & ~(3 << kTypeShift)) | (known ? kTypeCode[t] << kTypeShift : 0));
        target = known ? target & ~kOtherType : target | kOtherType;
    }
    // Types 0 and 3 deliver a sum (the type code's upper bit clear).
    bool sums() const { return (bits & (2 << kTypeShift)) == 0; }
    bool live() const { return bits & kLive; }
    void setLive(bool v) { bits = static_cast<std::uint8_t>(v ? bits | kLive : bits & ~kLive); }
    bool follows() const { return bits & kFollows; }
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

    // The display's state, with `other` as the width when it is none of the three (of a row
    // that does not follow).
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
    // The next n calls of add() take the ids of one addRun(n), in order: records made
    // together (a neuron's synapses as a net loads) then lie together whatever ids were given
    // back before.
    void reserveRun(std::uint32_t n) {
        runNext_ = addRun(n);
        runLeft_ = n;
    }
    // Gives the id back, with its line's points.
    void remove(std::uint32_t id);

    SynapseRow& row(std::uint32_t id) { return chunkOf(id).row[id % kChunk]; }
    const SynapseRow& row(std::uint32_t id) const { return chunkOf(id).row[id % kChunk]; }
    SynapseEnds& ends(std::uint32_t id) { return chunkOf(id).ends[id % kChunk]; }
    // The rows left in id's chunk from id on: rows in a row lie one after another up to there.
    static std::uint32_t roomAfter(std::uint32_t id) { return kChunk - id % kChunk; }

    // ---- the pulse displays
    // Row id's word as it would read on its own (a follower's is its head's display).
    std::uint64_t displayWord(std::uint32_t id) const {
        const SynapseRow& r = row(id);
        return r.follows() ? ownWord(r) : r.word();
    }
    // Before row id's display is written alone: it, the rows that show its display and those
    // that show what it shows after it keep what they show as their own.
    void standAlone(std::uint32_t id);
    // GoAction set, as a transfer sets it, on rows [first, first + n) (within one chunk) at step
    // count `now`. Rows made together share a display from their first transfer on, so mostly
    // the first row alone is written. `whole` is the caller's: breaks() when the rows were last
    // found all following the first (then they are, while breaks() stands), else anything else.
    void transfer(std::uint32_t first, std::uint32_t n, std::uint32_t now, std::uint64_t& whole);
    // transfer() of rows that may lie across chunks: rows in two chunks are two groups, neither
    // kept whole.
    void transferRun(std::uint32_t first, std::uint32_t count, std::uint32_t now, std::uint64_t& whole);
    // How many times a row has stopped following, here.
    std::uint64_t breaks() const { return breaks_; }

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

    // ---- what the lines show, for telling cheaply whether they changed: a count of the
    // changes made to them other than by steps (rows made or given back, looks, ends and
    // visibility written), and the step count up to which some display may still step.
    std::uint64_t lineEdits() const { return lineEdits_; }
    std::uint32_t movingUntil() const { return movingUntil_.load(std::memory_order_relaxed); }
    void linesEdited() { ++lineEdits_; }
    // Transfers of one step may call this on several threads, all with the same step: the
    // line is written once a step, then only read.
    void movesUntil(std::uint32_t step) {
        if (movingUntil_.load(std::memory_order_relaxed) < step) movingUntil_.store(step, std::memory_order_relaxed);
    }

private:
    Chunk& chunkOf(std::uint32_t id) const {
        assert(id < used_ && "a synapse id this store never gave");
        return *chunks_[id / kChunk].get();
    }
    void grow(std::uint32_t ids);
    // A follower's word on its own: its head's, with its own type.
    static std::uint64_t ownWord(const SynapseRow& r) {
        constexpr std::uint64_t kType = std::uint64_t{3 << SynapseRow::kTypeShift} << 56;
        return ((&r - r.at)->word() & ~kType) | (r.word() & kType);
    }
    // Row r keeps what it shows as its own (nothing when it follows no row).
    void detach(SynapseRow& r) {
        if (!r.follows()) return;
        ++breaks_;
        r.setWord(ownWord(r));
    }
    // The rows of the group of head `h` from `from` places after it on stand alone, within
    // `room` rows of h's chunk.
    void detachGroup(SynapseRow* h, std::uint32_t from, std::uint32_t room);
    // The transfer when the rows may not all follow the first.
    void transferApart(SynapseRow* rows, std::uint32_t n, std::uint32_t room, std::uint32_t now, std::uint64_t& whole);

    std::vector<host::BulkArray<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
    std::uint32_t runNext_ = 0, runLeft_ = 0;  // see reserveRun
    std::uint64_t breaks_ = 0;
    std::uint64_t lineEdits_ = 0;
    std::atomic<std::uint32_t> movingUntil_{0};
    std::unordered_map<std::uint32_t, float> otherWidths_;
    std::unordered_map<std::uint32_t, std::int32_t> otherTypes_;
    std::unordered_map<std::uint32_t, WrittenLook> written_;
};

}  // namespace sim
