#pragma once
// The anatomy browser's scene in a world, driven as a person would: clicks at the centre of
// visible buttons, typing, keys and the wheel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anatomy/anatomy_scene.h"
#include "anatomy/main_maneger.h"
#include "host/input/input.h"
#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "host/render/render.h"
#include "host/ui/ui_system.h"
#include "tests/anatomy/scripted_ad_service.h"

namespace anatomy::testing {

struct SceneTest : ::testing::Test {
    ScopedAdService ads;
    std::unique_ptr<host::World> w;
    host::Screen saved = host::screen();

    void SetUp() override {
        host::screen() = {1280, 720};
        host::setSettings(std::make_unique<host::Settings>());
        anatomy::MainManeger::j = 0;
        host::log::clearCapture();
        start();
    }
    void TearDown() override {
        // The scene wires every object that its actions show and hide.
        EXPECT_FALSE(host::log::capturedContains(" is gone"));
        w.reset();
        host::screen() = saved;
        host::setSettings(std::make_unique<host::Settings>());
    }
    // A (re)start of the application with the settings kept.
    void start() {
        w.reset();
        w = std::make_unique<host::World>();
        w->registerScene(2, anatomy::buildAnatomyScene);
        w->loadScene(2);
        w->advance(0.02);
        w->advance(0.02);
    }
    bool visible(const std::string& label) { return host::ui::findButton(*w, label) != nullptr; }
    // Presses and releases the pointer over the button; false when no such button shows.
    bool click(const std::string& label) {
        host::ui::Button* b = host::ui::findButton(*w, label);
        if (!b) return false;
        Rect r;
        for (const auto& d : host::ui::collect(*w, host::ui::screenSize()))
            if (d.element == b) r = d.screenRect;
        clickAt({r.x + r.width / 2, r.y + r.height / 2});
        return true;
    }
    void clickAt(host::Vec2 topLeft) {
        auto& in = host::Input::of(*w);
        in.mouseMove({topLeft.x, 720 - topLeft.y});
        in.mouseButton(0, true);
        w->advance(0.02);
        in.mouseButton(0, false);
        w->advance(0.02);
    }
    bool shows(const std::string& fragment) {
        for (const auto& t : host::ui::visibleTexts(*w))
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }
    void type(const std::string& text) {
        host::Input::of(*w).typeText(text);
        w->advance(0.02);
    }
    void press(const std::string& key) {
        auto& in = host::Input::of(*w);
        in.keyDown(key);
        w->advance(0.02);
        in.keyUp(key);
        w->advance(0.02);
    }
    void wheel(host::Vec2 topLeft, float steps) {
        auto& in = host::Input::of(*w);
        in.mouseMove({topLeft.x, 720 - topLeft.y});
        in.wheel(steps);
        w->advance(0.02);
    }
    // Moves the pointer to the middle of the element of `o`.
    void hover(const host::Object& o) {
        for (const auto& d : host::ui::collect(*w, host::ui::screenSize()))
            if (d.object == &o) host::Input::of(*w).mouseMove({d.screenRect.x + d.screenRect.width / 2, 720 - d.screenRect.y - d.screenRect.height / 2});
        w->advance(0.02);
    }
    // Clicks the element of `o` at its middle; false when it does not show.
    bool clickObject(const host::Object& o) {
        for (const auto& d : host::ui::collect(*w, host::ui::screenSize()))
            if (d.object == &o) {
                clickAt({d.screenRect.x + d.screenRect.width / 2, d.screenRect.y + d.screenRect.height / 2});
                return true;
            }
        return false;
    }
    bool panelShown(const std::string& system) { return w->find("Panel " + system)->activeInHierarchy(); }
    void finishTutorial() {
        while (click("Next")) {
        }
        ASSERT_TRUE(click("Start"));
    }
    using Rect = host::Rect;
};


}  // namespace anatomy::testing
