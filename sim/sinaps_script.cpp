// The synapse's start step, its pulse display as its line's look, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/active_follower.h"

namespace sim {

// Synapses are made by the million: the record's flags sit in bytes the component's own
// fields leave free, its cell is found from its address, a look written by hand is kept
// apart and the line's end points are read from where its ends are (or kept apart once
// they are not), so the record takes 56 bytes.
static_assert(sizeof(SinapsScript) <= 56);

void SinapsScript::objectActiveChanged(const host::Object& o) {
    setCounting(Counting::ObjectLive, o.activeInHierarchy() && !o.isTemplate());
}

void SinapsScript::setCounting(Counting flag, bool v) {
    // Counting or not, it no longer steps with the synapses it shared a display with.
    standAlone();
    catchUp();
    switch (flag) {
        case Counting::ObjectLive: state_.objectLive = v; break;
        case Counting::EnabledNow: state_.enabledNow = v; break;
        case Counting::Started: state_.started = v; break;
    }
    const bool now = state_.objectLive && state_.enabledNow && state_.started;
    if (now == cell()->live()) return;
    // The count stands still while the steps do not count: turned from a count to a base and back.
    stepBase_ = clock() - stepBase_;
    cell()->setLive(now);
}

namespace {
// 8-bit channel to float, as Color32::toColor converts it.
struct ChannelTable {
    float v[256];
    ChannelTable() {
        for (int i = 0; i < 256; ++i) v[i] = host::Color32{static_cast<std::uint8_t>(i), 0, 0, 0}.toColor().r;
    }
};
const ChannelTable kChannel;
const float k221 = host::Color32{221, 0, 0, 0}.toColor().r;
}  // namespace

SinapsScript::SinapsScript(const SinapsScript& o)
    : Behaviour<SinapsScript>(o), NeironTarget(o.NeironTarget), typeSinaps_(o.typeSinaps_), line_(o.line_) {
    // The ends as the original reads them now, kept: the copy's object and target are others.
    if (o.state_.endsKept) {
        shareEnds(*this, o);
    } else if (o.state_.fromEnds) {
        host::Vec3 e[2];
        o.lineEnds(e);
        keepEnds(*this, e, nullptr);
    }
    // The cell starts from Hot{} (not counting, no target found yet).
    Hot& c = *cell();
    c.Force = o.cell()->Force;
    c.setKind(o.cell()->kind());
    const PulseState shown = o.pulse();
    if (!c.setDisplay(shown)) otherWidth_ = shown.width;
    state_.objectLive = o.state_.objectLive;
    state_.enabledNow = o.state_.enabledNow;
    state_.lineVisible = o.state_.lineVisible;
    // The line shows what the original's shows now: the display, or a look written by hand
    // that holds until this synapse's first step.
    if (const auto w = o.line_.showing()) line_.write({w->look, paintCount()});
}

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    state_.objectLive = object().activeInHierarchy() && !object().isTemplate();
    world().service<ActiveFollower<SinapsScript>>();
    world().service<host::LineSources>().add(&SinapsScript::drawLines);
}

namespace {
// The written looks of all worlds' synapse lines (few, and read only while a flag says there is
// one). Never destroyed: records may go during exit.
struct WrittenLooks {
    std::mutex m;
    std::unordered_map<const void*, std::pair<host::LineLook, std::uint32_t>> looks;
};
WrittenLooks& writtenLooks() {
    static auto* w = new WrittenLooks;
    return *w;
}

// The kept line ends of all worlds' synapses, by record: the records of one chunk of a pool's
// slots share an array, found by the chunk's first record and made when one of them keeps
// its ends. A kept end names a point, which the ends kept at one place together share: the
// lines a draw keeps end at their neurons, a few points for every ten lines, so a drawn line
// takes about ten bytes here. Never destroyed, as above.
using SynapsePool = host::Pool<SinapsScript>;
// The first record of s's chunk, which keys the chunk's array.
const void* chunkKey(const SinapsScript& s) { return &s - s.slot() % SynapsePool::chunkSlots; }
struct KeptEnds {
    struct Chunk {
        // The numbers of each record's two points (zero where none is kept: read ahead only).
        std::unique_ptr<std::uint32_t[][2]> at{new std::uint32_t[SynapsePool::chunkSlots][2]()};
        std::uint32_t kept = 0;
    };
    // Recursive: a pass over many lines holds it throughout, so each line's own lock is cheap.
    std::recursive_mutex m;
    std::unordered_map<const void*, Chunk> chunks;
    // The last chunk found (lines are mostly read in slot order).
    const void* lastKey = nullptr;
    Chunk* last = nullptr;
    // The points, each with the number of ends kept at it, and the free numbers.
    std::vector<host::Vec3> points;
    std::vector<std::uint32_t> uses;
    std::vector<std::uint32_t> freePoints;

