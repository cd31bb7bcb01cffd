// Growth of new neurons (placeholder until growth lands).
#include "sim/neiron_script.h"

namespace sim {

void NeironScript::NewNeiron() {}

}  // namespace sim
