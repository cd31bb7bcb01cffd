#pragma once
// The help overlay that the status bar's "?" opens: the keys, the pointer, and a legend of the
// colours the workspace shows. A window over the workspace until "?" again, its "x" or Escape.
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/gui/gui.h"

namespace app::window {

class HelpOverlay {
public:
    struct Row {
        std::string what, does;
    };
    struct Sample {
        host::Color color;
        std::string means;
    };
    // The three tables, in the order shown.
    static const std::vector<Row>& keys();
    static const std::vector<Row>& pointer();
    static const std::vector<Sample>& colours();

    bool shown() const { return shown_; }
    void toggle() { shown_ = !shown_; }
    void close() { shown_ = false; }
    // Escape closes it; then the window, while shown.
    void frame(host::World& w, host::Gui& gui);

private:
    bool shown_ = false;
};

}  // namespace app::window