    Chunk* find(const void* key) {
        if (key == lastKey) return last;
        const auto it = chunks.find(key);
        if (it == chunks.end()) return nullptr;
        lastKey = key;
        return last = &it->second;
    }
    Chunk& make(const void* key) {
        if (Chunk* c = find(key)) return *c;
        lastKey = key;
        return *(last = &chunks[key]);
    }
    // A record's row in its chunk's array.
    static std::uint32_t row(const SinapsScript& s) { return s.slot() % SynapsePool::chunkSlots; }
    std::uint32_t* at(const SinapsScript& s) { return find(chunkKey(s))->at[row(s)]; }
    std::uint32_t newPoint(host::Vec3 v) {
        if (freePoints.empty()) {
            points.push_back(v);
            uses.push_back(1);
            return static_cast<std::uint32_t>(points.size() - 1);
        }
        const std::uint32_t p = freePoints.back();
        freePoints.pop_back();
        points[p] = v;
        uses[p] = 1;
        return p;
    }
    void release(std::uint32_t p) {
        if (--uses[p] == 0) freePoints.push_back(p);
    }
};
KeptEnds& keptEndsStore() {
    static auto* k = new KeptEnds;
    return *k;
}
// The slots of the synapses drawn from their ends since the last keepDrawnEnds, by world
// number, in runs: a net's synapses are drawn by their start steps one slot after another.
struct SlotRun {
    std::uint32_t first, count;
};
std::vector<SlotRun>& drawnFromEnds(const host::World& w) {
    static auto* lists = new std::vector<SlotRun>[256];
    return lists[w.worldNumber()];
}
std::lock_guard<std::recursive_mutex> holdKeptEnds() { return std::lock_guard(keptEndsStore().m); }
}  // namespace

// The points made while many lines keep their ends at once, found by their exact bits (a
// point is never changed while any end is kept at it: a write makes a new one). An open
// table of point numbers in one block, so its memory goes back when the pass ends.
struct SinapsScript::SharedPoints {
    static constexpr std::uint32_t kFree = UINT32_MAX;
    KeptEnds& k;
    std::vector<std::uint32_t> table = std::vector<std::uint32_t>(1024, kFree);
    std::size_t count = 0;

    static std::size_t hash(host::Vec3 v) {
        const auto x = std::bit_cast<std::uint32_t>(v.x), y = std::bit_cast<std::uint32_t>(v.y),
                   z = std::bit_cast<std::uint32_t>(v.z);
        const std::uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full) ^ (z * 0x165667B19E3779F9ull);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    static bool same(host::Vec3 a, host::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    // The place in `table` where v's number is or would go.
    std::size_t placeOf(host::Vec3 v) const {
        const std::size_t mask = table.size() - 1;
        std::size_t i = hash(v) & mask;
        while (table[i] != kFree && !same(k.points[table[i]], v)) i = (i + 1) & mask;
        return i;
    }
    std::uint32_t pointFor(host::Vec3 v) {
        std::size_t i = placeOf(v);
        if (table[i] != kFree) {
            ++k.uses[table[i]];
            return table[i];
        }
        const std::uint32_t p = k.newPoint(v);
        table[i] = p;
        if (++count * 2 > table.size()) grow();
        return p;
    }
    void grow() {
        std::vector<std::uint32_t> old(table.size() * 2, kFree);
        old.swap(table);
        for (std::uint32_t p : old)
            if (p != kFree) table[placeOf(k.points[p])] = p;
    }
};

void SinapsScript::keptEnds(const SinapsScript& s, host::Vec3 (&e)[2]) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    const std::uint32_t* at = k.at(s);
    e[0] = k.points[at[0]];
    e[1] = k.points[at[1]];
}

