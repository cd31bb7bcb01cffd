#pragma once
// Key names as the scene reads them ("A".."Z", "0".."9", "F1".."F12", "Return", "Space",
// "Period", "Left", "Escape", ...) and the SDL keys behind them.
#include <SDL.h>

#include <string>
#include <string_view>

namespace host::gl {

// The name of an SDL key, or "" for a key the scene has no name for.
std::string keyName(SDL_Keycode key);

// The SDL key and scan code of a name; false for an unknown name.
bool keyFromName(std::string_view name, SDL_Keycode& key, SDL_Scancode& scancode);

}  // namespace host::gl
