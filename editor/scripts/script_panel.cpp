// The script panel of ManagerScripting.
#include "editor/scripts/manager_scripting.h"

namespace editor {

void ManagerScripting::onGui() {}

}  // namespace editor
