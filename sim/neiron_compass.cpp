// Direction finding, plasticity holds (placeholder until the direction finding lands).
#include "sim/neiron_script.h"

namespace sim {

void NeironScript::Compass() { ExcitationTransfer(); }
void NeironScript::plasticSetTime(host::Vec2) {}
host::Routine NeironScript::PlasticTimeCoruntine(host::Vec2) { co_return; }

}  // namespace sim