void SinapsScript::keepEnds(SinapsScript& s, const host::Vec3 (&e)[2], SharedPoints* shared) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    KeptEnds::Chunk& c = k.make(chunkKey(s));
    ++c.kept;
    std::uint32_t* at = c.at[KeptEnds::row(s)];
    for (int i = 0; i < 2; ++i) at[i] = shared ? shared->pointFor(e[i]) : k.newPoint(e[i]);
    s.state_.endsKept = true;
}

void SinapsScript::setKeptEnd(SinapsScript& s, int i, host::Vec3 v) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    std::uint32_t* at = k.at(s);
    k.release(at[i]);
    at[i] = k.newPoint(v);
}

void SinapsScript::shareEnds(SinapsScript& to, const SinapsScript& from) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    const std::uint32_t* src = k.at(from);  // the arrays stay where they are
    KeptEnds::Chunk& c = k.make(chunkKey(to));
    ++c.kept;
    std::uint32_t* at = c.at[KeptEnds::row(to)];
    for (int i = 0; i < 2; ++i) ++k.uses[at[i] = src[i]];
    to.state_.endsKept = true;
}

void SinapsScript::letEndsGo(SinapsScript& s) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    const void* key = chunkKey(s);
    const std::uint32_t* at = k.at(s);
    k.release(at[0]);
    k.release(at[1]);
    s.state_.endsKept = false;
    if (--k.find(key)->kept) return;
    k.chunks.erase(key);
    if (k.lastKey == key) k.lastKey = k.last = nullptr;
}

void SinapsScript::drawLines(host::World& w, host::LineSink& sink) {
    auto* p = w.findPool<SinapsScript>();
    if (!p) return;
    const auto hold = holdKeptEnds();
    // Reading an end from its object takes a read of a target anywhere in memory, every
    // frame: lines about to be drawn keep their ends instead, once.
    if (w.placementWatch().count) keepDrawnEnds(w);
    KeptEnds& kept = keptEndsStore();
    constexpr std::uint32_t kPointAhead = 8;
    p->forEach([&](SinapsScript& s) {
        if (!s.state_.lineVisible) return;
        host::Vec3 ends[2];
        if (s.state_.endsKept) {
            // Under the lock already held: read straight from the chunk's array, and ask for
            // a target's point a few lines ahead (they lie anywhere in the table).
            const std::uint32_t j = KeptEnds::row(s);
            const auto& at = kept.find(chunkKey(s))->at;
            if (j + kPointAhead < SynapsePool::chunkSlots)
                if (const std::uint32_t q = at[j + kPointAhead][1]; q < kept.points.size()) __builtin_prefetch(&kept.points[q]);
            ends[0] = kept.points[at[j][0]];
            ends[1] = kept.points[at[j][1]];
        } else {
            s.lineEnds(ends);
        }
        sink.line(s, ends, s.line_.look());
    });
}

SinapsScript::Line::~Line() {
    SinapsScript& s = owner();
    if (s.state_.fromEnds) --s.world().placementWatch().count;
    if (s.state_.endsKept) letEndsGo(s);
    if (!s.state_.written) return;
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    w.looks.erase(this);
}

void SinapsScript::Line::write(const Written& written) {
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    w.looks[this] = {written.look, written.at};
    owner().state_.written = true;
}

std::optional<SinapsScript::Line::Written> SinapsScript::Line::showing() const {
    if (!owner().state_.written) return std::nullopt;
    WrittenLooks& w = writtenLooks();
    std::lock_guard lock(w.m);
    const auto it = w.looks.find(this);
    if (it != w.looks.end() && it->second.second == owner().paintCount()) return Written{it->second.first, it->second.second};
    if (it != w.looks.end()) w.looks.erase(it);
    const_cast<SinapsScript&>(owner()).state_.written = false;
    return std::nullopt;
}

host::LineLook SinapsScript::Line::look() const {
    if (const auto w = showing()) return w->look;
    return owner().painted();
}

void SinapsScript::Line::setLook(const host::LineLook& l) {
    write({l, owner().paintCount()});
}

