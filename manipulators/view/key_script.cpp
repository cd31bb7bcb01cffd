/*
 * Passes the polled key state to the OutScript on the same object, so a release also switches it
 * off.
 */
#include "manipulators/view/key_script.h"

#include "host/input/input.h"
#include "sim/receptors/out_script.h"

namespace manipulators {

void KeyScript::update() {
    if (auto* letter = object().getComponent<sim::OutScript>())
        letter->EnableLetter(host::Input::of(world()).getKey(Code));
}

}  // namespace manipulators
