#pragma once
// Binds a keyboard key to a letter object: the letter is lit exactly while the key is held.
#include <string>

#include "host/core/world.h"

namespace manipulators {

class KeyScript final : public host::Behaviour<KeyScript> {
public:
    // The key's name as host::Input knows it ("A" ... "Z", "F1", ...).
    std::string Code;

    // Writes the letter's EnableLetter every frame with whether the key is held (false while a
    // GUI text field has the keyboard, and while Ctrl or Alt is held).
    void update();
};

}  // namespace manipulators
