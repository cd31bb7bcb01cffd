#include "app/window/status_bar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/manager_area.h"
#include "host/input/input.h"

namespace app::window {

bool spikePatternShown(host::World& w) {
    auto* m = w.findComponent<editor::ManagerArea>();
    return m && m->SpikePatternShown;
}

double StatusBar::worldSeconds(double frameSeconds) {
    if (stepPending_) {
        stepPending_ = false;
        return host::World::kFixedStep;
    }
    if (paused_) return 0;
    return frameSeconds * static_cast<double>(speed());
}

void StatusBar::frame(host::World& w, host::Gui& gui, float fps) {
    auto& in = host::Input::of(w);
    if (in.getKeyDown("Space")) paused_ = !paused_;
    if (in.getKeyDown("Period")) step();

    // Counting sweeps every neuron and synapse: a few times a second is enough.
    if (countedFrame_ == 0 || w.frameCount() - countedFrame_ >= 15) {
        counts_ = countNet(w);
        countedFrame_ = w.frameCount();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "t %.1f s   neurons %zu   synapses %zu   active %zu   %.0f fps", w.time(),
                  counts_.neurons, counts_.synapses, counts_.active, static_cast<double>(fps));
    text_ = buf;

    if (spikePatternShown(w)) return;
    float W = gui.screenWidth(), H = gui.screenHeight();
    float left = 210, right = W - 180;
    if (right - left < 160) return;
    gui.box({left, H - 25, right - left, 25}, "");
    float x = left + 3, y = H - 23;
    if (gui.button({x, y, 58, 20}, paused_ ? "Resume" : "Pause")) paused_ = !paused_;
    x += 60;
    if (gui.button({x, y, 40, 20}, "Step")) {
        if (paused_) stepPending_ = true;
        else paused_ = true;
    }
    x += 44;
    static const std::vector<std::string> names{"0.1x", "0.25x", "0.5x", "1x", "2x", "4x"};
    float tw = std::min(6 * 44.0f, right - x - 4);
    if (tw >= 120) {
        speed_ = std::clamp(gui.toolbar({x, y, tw, 20}, speed_, names), 0, static_cast<int>(kSpeeds.size()) - 1);
        x += tw + 6;
    }
    if (right - x > 20) gui.label({x, y, right - x - 2, 20}, text_);
}

}  // namespace app::window
