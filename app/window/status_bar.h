#pragma once
// The workbench's status bar, in the bottom band of 25 pixels between x = 210 and W - 180 (so
// it covers no panel control; starting right of the eye's force slider and label while they
// show in that band), hidden while the area panel shows its spike-pattern view: pause and resume
// (Space), one physics step while paused (Period), the speed of the world clock (0.1x to
// 4x), undo and redo, "?" for the help overlay, the simulated time to the hundredth, the
// counts of neurons, synapses and active neurons, and the frames per second; then the buttons
// others add at its right end. A narrow bar shows a shorter text (without the frames per
// second, then without the synapses, then the time alone) rather than cutting it. Above it,
// the message line shows the newest message for the user for 8 s of wall-clock time.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/activity/net_counts.h"
#include "app/window/help_overlay.h"
#include "host/core/world.h"
#include "host/gui/gui.h"

namespace app::window {

class StatusBar {
public:
    static constexpr std::array<float, 6> kSpeeds{0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    static constexpr int kNormalSpeed = 3;

    // The seconds the world advances by this frame: the frame's seconds times the speed;
    // none while paused, except one physics step when one was asked for.
    double worldSeconds(double frameSeconds);
    // Keys of this frame, then the bar (after the world's frame, in the same GUI).
    void frame(host::World& w, host::Gui& gui, float fps);

    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    int speedIndex() const { return speed_; }
    float speed() const { return kSpeeds[static_cast<std::size_t>(speed_)]; }
    // Asks for one physics step in the next frame; only while paused.
    void step() {
        if (paused_) stepPending_ = true;
    }
    // The text the bar shows right of its controls (last frame), in the form that fits.
    const std::string& text() const { return text_; }
    // The message the line above the bar shows (last frame), "" when none.
    const std::string& message() const { return message_; }
    HelpOverlay& help() { return help_; }

    // Buttons others add at the bar's right end, in this order: the text to show (asked
    // each frame), the width, what a press does, and what the button says it does.
    struct Button {
        std::function<std::string()> text;
        float width = 60;
        std::function<void()> pressed;
        std::string tooltip;
    };
    std::vector<Button> buttons;

private:
    bool paused_ = false;
    bool stepPending_ = false;
    int speed_ = kNormalSpeed;
    NetCounts counts_;
    double countedAt_ = -1;
    std::uint64_t countedFrame_ = 0;
    std::uint64_t sceneChanges_ = 0, sceneFrame_ = 0;  // the last scene change seen, and its frame
    std::string text_;
    std::uint64_t messageNumber_ = 0;
    double messageAge_ = 0;  // wall-clock seconds the newest message has shown
    std::string message_;
    HelpOverlay help_;
    void drawMessage(host::World& w, host::Gui& gui, float left, float right);
};

// Whether the area panel drew its spike-pattern view in this frame's GUI pass.
bool spikePatternShown(host::World& w);
// Where the eye drew its force slider and label in this frame's GUI pass (empty when it drew
// none: no cell is selected).
host::Rect eyeForcePlace(host::World& w);

}  // namespace app::window
