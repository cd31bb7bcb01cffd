#pragma once
// The neuron data the physics step reads, in arrays by a dense id: every neuron record takes
// an id when it is made and gives it back when it goes (the last one given back is the next
// one taken). Ids come in chunks of kChunk, each a block of its own that never moves, so a
// step can take the neurons a chunk, or a range of chunks, at a time.
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

#include "host/core/bulk_memory.h"

namespace host {
class SpriteRenderer;
}

namespace sim {

class NeironScript;

// What a sum delivery reaches (read and written at random by transfers).
struct NeuronSum {
    float Adder = 0;
    float MaxAdder = 30;
};

// The rest of what every step's threshold test reads.
struct alignas(16) NeuronTest {
    float DampferAdder = 1;
    float thresholdTop = 1;
    std::int32_t type = 0;
    bool IgnoreInput = false;
    // The clocks visit the record (started, enabled, alive, on an active scene object); an id
    // not in use is never stepped.
    bool stepped = false;
};

// What only a neuron of another type, or one with a bonus threshold, needs.
struct alignas(16) NeuronBonus {
    float thresholdDown = -5;
    float bonusThreshold = 0;
    float DempferBonusThreshold = 1;
};

// What a firing reads and writes besides the record's first fields, in one cache line: the
// summator cycle's state (the number of its pending wait, 0 for none, and its phase), and
// what the record found from its object and its synapse list while nothing in the world has
// died since (`deaths` then): its sprite, and whether its synapses' store ids lie in a run
// [linksFirst, linksFirst + linksCount) in the list's order (synapses made together; else the
// record keeps them one by one). The links hold while the list is unchanged too (its version
// then). `whole`: the synapse store's breaks() when the run's rows were last found all sharing
// the first one's display (see SynapseStore::transfer). `findTicket`: where the neuron stands
// in the list of those whose links the next step finds ahead on several threads (the step's
// number in the upper half, the place in the lower).
struct alignas(64) NeuronFiring {
    std::uint64_t wait = 0;
    std::uint64_t deaths = UINT64_MAX;
    host::SpriteRenderer* sprite = nullptr;
    std::uint64_t listVersion = 0;
    std::uint64_t whole = UINT64_MAX;
    std::uint32_t linksFirst = 0, linksCount = 0;
    std::uint8_t phase = 0;
    bool links = false;
    bool run = false;
    std::uint64_t findTicket = 0;
};
static_assert(sizeof(NeuronFiring) == 64, "a firing's cell is one cache line");

class NeuronStore {
public:
    static constexpr std::uint32_t kChunk = 1024;
    struct Chunk {
        NeuronSum sum[kChunk];
        NeuronTest test[kChunk];
        NeuronBonus bonus[kChunk];
        NeuronFiring firing[kChunk];
        NeironScript* record[kChunk] = {};
        // Every neuron here is a summator whose bonus is +0 and stays so when damped (an id
        // not in use counts as one): the step reads no bonus cell here. Any write that may end
        // it clears it; the step sets it again once it finds it true.
        bool plain = false;
    };

    NeuronStore() = default;
    NeuronStore(const NeuronStore&) = delete;
    NeuronStore& operator=(const NeuronStore&) = delete;

    // A new id for `record`, with the start values above.
    std::uint32_t add(NeironScript* record);
    // Gives the id back; its cells return to the start values, never stepped.
    void remove(std::uint32_t id);

    NeuronSum& sum(std::uint32_t id) { return chunkOf(id).sum[id % kChunk]; }
    NeuronTest& test(std::uint32_t id) { return chunkOf(id).test[id % kChunk]; }
    NeuronBonus& bonus(std::uint32_t id) { return chunkOf(id).bonus[id % kChunk]; }
    NeuronFiring& firing(std::uint32_t id) { return chunkOf(id).firing[id % kChunk]; }
    NeironScript* record(std::uint32_t id) { return chunkOf(id).record[id % kChunk]; }
    const NeuronSum& sum(std::uint32_t id) const { return chunkOf(id).sum[id % kChunk]; }
    const NeuronTest& test(std::uint32_t id) const { return chunkOf(id).test[id % kChunk]; }
    const NeuronBonus& bonus(std::uint32_t id) const { return chunkOf(id).bonus[id % kChunk]; }
    const NeuronFiring& firing(std::uint32_t id) const { return chunkOf(id).firing[id % kChunk]; }

    // The writes that may make a neuron need its bonus cell: each clears its chunk's mark.
    void setType(std::uint32_t id, std::int32_t type);
    void setBonusThreshold(std::uint32_t id, float v);
    void setDempferBonusThreshold(std::uint32_t id, float v);
    // Whether the chunk of id is marked plain (see Chunk::plain).
    bool plainChunk(std::uint32_t id) const { return chunkOf(id).plain; }
    // A summator whose bonus is +0 and stays so when damped: its step needs no bonus cell.
    static bool plain(const NeuronTest& t, const NeuronBonus& b) {
        return t.type == 0 && std::bit_cast<std::uint32_t>(b.bonusThreshold) == 0 && !(b.DempferBonusThreshold < 0);
    }

    // The sum delivery: adds, clamped to MaxAdder either way.
    static void addSummator(NeuronSum& s, float Summ) {
        float v = s.Adder + Summ;
        if (v > s.MaxAdder) v = s.MaxAdder;
        if (v < -s.MaxAdder) v = -s.MaxAdder;
        s.Adder = v;
    }

    // Ids ever given: chunks 0 .. chunkCount() - 1 hold them, the last one in part.
    std::uint32_t size() const { return used_; }
    std::uint32_t chunkCount() const { return static_cast<std::uint32_t>(chunks_.size()); }
    Chunk& chunk(std::uint32_t c) { return *chunks_[c]; }
    // The ids of chunk c in use or once used.
    std::uint32_t idsInChunk(std::uint32_t c) const { return used_ - c * kChunk < kChunk ? used_ - c * kChunk : kChunk; }
    // The chunks by number, for a loop that reaches neurons at random (a transfer).
    Chunk* const* chunks() const { return chunks_.data(); }

private:
    Chunk& chunkOf(std::uint32_t id) const {
        assert(id < used_ && "a neuron id this store never gave");
        return *chunks_[id / kChunk];
    }

    std::vector<Chunk*> chunks_;
    // In bulk memory: transfers reach the sums at random.
    std::vector<host::BulkArray<Chunk>> owned_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
};

}  // namespace sim
