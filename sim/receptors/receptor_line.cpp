/*
 * Sets the two end points of a member's line from the positions read at the call, so later moves
 * need another call.
 */
#include "sim/receptors/receptor_line.h"

#include "host/render/render.h"

namespace sim {

void drawBindingLine(host::Object& member, const host::Ref<host::Object>& neuron) {
    auto* line = member.getComponent<host::LineRenderer>();
    if (!line) return;
    host::Vec3 from = member.position();
    host::Object* target = neuron.get();
    line->setPosition(0, from);
    line->setPosition(1, target ? target->position() : from);
}

}  // namespace sim
