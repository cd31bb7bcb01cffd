#pragma once
// Keys and pointer per frame, and the per-object pointer events (enter, exit, down) found by a
// ray cast from the main camera each frame.
//
// The window backend (or a test) feeds raw events; at frame step 4 they become this frame's
// edges. While the GUI holds the keyboard (a text field is focused) scene key queries read as
// not pressed; a press that lands on a GUI control is not seen by the scene either.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/world.h"

namespace host {

namespace mouse {
constexpr int Left = 0, Right = 1, Middle = 2;
}

class Input final : public System {
public:
    explicit Input(World& w);
    ~Input() override;
    static Input& of(World& w) { return w.service<Input>(); }

    // ---- raw events (names as in the README's key map: "A", "F1", "Return", "Left", ...)
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // Pointer in pixels from the bottom-left corner.
    void mouseMove(Vec2 pixel);
    void mouseButton(int button, bool down);
    void wheel(float dy);
    void setKeyboardCaptured(bool captured) { manualKeyboard_ = keyboardCaptured_ = captured; }
    void setPointerCaptured(bool captured) { manualPointer_ = pointerCaptured_ = captured; }
    // Text typed this frame (for GUI text fields).
    void typeText(std::string_view text) { typed_ += text; }

    // ---- queries for this frame
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    Vec2 mousePosition() const { return pointer_; }
    bool getMouseButton(int b) const;
    bool getMouseButtonDown(int b) const;
    bool getMouseButtonUp(int b) const;
    // None while the wheel scrolls the GUI (over a scroll view or a control).
    float scrollDelta() const { return wheelCaptured_ ? 0 : scroll_; }
    // Modifier keys held this frame (either side), for shortcuts.
    bool ctrlHeld() const { return getKey("LeftCtrl") || getKey("RightCtrl"); }
    bool shiftHeld() const { return getKey("LeftShift") || getKey("RightShift"); }
    bool altHeld() const { return getKey("LeftAlt") || getKey("RightAlt"); }
    // Whether a key that went down this frame with Ctrl (or Alt) held is a shortcut rather
    // than a key for the scene.
    bool shortcutModifier() const { return ctrlHeld() || altHeld(); }
    // Presses of the primary button so far, on the GUI or in the scene: a change made while
    // one press lasts (a slider dragged) is one edit.
    std::uint64_t primaryPresses() const { return primaryPresses_; }
    const std::string& typedText() const { return frameTyped_; }
    // The object under the pointer this frame, if any.
    Object* hovered() const { return resolveObject(hovered_); }

    void beforeUpdate() override;

private:
    struct Event {
        enum Kind { Down, Up } kind;
        std::string key;
    };
    World& world_;
    std::vector<Event> queued_;
    std::set<std::string, std::less<>> held_, down_, releasedLastFrame_;
    bool buttons_[3]{}, buttonsDown_[3]{}, buttonsUp_[3]{}, pressOnGui_[3]{};
    bool queuedDown_[3]{}, queuedUp_[3]{}, queuedHeld_[3]{};
    Vec2 pointer_;
    float scroll_ = 0, queuedScroll_ = 0;
    bool keyboardCaptured_ = false, pointerCaptured_ = false, wheelCaptured_ = false;
    bool manualKeyboard_ = false, manualPointer_ = false;
    std::string typed_, frameTyped_;
    std::uint64_t primaryPresses_ = 0;
    ObjectId hovered_;
};

}  // namespace host
