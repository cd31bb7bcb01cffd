// The synapse's start step and its pulse display, and the sweep over all synapses.
#include "sim/sinaps_script.h"

namespace sim {

// Follows the active state of every object, so the sweep need not read each synapse's object:
// an object's active-in-hierarchy and template flags change only through the world's active
// hook (and when a copy is made), which reaches every system.
class SinapsActivity final : public host::System {
public:
    explicit SinapsActivity(host::World& w) { w.addSystem(this); }
    void onActiveChanged(host::Object& o) override {
        const std::uint32_t id = host::typeIdOf<SinapsScript>();
        for (host::Component* c : o.components())
            if (c->typeId() == id) static_cast<SinapsScript*>(c)->objectLive_ = o.activeInHierarchy() && !o.isTemplate();
    }
};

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

void SinapsScript::awake() {
    // Awake runs when the component joins an active, non-template object.
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    world().service<SinapsActivity>();
}

host::LineRenderer* SinapsScript::line() {
    if (!line_.v) line_.v = object().getComponent<host::LineRenderer>();
    return line_.v;
}

void SinapsScript::start() {
    started_.v = true;
    drawLine();
}

void SinapsScript::drawLine() {
    restDrawn_ = false;
    line_.v = object().getComponent<host::LineRenderer>();
    host::LineRenderer* l = line_.v;
    if (!l) return;
    l->positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) l->positions[1] = t->position();
}

void SinapsScript::fixedUpdate() {
    // Worked on copies without branches (the synapses of a sweep are in every phase of their
    // pulse) and stored once at the end.
    // 1. A transfer restarts the source end.
    const bool go = GoAction;
    std::uint8_t start = go ? std::uint8_t{0} : BStart;
    std::uint8_t alpha = go ? std::uint8_t{255} : BA;
    float width = go ? 0.4f : BH;
    std::uint8_t end = BEnd;
    bool up = Up;
    // 2. The source end passes half way and the target end lights at half strength (BEnd 111,
    // then 110), skipping 3 and 4.
    const bool half = !go && start == 111;
    // 3 and 4.
    const bool falling = up && end != 0;
    const auto nextStart = static_cast<std::uint8_t>(start + (start <= 221 ? 1 : 0));
    const auto nextEnd = static_cast<std::uint8_t>(falling ? end - 1 : end + (end <= 221 ? 1 : 0));
    start = half ? std::uint8_t{112} : nextStart;
    end = half ? std::uint8_t{110} : nextEnd;
    up = half || falling;
    // 5.
    const bool fading = alpha >= 110;
    alpha = static_cast<std::uint8_t>(alpha - (fading ? 1 : 0));
    width = fading ? width : 0.2f;

    GoAction = false;
    BStart = start;
    BEnd = end;
    Up = up;
    BA = alpha;
    BH = width;
    // 6. (221, 221, BStart, BA) and (221, 221, BEnd, BA) as 8-bit colours.
    if (host::LineRenderer* l = line()) {
        const float a = kChannel.v[alpha];
        l->startColor = {k221, k221, kChannel.v[start], a};
        l->endColor = {k221, k221, kChannel.v[end], a};
        l->startWidth = width;
        l->endWidth = width;
        restDrawn_ = start == 222 && end == 222 && !up && alpha == 109 && width == 0.2f;
    } else {
        restDrawn_ = false;
    }
}

void SinapsScript::fixedSweep(host::Pool<SinapsScript>& pool) {
    // The synapses that need their step are gathered in small batches whose lines are fetched
    // ahead; each step touches only its own synapse and line, so batching keeps the result of
    // the ordinary sweep in slot order.
    constexpr int kBatch = 32;
    SinapsScript* batch[kBatch];
    int n = 0;
    auto flush = [&] {
        for (int k = 0; k < n; ++k) batch[k]->fixedUpdate();
        n = 0;
    };
    pool.forEach([&](SinapsScript& s) {
        if ((s.restDrawn_ && s.atRest()) || !s.swept()) return;
        if (host::LineRenderer* l = s.line_.v) {
            __builtin_prefetch(&l->startColor, 1);
            __builtin_prefetch(&l->endWidth, 1);
        }
        batch[n++] = &s;
        if (n == kBatch) flush();
    });
    flush();
}

}  // namespace sim
