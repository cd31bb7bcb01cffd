#pragma once
// The line every receptor and output member draws to its bound neuron.
#include "host/core/world.h"

namespace sim {

// First point at the member, second at the bound neuron, or at the member itself when none is
// bound (a single point). Does nothing when the member has no line.
void drawBindingLine(host::Object& member, const host::Ref<host::Object>& neuron);

}  // namespace sim
