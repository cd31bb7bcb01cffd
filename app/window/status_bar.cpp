/*
 * Draws the workbench's bottom band and decides how far the world moves per frame. frame() handles
 * keys and presses, and worldSeconds() turns the resulting pause, step and speed into world time
 * on its next call. The controls are laid out from left to right, with x marking the first free
 * pixel, and parts that no longer fit are left out. drawMessage() shares messageAge_ with
 * worldSeconds(), which advances it.
 */
#include "app/window/status_bar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/history/history.h"
#include "editor/manager_area.h"
#include "host/input/input.h"
#include "host/platform/status_messages.h"
#include "sim/receptors/eye_f1.h"

namespace app::window {

namespace {

// 7 pixels a character: ImGui's built-in font, and no less than the TrueType face at 13 pixels
// takes for the bar's texts.
constexpr float kCharPixels = 7;

// The longest of these forms of the bar's text that fits `pixels`, else the shortest.
std::string fitting(const std::vector<std::string>& forms, float pixels) {
    // The first form that fits wins, so the list must run from longest to shortest and hold at
    // least one. "12.34 s", 7 characters, needs 53 pixels.
    for (const std::string& f : forms)
        if (static_cast<float>(f.size()) * kCharPixels + 4 <= pixels) return f;
    return forms.back();
}

}  // namespace

bool spikePatternShown(host::World& w) {
    auto* m = w.findComponent<editor::ManagerArea>();
    return m && m->SpikePatternShown;
}

host::Rect eyeForcePlace(host::World& w) {
    auto* eye = w.findComponent<sim::EyeF1>();
    return eye ? eye->forcePlace : host::Rect{};
}

double StatusBar::worldSeconds(double frameSeconds) {
    // Counted before the pause checks and without the speed, so a message expires on time in a
    // paused world.
    messageAge_ += frameSeconds;
    // A pending step is used up by one call and replaces the frame's scaled time, so the speed
    // does not change its length.
    if (stepPending_) {
        stepPending_ = false;
        return host::World::kFixedStep;
    }
    if (paused_) return 0;
    return frameSeconds * static_cast<double>(speed());
}

void StatusBar::frame(host::World& w, host::Gui& gui, float fps) {
    // The keys are read before the early returns below, so they work while the bar is hidden.
    auto& in = host::Input::of(w);
    if (in.getKeyDown("Space")) paused_ = !paused_;
    if (in.getKeyDown("Period")) step();

    // Counting sweeps every neuron and synapse: a few times a second is enough, except in
    // the frames after a scene change, when a net is being loaded into it.
    if (w.sceneChanges() != sceneChanges_) {
        sceneChanges_ = w.sceneChanges();
        sceneFrame_ = w.frameCount();
    }
    // Recounts 15 frames after the last count, and on each of the 15 frames that begin with a
    // scene change.
    if (countedFrame_ == 0 || w.frameCount() - countedFrame_ >= 15 || w.frameCount() - sceneFrame_ < 15) {
        counts_ = countNet(w);
        countedFrame_ = w.frameCount();
    }
    // Hundredths of a second, so that one physics step (0.02 s) shows.
    char t[48], n[48], syn[48], act[48], f[32];
    std::snprintf(t, sizeof t, "%.2f s", w.time());
    std::snprintf(n, sizeof n, "neurons %zu", counts_.neurons);
    std::snprintf(syn, sizeof syn, "synapses %zu", counts_.synapses);
    std::snprintf(act, sizeof act, "active %zu", counts_.active);
    std::snprintf(f, sizeof f, "%.0f fps", static_cast<double>(fps));
    const std::string T = t, N = n, S = syn, A = act, F = f;
    const std::vector<std::string> forms{"t " + T + "   " + N + "   " + S + "   " + A + "   " + F,
                                         T + "  " + N + "  " + S + "  " + A + "  " + F,
                                         T + "  " + N + "  " + S + "  " + A,
                                         T + "  " + N + "  " + A,
                                         T};

    float W = gui.screenWidth(), H = gui.screenHeight();
    float left = 210, right = W - 180;
    // Right of the eye's force slider and label where they stand in the bottom band.
    const host::Rect eye = eyeForcePlace(w);
    // With H = 720 the band starts at y = 695; a slider reaching below that moves the bar's left
    // edge to 5 pixels right of it.
    if (eye.width > 0 && eye.y < H && eye.y + eye.height > H - 25) left = std::max(left, eye.x + eye.width + 5);
    float extras = 0;
    for (const Button& b : buttons) extras += b.width + 4;
    float x = left + 3, y = H - 23;
    constexpr float kSpeedsWidth = 6 * 40.0f;
    constexpr float kHistoryWidth = 44 + 44 + 26;  // "Undo", "Redo", "?"
    // Assumes every control at full width: 213 + 60 + 44 + 240 + 6 + 114 = 677. With W = 1280 and
    // 146 pixels of added buttons, 275 pixels remain, enough for 38 characters.
    const float textX = x + 60 + 44 + kSpeedsWidth + 6 + kHistoryWidth;
    text_ = fitting(forms, right - extras - textX - 2);

    // Comes before the two returns, so an open overlay still gets its frame when the bar is not
    // drawn.
    help_.frame(w, gui);
    if (spikePatternShown(w)) return;
    if (right - left < 160) return;
    drawMessage(w, gui, left, right);
    gui.box({left, H - 25, right - left, 25}, "");
    if (gui.button({x, y, 58, 20}, paused_ ? "Resume" : "Pause")) paused_ = !paused_;
    gui.tooltip(paused_ ? "Resume the world clock (Space)" : "Pause the world clock (Space)");
    x += 60;
    if (gui.button({x, y, 40, 20}, "Step")) {
        if (paused_) stepPending_ = true;
        else paused_ = true;
    }
    gui.tooltip("One physics step (Period); pauses first when running");
    x += 44;
    static const std::vector<std::string> names{"0.1x", "0.25x", "0.5x", "1x", "2x", "4x"};
    // Shrinks to leave room for undo, redo and "?"; below 120 pixels the toolbar is left out and
    // speed_ keeps its value.
    float tw = std::min(kSpeedsWidth, right - extras - x - 4 - kHistoryWidth);
    if (tw >= 120) {
        // The names must match kSpeeds in order and count; the clamp matters because speed()
        // indexes that array unchecked.
        speed_ = std::clamp(gui.toolbar({x, y, tw, 20}, speed_, names), 0, static_cast<int>(kSpeeds.size()) - 1);
        gui.tooltip("Speed of the world clock");
        x += tw + 6;
    }
    editor::History& history = w.service<editor::History>();
    if (right - extras - x >= kHistoryWidth) {
        if (gui.button({x, y, 42, 20}, "Undo")) history.undo();
        gui.tooltip(history.canUndo() ? "Undo: " + history.nextUndo() + " (Ctrl+Z)" : "Nothing to undo");
        if (gui.button({x + 44, y, 42, 20}, "Redo")) history.redo();
        gui.tooltip(history.canRedo() ? "Redo: " + history.nextRedo() + " (Ctrl+Shift+Z, Ctrl+Y)" : "Nothing to redo");
        if (gui.button({x + 88, y, 22, 20}, "?")) help_.toggle();
        gui.tooltip("Help: the keys, the pointer and the colours");
        x += kHistoryWidth;
    }
    if (right - extras - x > 20) gui.label({x, y, right - extras - x - 2, 20}, fitting(forms, right - extras - x - 2));
    float bx = right - extras;
    for (const Button& b : buttons) {
        // A button that would start left of x is skipped, but bx still moves on, so the later ones
        // keep their places.
        if (bx >= x) {
            const bool pressed = gui.button({bx, y, b.width, 20}, b.text());
            if (!b.tooltip.empty()) gui.tooltip(b.tooltip);
            // Runs inside the loop over buttons, so the callback must not add or remove any.
            if (pressed && b.pressed) b.pressed();
        }
        bx += b.width + 4;
    }
}

void StatusBar::drawMessage(host::World& w, host::Gui& gui, float left, float right) {
    const auto& latest = w.service<host::StatusMessages>().latest();
    // The age restarts when the bar first sees the number, so a message posted while the bar is
    // hidden still gets its full time.
    if (latest.number != messageNumber_) {
        messageNumber_ = latest.number;
        messageAge_ = 0;
    }
    message_.clear();
    if (latest.number == 0 || messageAge_ >= host::StatusMessages::kShownSeconds) return;
    // One or two lines; a longer message shows its start (the log keeps it whole).
    const float width = right - left;
    // An 890-pixel bar gives 880 / 7, cut to 125 characters. The floor of 10 keeps 2 * perLine - 3
    // from wrapping below zero.
    const std::size_t perLine = static_cast<std::size_t>(std::max((width - 10) / kCharPixels, 10.0f));
    message_ = latest.text;
    if (message_.size() > 2 * perLine) message_ = message_.substr(0, 2 * perLine - 3) + "...";
    const float lines = message_.size() > perLine ? 2 : 1;
    const float h = 16 * lines + 6, H = gui.screenHeight();
    gui.box({left, H - 25 - h, width, h}, "");
    gui.label({left + 2, H - 25 - h, width - 4, h}, message_);
}

}  // namespace app::window
