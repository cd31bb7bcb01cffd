// The synapse's start step, its pulse display as its line's look, and how it follows the
// state of its object.
#include "sim/sinaps_script.h"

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
    if (o.state_.fromEnds || o.state_.endsKept) {
        host::Vec3 e[2];
        o.lineEnds(e);
        setLineEnd(0, e[0]);
        setLineEnd(1, e[1]);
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
// its ends (every drawn line keeps them once the lines are drawn or an end moves, so a line's
// ends take no more than they would in the record). Never destroyed, as above.
using SynapsePool = host::Pool<SinapsScript>;
struct KeptEnds {
    struct Chunk {
        std::unique_ptr<host::Vec3[][2]> ends{new host::Vec3[SynapsePool::chunkSlots][2]};
        std::uint32_t kept = 0;
    };
    // Recursive: a pass over many lines holds it throughout, so each line's own lock is cheap.
    std::recursive_mutex m;
    std::unordered_map<const void*, Chunk> chunks;
    // The last chunk found (lines are mostly read in slot order).
    const void* lastKey = nullptr;
    Chunk* last = nullptr;

    Chunk* find(const void* key) {
        if (key == lastKey) return last;
        const auto it = chunks.find(key);
        if (it == chunks.end()) return nullptr;
        lastKey = key;
        return last = &it->second;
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
const void* chunkKey(const SinapsScript& s) { return &s - s.slot() % SynapsePool::chunkSlots; }
std::lock_guard<std::recursive_mutex> holdKeptEnds() { return std::lock_guard(keptEndsStore().m); }
}  // namespace

host::Vec3* SinapsScript::keptEnds(const SinapsScript& s) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    return k.find(chunkKey(s))->ends[s.slot() % SynapsePool::chunkSlots];
}

host::Vec3* SinapsScript::keepEnds(SinapsScript& s) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    KeptEnds::Chunk* c = k.find(chunkKey(s));
    if (!c) c = &k.chunks[chunkKey(s)];
    ++c->kept;
    return c->ends[s.slot() % SynapsePool::chunkSlots];
}

void SinapsScript::letEndsGo(SinapsScript& s) {
    KeptEnds& k = keptEndsStore();
    std::lock_guard<std::recursive_mutex> lock(k.m);
    const void* key = chunkKey(s);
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
    p->forEach([&](SinapsScript& s) {
        if (!s.state_.lineVisible) return;
        host::Vec3 ends[2];
        if (s.state_.endsKept) {
            // Under the lock already held: read straight from the chunk's array.
            const host::Vec3* e = kept.find(chunkKey(s))->ends[s.slot() % SynapsePool::chunkSlots];
            ends[0] = e[0];
            ends[1] = e[1];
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

std::uint32_t SinapsScript::clock() const { return world().findPool<SinapsScript>()->fixedSweeps(); }

PulseState SinapsScript::pulse() const {
    if (live()) catchUp();
    return cell()->display(otherWidth_);
}

void SinapsScript::setPulse(const PulseState& p) {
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
        const host::Vec3* k = keptEnds(*this);
        e[0] = k[0];
        e[1] = k[1];
    } else {
        e[0] = e[1] = {};
    }
}

void SinapsScript::setLineEnd(int i, host::Vec3 v) {
    keepLineEnds();
    keptEnds(*this)[i] = v;
}

void SinapsScript::keepLineEnds() {
    if (state_.endsKept) return;
    host::Vec3 e[2];
    lineEnds(e);
    if (state_.fromEnds) {
        --world().placementWatch().count;
        state_.fromEnds = false;
    }
    host::Vec3* k = keepEnds(*this);
    k[0] = e[0];
    k[1] = e[1];
    state_.endsKept = true;
}

void SinapsScript::keepDrawnEnds(host::World& w) {
    host::World::PlacementWatch& watch = w.placementWatch();
    const auto hold = holdKeptEnds();
    auto* p = w.findPool<SinapsScript>();
    std::vector<SlotRun>& runs = drawnFromEnds(w);
    // Every line drawn from its ends was listed when it was drawn; a slot whose record went
    // since, or whose ends are kept already, is passed over.
    if (p)
        for (const SlotRun& r : runs)
            for (std::uint32_t slot = r.first; slot < r.first + r.count && watch.count; ++slot)
                if (p->isLive(slot) && p->component(slot).state_.fromEnds) p->component(slot).keepLineEnds();
    runs.clear();
    runs.shrink_to_fit();
}

}  // namespace sim
