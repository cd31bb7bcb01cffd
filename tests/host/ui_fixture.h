#pragma once
// A canvas in a world, a receiver of button actions, and clicks as a person makes them.
#include <gtest/gtest.h>

#include <vector>

#include "host/input/input.h"
#include "host/render/render.h"
#include "host/ui/elements.h"

namespace host::testing {

using namespace host::ui;

struct Counter final : Behaviour<Counter> {
    std::vector<int> got;
    void Hit(int i) { got.push_back(i); }
    static constexpr auto messages = host::messages(on("Hit", &Counter::Hit));
};

struct UiTest : ::testing::Test {
    World w;
    Object* root = nullptr;
    Counter* counter = nullptr;
    Screen saved = screen();

    void SetUp() override {
        screen() = {1280, 720};
        root = &w.createObject("Canvas");
        root->addComponent<Canvas>();
        counter = &w.createObject("Target").addComponent<Counter>();
    }
    void TearDown() override { screen() = saved; }

    template <class T>
    T& add(const char* name, Rect r, Object* parent = nullptr) {
        T& e = w.createObject(name, parent ? parent : root).addComponent<T>();
        e.rect = r;
        return e;
    }
    Button& button(const char* label, Rect r, int arg, Object* parent = nullptr) {
        Button& b = add<Button>(label, r, parent);
        b.label = label;
        b.onClick.push_back(call(counter->object(), "Hit", arg));
        return b;
    }
    // A press and a release at a point (window pixels from the top-left), a frame each.
    void click(Vec2 p, Vec2 releaseAt = {-1, -1}) {
        Input& in = Input::of(w);
        in.mouseMove({p.x, static_cast<float>(screen().height) - p.y});
        in.mouseButton(0, true);
        w.advance(0.02);
        if (releaseAt.x >= 0) in.mouseMove({releaseAt.x, static_cast<float>(screen().height) - releaseAt.y});
        in.mouseButton(0, false);
        w.advance(0.02);
    }
};

}  // namespace host::testing
