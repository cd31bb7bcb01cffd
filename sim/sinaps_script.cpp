// The synapse's start step and its pulse display.
#include "sim/sinaps_script.h"

namespace sim {

namespace {
// 8-bit channel to float, as Color32::toColor converts it.
struct ChannelTable {
    float v[256];
    ChannelTable() {
        for (int i = 0; i < 256; ++i) v[i] = host::Color32{static_cast<std::uint8_t>(i), 0, 0, 0}.toColor().r;
    }
};
const ChannelTable kChannel;
constexpr float k221 = 221 / 255.0f;
}  // namespace

host::LineRenderer* SinapsScript::line() {
    if (!line_.p) line_.p = object().getComponent<host::LineRenderer>();
    return line_.p;
}

void SinapsScript::start() {
    restDrawn_ = false;
    line_.p = object().getComponent<host::LineRenderer>();
    host::LineRenderer* l = line_.p;
    if (!l) return;
    l->positions[0] = object().position();
    if (host::Object* t = NeironTarget.get()) l->positions[1] = t->position();
}

void SinapsScript::fixedUpdate() {
    if (GoAction) {
        BA = 255;
        BH = 0.4f;
        GoAction = false;
        BStart = 0;
    } else if (BStart == 111) {
        // The source end passes half way: the target end lights at half strength.
        BEnd = 111;
        Up = true;
        BStart = 112;
        BEnd = 110;
        goto fade;
    }
    if (BEnd == 0) Up = false;
    if (BStart <= 221) ++BStart;
    if (Up) {
        --BEnd;
    } else if (BEnd <= 221) {
        ++BEnd;
    }
fade:
    if (BA >= 110) {
        --BA;
    } else {
        BH = 0.2f;
    }
    if (host::LineRenderer* l = line()) {
        // (221, 221, BStart, BA) and (221, 221, BEnd, BA) as 8-bit colours.
        const float a = kChannel.v[BA];
        l->startColor = {k221, k221, kChannel.v[BStart], a};
        l->endColor = {k221, k221, kChannel.v[BEnd], a};
        l->startWidth = BH;
        l->endWidth = BH;
        restDrawn_ = atRest();
    } else {
        restDrawn_ = false;
    }
}

void SinapsScript::fixedSweep(host::Pool<SinapsScript>& pool) {
    // The synapses that need their step are gathered in small batches whose objects and lines
    // are fetched ahead; each synapse's step touches only its own fields and line, so the
    // result is that of the ordinary sweep in slot order.
    constexpr int kBatch = 32;
    SinapsScript* batch[kBatch];
    int n = 0;
    auto flush = [&] {
        for (int k = 0; k < n; ++k)
            if (host::Pool<SinapsScript>::swept(*batch[k])) batch[k]->fixedUpdate();
        n = 0;
    };
    pool.forEach([&](SinapsScript& s) {
        if (s.restDrawn_ && s.atRest()) return;
        __builtin_prefetch(&s.object());
        if (host::LineRenderer* l = s.line_.p) __builtin_prefetch(&l->endColor, 1);
        batch[n++] = &s;
        if (n == kBatch) flush();
    });
    flush();
}

}  // namespace sim
