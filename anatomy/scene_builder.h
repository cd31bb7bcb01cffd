#pragma once
// Small helpers that make the anatomy browser's retained-UI elements, and its palette.
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy::scene {

inline const host::Color kBackground{0.06f, 0.08f, 0.13f, 1};
inline const host::Color kCard{0.12f, 0.15f, 0.23f, 1};
inline const host::Color kDim{0, 0, 0, 0.72f};
inline const host::Color kText{0.92f, 0.94f, 0.98f, 1};
inline const host::Color kMuted{0.62f, 0.68f, 0.78f, 1};
inline const host::Color kAction{0.24f, 0.46f, 0.78f, 1};
inline const host::Color kQuiet{0.22f, 0.26f, 0.36f, 1};

inline host::Color tint(host::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

struct Builder {
    host::World& w;

    template <class T>
    T& element(host::Object* parent, const std::string& name, host::Rect r) {
        T& e = w.createObject(name, parent).addComponent<T>();
        e.rect = r;
        return e;
    }
    host::ui::Panel& panel(host::Object* parent, const std::string& name, host::Rect r, host::Color color,
                           float radius = 0);
    // A transparent group that lets the pointer through.
    host::Object& group(host::Object* parent, const std::string& name, host::Rect r);
    host::ui::Text& text(host::Object* parent, const std::string& name, host::Rect r, std::string s, float size,
                         host::ui::HAlign align = host::ui::HAlign::Left, host::Color color = kText);
    host::ui::Button& button(host::Object* parent, const std::string& label, host::Rect r,
                             std::vector<host::ui::Action> actions, host::Color color = kAction, float size = 20);
    host::ui::Image& image(host::Object* parent, const std::string& name, host::Rect r,
                           std::vector<host::ui::Shape> shapes);
    // A dimmed screen with a card in the middle; returns the dim layer (what is shown and
    // hidden) and the card through `card`.
    host::Object& modal(host::Object* parent, const std::string& name, host::Rect cardRect, host::Object*& card);
};

}  // namespace anatomy::scene
