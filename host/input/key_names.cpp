/*
 * Holds the list of key names and matches free text against it. keyNames builds the list once, on
 * first use, and keyNameFor searches it, first exactly and then ignoring case. keyNameList spells
 * out the same names with the ranges shortened; its opening string is fixed text, so a range
 * changed in keyNames has to be changed there too.
 */
#include "host/input/key_names.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {
// Every key with a name other than the letters, digits, function keys and keypad digits.
constexpr const char* kNamed[] = {
    "Return", "Space", "Period", "Comma", "Minus", "Equals", "Plus", "Slash", "Backslash", "Semicolon", "Quote",
    "LeftBracket", "RightBracket", "BackQuote", "Left", "Right", "Up", "Down", "Escape", "Backspace", "Delete", "Tab",
    "Insert", "Home", "End", "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide",
    "KeypadPeriod",
};

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// are needed because tolower is undefined for negative char values.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

const std::vector<std::string>& keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (char c = 'A'; c <= 'Z'; ++c) v.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) v.emplace_back(1, c);
        for (int i = 1; i <= 12; ++i) v.push_back("F" + std::to_string(i));
        for (int i = 0; i <= 9; ++i) v.push_back("Keypad" + std::to_string(i));
        for (const char* n : kNamed) v.emplace_back(n);
        return v;
    }();
    return names;
}

std::string keyNameFor(std::string_view text) {
    const std::vector<std::string>& names = keyNames();
    // An exact name wins before case is ignored, so it can never be ambiguous; "f1" fails here and
    // finds "F1" in the loop.
    if (std::find(names.begin(), names.end(), text) != names.end()) return std::string(text);
    std::string found;
    for (const std::string& n : names) {
        if (!sameLetters(n, text)) continue;
        if (!found.empty()) return "";  // two names differ only in case: which one is meant?
        found = n;
    }
    return found;
}

std::string keyNameList() {
    std::string s = "A to Z, 0 to 9, F1 to F12, Keypad0 to Keypad9";
    for (const char* n : kNamed) s += std::string(", ") + n;
    return s;
}

}  // namespace host
