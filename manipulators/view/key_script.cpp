#include "manipulators/view/key_script.h"

#include "host/input/input.h"
#include "sim/receptors/out_script.h"

namespace manipulators {

void KeyScript::update() {
    if (auto* letter = object().getComponent<sim::OutScript>()) {
        const host::Input& in = host::Input::of(world());
        // With Ctrl or Alt held a letter is a shortcut (Ctrl+Z), not a stimulus.
        letter->EnableLetter(in.getKey(Code) && !in.shortcutModifier());
    }
}

}  // namespace manipulators
