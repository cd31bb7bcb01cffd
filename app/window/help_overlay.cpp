/*
 * Draws the help window from three fixed tables: keys in the left column, pointer actions and
 * colour samples in the right one. Each table is built on first use and then returned by
 * reference, and the window's height follows from the row counts. The texts are written by hand,
 * so a changed key or colour elsewhere needs its row changed here too.
 */
#include "app/window/help_overlay.h"

#include <algorithm>

#include "host/input/input.h"
#include "sim/neiron_script.h"

namespace app::window {

namespace {

// The id given to gui.window; the file list and the examples menu use 2 and 3.
constexpr int kWindow = 5;
constexpr float kRow = 17, kWidth = 760;

// Takes 0 to 255 per channel and adds full opacity, so a sample can be written with byte values.
host::Color c8(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return host::Color32{r, g, b, 255}.toColor(); }

}  // namespace

const std::vector<HelpOverlay::Row>& HelpOverlay::keys() {
    static const std::vector<Row> rows = {
        {"A to Z", "Held: its letter stimulates its neuron"},
        {"Ctrl/Alt+key", "A shortcut: letters stimulate nothing"},
        {"F1", "Runs the eye once"},
        {"F2", "Eye repeat mode on / off"},
        {"F3", "Eye edit mode on / off (bind cells)"},
        {"F4", "Shows or hides the target cursor"},
        {"Right / Left", "Target cursor wider / narrower"},
        {"Up / Down", "Target cursor higher / lower"},
        {"Return", "Makes a layer at the target cursor"},
        {"Space", "Pauses or resumes the clock"},
        {"Period", "One physics step while paused"},
        {"Ctrl+Z", "Undo"},
        {"Ctrl+Shift+Z", "Redo"},
        {"Ctrl+Y", "Redo"},
        {"Ctrl+S", "Save"},
        {"Ctrl+O", "Lists the net files to open"},
        {"Delete", "Deletes the selected neuron"},
        {"Escape", "Ends the current mode or selection"},
    };
    return rows;
}

// An empty first column continues the text of the row above.
const std::vector<HelpOverlay::Row>& HelpOverlay::pointer() {
    static const std::vector<Row> rows = {
        {"Left click", "Selects a neuron, a letter, an eye cell"},
        {"", "or a marker; then a neuron binds it"},
        {"Left drag", "Arrows move a gizmo, handles size it"},
        {"Right drag", "Orbits the camera"},
        {"Middle drag", "Pans the camera"},
        {"Wheel", "Zooms"},
        {"Eye cell", "A click sets force 0 or 1 (no edit)"},
        {"Hover", "A control says what it does"},
    };
    return rows;
}

// The neuron colours come from sim::colors and so follow the simulation's constants; the others
// are literals that have to be kept in step by hand.
const std::vector<HelpOverlay::Sample>& HelpOverlay::colours() {
    using namespace sim::colors;
    static const std::vector<Sample> rows = {
        {Summator.toColor(), "Summator at rest (S)"},
        {Module.toColor(), "Module at rest (M)"},
        {Associative.toColor(), "Associative at rest (A)"},
        {White.toColor(), "White neuron at rest (I)"},
        {Red.toColor(), "Firing (positive charge)"},
        {Blue.toColor(), "Refractory (negative charge)"},
        {c8(221, 221, 221), "Synapse at rest"},
        {c8(221, 221, 40), "Synapse carrying a transfer"},
        {c8(255, 255, 0), "Selected neuron's synapse, type A"},
        {c8(0, 255, 255), "... type B (threshold)"},
        {c8(255, 0, 255), "... type C (fires the target)"},
        {c8(255, 255, 0), "Marker: its neuron is active"},
        {c8(240, 240, 89), "Letter held, eye key on"},
        {host::Color{1, 0.5f, 0, 1}, "Box around the selected neuron"},
        {host::Color{0.8f, 0.8f, 0.8f, 1}, "Target cursor (wire box)"},
        {c8(255, 0, 0), "Move arrow along x"},
        {c8(0, 255, 0), "Move arrow along y"},
        {c8(0, 0, 255), "Move arrow along z"},
        {c8(200, 200, 0), "Area gizmo size handle"},
    };
    return rows;
}

void HelpOverlay::frame(host::World& w, host::Gui& gui) {
    if (!shown_) return;
    // Returns at once, so the window is already gone in the frame of the key press.
    if (host::Input::of(w).getKeyDown("Escape")) {
        shown_ = false;
        return;
    }
    const float W = gui.screenWidth(), H = gui.screenHeight();
    // The right column stacks two tables: 8 pointer rows and 19 colours give 27 * 17 + 48 = 507,
    // the 48 leaving room for the second heading and its gaps.
    const float right = static_cast<float>(pointer().size() + colours().size()) * kRow + 2 * 24;
    // The taller column decides: 507 against 18 * 17 = 306 for the keys, so 547 with the 40 for
    // the top. A screen 600 high limits that to 530.
    const float h = std::min(std::max(static_cast<float>(keys().size()) * kRow, right) + 40, H - 70);
    // Centred, but never left of the screen's edge: a width of 1000 gives x = 120, and 700 gives
    // 0.
    gui.window(kWindow, {std::max((W - kWidth) / 2, 0.0f), 30, kWidth, h}, [&](int) {
        gui.label({8, 4, 300, 20}, "Help: keys, pointer, colours");
        if (gui.button({kWidth - 28, 4, 24, 20}, "x")) shown_ = false;
        gui.tooltip("Close the help (Escape, or \"?\" again)");
        // Returns the y just below its last row, so that what follows moves down by itself when a
        // row is added.
        auto table = [&](float x, float y, const std::vector<Row>& rows) {
            for (const Row& r : rows) {
                gui.label({x, y, 100, kRow}, r.what);
                gui.label({x + 100, y, 270, kRow}, r.does);
                y += kRow;
            }
            return y;
        };
        gui.label({8, 26, 200, 20}, "Keys");
        table(8, 44, keys());
        // Gives 386, just past the left table, whose texts end at 8 + 100 + 270 = 378; the right
        // one ends at 756, inside the 760.
        const float x = kWidth / 2 + 6;
        gui.label({x, 26, 200, 20}, "Pointer");
        // With 8 rows the table ends at 44 + 136 = 180, which puts the next heading at 186.
        float y = table(x, 44, pointer()) + 6;
        gui.label({x, y, 200, 20}, "Colours");
        y += 18;
        for (const Sample& s : colours()) {
            // Two units are left free above and below, so neighbouring samples do not run
            // together.
            gui.swatch({x, y + 2, 24, kRow - 4}, s.color);
            gui.label({x + 30, y, 340, kRow}, s.means);
            y += kRow;
        }
    }, "");
}

}  // namespace app::window
