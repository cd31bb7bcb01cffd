/*
 * Switches a letter's sprite and line between a lit and a resting look, and passes each write of
 * true on to the bound neuron.
 */
#include "sim/receptors/out_script.h"

#include "host/render/render.h"
#include "sim/receptors/receptor_line.h"

namespace sim {

void OutScript::EnableLetter(bool value) {
    _EnableLetter = value;
    auto* sprite = object().getComponent<host::SpriteRenderer>();
    auto* line = object().getComponent<host::LineRenderer>();
    if (value) {
        host::Color lit{0.94f, 0.94f, 0.35f, 0.8f};
        if (sprite) sprite->color = lit;
        if (line) {
            line->startColor = line->endColor = lit;
            line->startWidth = line->endWidth = 0.5f;
        }
        // Outside the sprite and line checks, so a letter with neither still stimulates its
        // neuron.
        if (host::Object* n = NeironTarget.get()) host::send(*n, "ActiveNeiron");
    } else {
        if (sprite) sprite->color = {1, 1, 1, 0.4f};
        if (line) {
            line->startColor = line->endColor = {1, 1, 1, 0.6f};
            line->startWidth = line->endWidth = 0.2f;
        }
    }
}

void OutScript::ApplyTarget(host::Ref<host::Object> TargetOject) { NeironTarget = TargetOject; }

void OutScript::start() {
    // Writing false paints the resting look without sending the neuron a message.
    EnableLetter(false);
    drawBindingLine(object(), NeironTarget);
}

}  // namespace sim
