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
    // Worked on copies and stored once at the end.
    std::uint8_t start = BStart, end = BEnd, alpha = BA;
    bool up = Up;
    float width = BH;
    if (GoAction) {
        alpha = 255;
        width = 0.4f;
        start = 0;
    } else if (start == 111) {
        // The source end passes half way: the target end lights at half strength.
        up = true;
        start = 112;
        end = 110;
        goto fade;
    }
    if (end == 0) up = false;
    if (start <= 221) ++start;
    if (up) {
        --end;
    } else if (end <= 221) {
        ++end;
    }
fade:
    if (alpha >= 110) {
        --alpha;
    } else {
        width = 0.2f;
    }
    GoAction = false;
    BStart = start;
    BEnd = end;
    Up = up;
    BA = alpha;
    BH = width;
    if (host::LineRenderer* l = line()) {
        // (221, 221, BStart, BA) and (221, 221, BEnd, BA) as 8-bit colours.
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