std::uint32_t SinapsScript::roomInChunk() const { return SynapsePool::chunkSlots - slot() % SynapsePool::chunkSlots; }

std::uint32_t SinapsScript::clock() const { return world().findPool<SinapsScript>()->fixedSweeps(); }

PulseState SinapsScript::pulse() const {
    Hot& c = *cell();
    if (c.follows()) {
        // What the head shows, brought up to now apart (neither cell is written).
        Hot own;
        own.setWord(c.ownWord());
        if (own.live()) own.setWord(own.caughtUpWord(clock()));
        return own.display(otherWidth_);
    }
    if (live()) catchUp();
    return c.display(otherWidth_);
}

void SinapsScript::setPulse(const PulseState& p) {
    standAlone();
    catchUp();
    if (!cell()->setDisplay(p)) otherWidth_ = p.width;
}

std::uint32_t SinapsScript::paintCount() const { return live() ? clock() - stepBase_ : stepBase_; }

host::LineLook SinapsScript::painted() const {
    const PulseState p = pulse();
    const float a = kChannel.v[p.alpha];
    return {{k221, k221, kChannel.v[p.start], a}, {k221, k221, kChannel.v[p.end], a}, p.width, p.width};
}

void SinapsScript::enabledChanging(bool next) { setCounting(Counting::EnabledNow, next); }

void SinapsScript::start() {
    setCounting(Counting::Started, true);  // the steps count from here
    drawLine();
}

void SinapsScript::onDestroy() {
    // The line keeps the look of the last step.
    setCounting(Counting::ObjectLive, false);
}

void SinapsScript::drawLine() {
    host::Object* t = NeironTarget.get();
    // A target of another world moves without this world hearing of it.
    if (t && &t->world() == &world()) {
        host::World::followPlacement(object());
        host::World::followPlacement(*t);
        if (state_.endsKept) letEndsGo(*this);
        if (!state_.fromEnds) {
            host::World::PlacementWatch& watch = world().placementWatch();
            watch.before = &SinapsScript::keepDrawnEnds;
            ++watch.count;
            state_.fromEnds = true;
            const auto hold = holdKeptEnds();
            std::vector<SlotRun>& runs = drawnFromEnds(world());
            if (!runs.empty() && runs.back().first + runs.back().count == slot()) ++runs.back().count;
            else runs.push_back({slot(), 1});
        }
        return;
    }
    setLineEnd(0, object().position());
    if (t) setLineEnd(1, t->position());
}

host::Vec3 SinapsScript::lineEnd(int i) const {
    host::Vec3 e[2];
    lineEnds(e);
    return e[i];
}

void SinapsScript::lineEnds(host::Vec3 (&e)[2]) const {
    if (state_.fromEnds) {
        e[0] = object().position();
        e[1] = NeironTarget.get()->position();
    } else if (state_.endsKept) {
        keptEnds(*this, e);
    } else {
        e[0] = e[1] = {};
    }
}

void SinapsScript::setLineEnd(int i, host::Vec3 v) {
    keepLineEnds();
    setKeptEnd(*this, i, v);
}

void SinapsScript::keepLineEnds(SharedPoints* shared) {
    if (state_.endsKept) return;
    host::Vec3 e[2];
    lineEnds(e);
    if (state_.fromEnds) {
        --world().placementWatch().count;
        state_.fromEnds = false;
    }
    keepEnds(*this, e, shared);
}

void SinapsScript::keepDrawnEnds(host::World& w) {
    host::World::PlacementWatch& watch = w.placementWatch();
    const auto hold = holdKeptEnds();
    auto* p = w.findPool<SinapsScript>();
    std::vector<SlotRun>& runs = drawnFromEnds(w);
    SharedPoints shared{keptEndsStore()};
    // Every line drawn from its ends was listed when it was drawn; a slot whose record went
    // since, or whose ends are kept already, is passed over.
    if (p)
        for (const SlotRun& r : runs)
            for (std::uint32_t slot = r.first; slot < r.first + r.count && watch.count; ++slot)
                if (p->isLive(slot) && p->component(slot).state_.fromEnds) p->component(slot).keepLineEnds(&shared);
    runs.clear();
    runs.shrink_to_fit();
}

}  // namespace sim
