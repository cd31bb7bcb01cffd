#pragma once
// The names of the keys the scene reads ("A".."Z", "0".."9", "F1".."F12", "Keypad0".."Keypad9",
// "Return", "Space", "Left", ...), for text that names keys (a replay, the command line).
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Every key name, letters and digits first.
const std::vector<std::string>& keyNames();

// The key name `text` stands for: itself when it is one, else the one name it matches letter
// for letter in any case ("a" is "A", "return" is "Return"); empty when it matches none.
std::string keyNameFor(std::string_view text);

// "A to Z, 0 to 9, F1 to F12, Keypad0 to Keypad9, Return, Space, ...": for error messages.
std::string keyNameList();

}  // namespace host
