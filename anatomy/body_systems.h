#pragma once
// The body systems in menu order: system i is the argument of the menu's OnClick and the
// panel at index i.
namespace anatomy {

struct AnatomySystem {
    const char* button;  // the menu button's label, also naming the system in search results
    const char* title;   // the panel's title
    const char* screen;  // the organ screen component's name (organ_texts.h)
};
constexpr int kAnatomySystemCount = 6;
// kAnatomySystemCount entries.
const AnatomySystem* anatomySystems();

}  // namespace anatomy
