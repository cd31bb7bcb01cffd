// The synapse's start step and its pulse display.
#include "sim/sinaps_script.h"

namespace sim {

host::LineRenderer* SinapsScript::line() {
    host::LineRenderer* l = line_.p;
    if (!l || !l->alive() || &l->object() != &object()) {
        l = object().getComponent<host::LineRenderer>();
        line_.p = l;
    }
    return l;
}

void SinapsScript::start() {
    restDrawn_ = false;
    host::LineRenderer* l = line();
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
        l->startColor = host::Color32{221, 221, BStart, BA}.toColor();
        l->endColor = host::Color32{221, 221, BEnd, BA}.toColor();
        l->startWidth = BH;
        l->endWidth = BH;
        restDrawn_ = atRest();
    } else {
        restDrawn_ = false;
    }
}

void SinapsScript::fixedSweep(host::Pool<SinapsScript>& pool) {
    pool.forEach([](SinapsScript& s) {
        if (s.restDrawn_ && s.atRest()) return;
        if (host::Pool<SinapsScript>::swept(s)) s.fixedUpdate();
    });
}

}  // namespace sim
