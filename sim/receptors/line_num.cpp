/*
 * An active neuron holds the fade near zero; otherwise it climbs each frame and sets the blue of
 * sprite and line.
 */
#include "sim/receptors/line_num.h"

#include "host/render/render.h"
#include "sim/neiron_script.h"
#include "sim/receptors/receptor_line.h"

namespace sim {

void LineNum::ApplyTarget(host::Ref<host::Object> TargetOject) { NeironTarget = TargetOject; }

void LineNum::start() { drawBindingLine(object(), NeironTarget); }

void LineNum::update() {
    host::Object* n = NeironTarget.get();
    if (!n) return;
    auto* neuron = n->getComponent<NeironScript>();
    if (neuron && neuron->ActionN()) {
        yellowFon = 0;
    } else if (yellowFon >= 1) {
        return;
    }
    // Also reached right after the reset, so an active frame of 0.02 s paints blue 0.016; the last
    // step may pass 1.
    yellowFon += world().deltaTime() * 0.8f;
    host::Color c{1, 1, yellowFon, 0.5f};
    if (auto* s = object().getComponent<host::SpriteRenderer>()) s->color = c;
    if (auto* l = object().getComponent<host::LineRenderer>()) l->startColor = l->endColor = c;
}

}  // namespace sim
