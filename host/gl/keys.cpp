/*
 * Translates between SDL keys and the scene's key names in both directions. Letters, digits,
 * function keys and keypad digits are worked out from character arithmetic or small arrays, and
 * the remaining keys come from one constant table that both directions search. A name produced for
 * a key therefore leads back to that same key. Nothing is kept between calls.
 */
#include "host/gl/keys.h"

#include <array>

namespace host::gl {

namespace {

// One row of the table, searched by key in keyName and by name in keyFromName, so one entry serves
// both. Two rows may share a scan code, as Equals and Plus do, but a repeated name or key would
// hide the later row, since the first match wins.
struct Named {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
};

// Every key with a name except letters and digits, which follow from their character.
constexpr std::array kNamed = {
    Named{"Return", SDLK_RETURN, SDL_SCANCODE_RETURN},
    Named{"Space", SDLK_SPACE, SDL_SCANCODE_SPACE},
    Named{"Period", SDLK_PERIOD, SDL_SCANCODE_PERIOD},
    Named{"Comma", SDLK_COMMA, SDL_SCANCODE_COMMA},
    Named{"Minus", SDLK_MINUS, SDL_SCANCODE_MINUS},
    Named{"Equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS},
    Named{"Plus", SDLK_PLUS, SDL_SCANCODE_EQUALS},
    Named{"Slash", SDLK_SLASH, SDL_SCANCODE_SLASH},
    Named{"Backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
    Named{"Semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
    Named{"Quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
    Named{"LeftBracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
    Named{"RightBracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
    Named{"BackQuote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
    Named{"Left", SDLK_LEFT, SDL_SCANCODE_LEFT},
    Named{"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    Named{"Up", SDLK_UP, SDL_SCANCODE_UP},
    Named{"Down", SDLK_DOWN, SDL_SCANCODE_DOWN},
    Named{"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    Named{"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    Named{"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
    Named{"Tab", SDLK_TAB, SDL_SCANCODE_TAB},
    Named{"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT},
    Named{"Home", SDLK_HOME, SDL_SCANCODE_HOME},
    Named{"End", SDLK_END, SDL_SCANCODE_END},
    Named{"PageUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
    Named{"PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
    Named{"LeftShift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    Named{"RightShift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
    Named{"LeftCtrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    Named{"RightCtrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL},
    Named{"LeftAlt", SDLK_LALT, SDL_SCANCODE_LALT},
    Named{"RightAlt", SDLK_RALT, SDL_SCANCODE_RALT},
    Named{"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
    Named{"KeypadPlus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
    Named{"KeypadMinus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
    Named{"KeypadMultiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
    Named{"KeypadDivide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
    Named{"KeypadPeriod", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
};

// Indexed by the digit itself, and parallel to kKeypadScancodes: entry 7 of both is keypad 7. SDL
// numbers keypad 0 after keypad 9, so the codes cannot be had by adding the digit to the code of
// keypad 0.
constexpr std::array<SDL_Keycode, 10> kKeypadDigits = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                                       SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
constexpr std::array<SDL_Scancode, 10> kKeypadScancodes = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};

}  // namespace

// Tries the contiguous key ranges first, then the arrays; a key found nowhere gives an empty
// string. SDLK_a + 2 becomes 'A' + 2, "C".
std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    for (std::size_t i = 0; i < kKeypadDigits.size(); ++i)
        if (key == kKeypadDigits[i]) return "Keypad" + std::to_string(i);
    for (const auto& n : kNamed)
        if (n.key == key) return n.name;
    return "";
}

// Writes key and scancode just before returning true; on false both keep what the caller had in
// them. Names are case-sensitive: "a" is unknown.
bool keyFromName(std::string_view name, SDL_Keycode& key, SDL_Scancode& scancode) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') {
            key = SDLK_a + (c - 'A');
            scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
            return true;
        }
        if (c >= '0' && c <= '9') {
            key = SDLK_0 + (c - '0');
            // Scan codes run 1..9 then 0.
            scancode = c == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
            return true;
        }
    }
    // Any two or three characters starting with F are settled here, so a table name of that shape
    // would not be reached. "F12" gives n = 1, then 1 * 10 + 2 = 12; "F13" and "Fx" fail. A lone
    // "F" was taken as a letter above.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12) return false;
        key = SDLK_F1 + (n - 1);
        scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (n - 1));
        return true;
    }
    if (name.size() == 7 && name.substr(0, 6) == "Keypad" && name[6] >= '0' && name[6] <= '9') {
        key = kKeypadDigits[name[6] - '0'];
        scancode = kKeypadScancodes[name[6] - '0'];
        return true;
    }
    for (const auto& n : kNamed)
        if (name == n.name) {
            key = n.key;
            scancode = n.scancode;
            return true;
        }
    return false;
}

}  // namespace host::gl
