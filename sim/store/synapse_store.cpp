#include "sim/store/synapse_store.h"

#include <algorithm>

namespace sim {

void SynapseStore::grow(std::uint32_t ids) {
    while (static_cast<std::size_t>(ids) > chunks_.size() * kChunk) chunks_.emplace_back(1);
}

std::uint32_t SynapseStore::add() {
    linesEdited();
    if (runLeft_ > 0) {
        --runLeft_;
        return runNext_++;
    }
    if (!free_.empty()) {
        const std::uint32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    grow(used_ + 1);
    return used_++;
}

std::uint32_t SynapseStore::addRun(std::uint32_t n) {
    linesEdited();
    const std::uint32_t first = used_;
    grow(used_ + n);
    used_ += n;
    return first;
}

void SynapseStore::remove(std::uint32_t id) {
    linesEdited();
    standAlone(id);
    SynapseEnds& e = ends(id);
    points.release(e.point[0]);
    points.release(e.point[1]);
    e = {};
    row(id) = {};
    otherWidths_.erase(id);
    otherTypes_.erase(id);
    written_.erase(id);
    free_.push_back(id);
}

float SynapseStore::otherWidth(std::uint32_t id) const {
    const auto it = otherWidths_.find(id);
    return it == otherWidths_.end() ? 0.6f : it->second;
}

std::int32_t SynapseStore::otherType(std::uint32_t id) const {
    const auto it = otherTypes_.find(id);
    return it == otherTypes_.end() ? 0 : it->second;
}

// ---- shared displays
//
// A follower at distance d follows the row d places before it (its head, which follows none),
// and every row between them follows that head too: a head's group is the run of rows right
// after it that follow it. A follower's own live flag is its head's; its type is its own.

void SynapseStore::detachGroup(SynapseRow* h, std::uint32_t from, std::uint32_t room) {
    for (std::uint32_t j = from; j < room && h[j].follows() && h[j].at == j; ++j) detach(h[j]);
}

void SynapseStore::standAlone(std::uint32_t id) {
    SynapseRow& r = row(id);
    const std::uint32_t room = roomAfter(id);
    if (r.follows()) {
        // It and the rest of its head's group after it (which would lie past a gap).
        const std::uint32_t d = r.at;
        detachGroup(&r - d, d, room + d);
    } else {
        detachGroup(&r, 1, room);
    }
}

void SynapseStore::transfer(std::uint32_t first, std::uint32_t n, std::uint32_t now, std::uint64_t& whole) {
    if (n == 0) return;
    movesUntil(now + kTransferStepsToRest);
    SynapseRow* rows = &row(first);
    const std::uint32_t room = roomAfter(first);
    assert(n <= room && "a transfer's rows lie within one chunk");
    // Most often the group is the run: its first row alone is written (no row past the run
    // follows it).
    if (whole == breaks_ && !rows[0].follows() && (n >= room || !rows[n].follows() || rows[n].at > n)) {
        rows[0].setWord(rows[0].transferWord(now));
        return;
    }
    transferApart(rows, n, room, now, whole);
}

void SynapseStore::transferRun(std::uint32_t first, std::uint32_t count, std::uint32_t now, std::uint64_t& whole) {
    if (count <= roomAfter(first)) return transfer(first, count, now, whole);
    whole = ~breaks_;
    while (count > 0) {
        const std::uint32_t n = std::min(count, roomAfter(first));
        std::uint64_t apart = ~breaks_;
        transfer(first, n, now, apart);
        first += n;
        count -= n;
    }
}

void SynapseStore::transferApart(SynapseRow* rows, std::uint32_t n, std::uint32_t room, std::uint32_t now,
                                 std::uint64_t& whole) {
    // Rows that follow a row about to be written, but not as members of this run's group, stand
    // alone first: the first row's own group when it follows one, others' followers inside
    // the run, and rows past the run that follow one of it.
    if (rows[0].follows()) {
        const std::uint32_t d = rows[0].at;
        detachGroup(rows - d, d, room + d);
    }
    std::uint32_t group = 1;  // rows [1, group) follow the first
    while (group < n && rows[group].follows() && rows[group].at == group) ++group;
    for (std::uint32_t i = group; i < n; ++i)
        if (rows[i].follows()) detach(rows[i]);
    for (std::uint32_t j = n; j < room && rows[j].follows() && rows[j].at <= j; ++j) detach(rows[j]);

    const std::uint64_t first = rows[0].transferWord(now);
    rows[0].setWord(first);
    // A row may join the group when it shows what the first does after the transfer (counting
    // as it does), and has a width a step sets.
    const bool joinable = ((first >> 56 >> SynapseRow::kWidthShift) & 3) != SynapseRow::kWidthOther;
    constexpr std::uint64_t kKey = SynapseRow::kKeyMask;
    // The last row brought up by steps: its key before and after (every row ends with GoAction
    // set, so a row that showed what it showed ends as it did).
    bool last = false;
    std::uint64_t lastKey = 0, lastAfter = 0;
    for (std::uint32_t i = group; i < n; ++i) {
        SynapseRow& r = rows[i];
        const std::uint64_t w = r.word();
        const bool steps = r.live() && r.at != now;
        std::uint64_t after;
        if (steps && last && (w & kKey) == lastKey) {
            after = (w & ~kKey) | lastAfter;
        } else {
            lastKey = w & kKey;
            after = r.transferWord(now);
            last = steps;
            lastAfter = after & kKey;
        }
        if (joinable && i == group && (after & kKey) == (first & kKey)) {
            // The follower keeps its own type; its live flag is the head's.
            constexpr std::uint8_t kOwn = (3 << SynapseRow::kTypeShift) | SynapseRow::kLive;
            r.setWord(i | std::uint64_t{static_cast<std::uint8_t>((r.bits & kOwn) | SynapseRow::kFollows)} << 56);
            ++group;
            continue;
        }
        r.setWord(after);
    }
    whole = group == n ? breaks_ : ~breaks_;
}

}  // namespace sim
