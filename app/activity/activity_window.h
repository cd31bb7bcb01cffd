#pragma once
// The "Activity" window over the workbench's scene, and recordings: the raster of firing
// starts, traces of the selected neuron and up to four pinned ones, each area's active count
// and novelty, and the firings per second of the whole net, over a time window of 2, 10, 30
// or 60 s of the world clock. F5 shows and hides it, F6 starts and stops a recording (keys
// typed into a text field reach neither); "Save plot" writes its plots as a PNG. Whether it
// shows, where, how large and its time window are kept in the stored settings.
//
// Sections: frame (keys, recording, watched neurons) · drawing · plots · stored settings.
#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/activity/activity_views.h"
#include "app/activity/recording.h"
#include "host/gui/gui.h"

namespace app {

class ActivityWindow {
public:
    static constexpr std::array<double, 4> kWindows{2, 10, 30, 60};
    static constexpr int kNormalWindow = 1;
    static constexpr std::size_t kMaxPins = 4;
    static constexpr float kMinWidth = 380, kMinHeight = 320;
    static constexpr int kWindowId = 23001;

    // Observes w's net from now on; reads its place and state from the stored settings. The
    // seed goes into recordings.
    ActivityWindow(host::World& w, std::uint64_t seed);
    ~ActivityWindow();
    ActivityWindow(const ActivityWindow&) = delete;
    ActivityWindow& operator=(const ActivityWindow&) = delete;

    // After the world's frame: keys, the recording's rows, the watched neurons, then the
    // window when it shows.
    void frame(host::Gui& gui);

    bool shown() const { return shown_; }
    void toggleShown();
    bool recording() const { return rec_ != nullptr; }
    void toggleRecording();
    // "Rec", or the recorded time while a recording runs.
    std::string recordText() const;
    // The folder of the recording that runs, or of the last one.
    const std::string& recordingFolder() const { return lastFolder_; }

    double seconds() const { return kWindows[static_cast<std::size_t>(window_)]; }
    host::Rect rect() const { return rect_; }
    // The neurons whose traces stay (pinned), and the one followed from the selection.
    const std::vector<host::ObjectId>& pins() const { return pins_; }
    sim::ActivityLog& log() { return log_; }

private:
    struct Area {
        host::Rect r;  // within the window
        int kind;      // 0 raster, 1 trace, 2 active, 3 novelty, 4 totals
        std::size_t trace = 0;
    };
    void startRecording();
    void stopRecording(const std::string& why);
    void followSelection();
    void draw(host::Gui& gui);
    void contents(host::Gui& gui);
    void layout();
    void drawLines(host::Gui& gui, const Area& a, const LinePlot& p, const std::string& caption);
    std::string hoverText(const Area& a, double t, float x, float y) const;
    void savePlot();
    void loadSettings();
    // At once with `now`, else once the window has stayed in place for a while.
    void storeSettings(bool now = false);

    host::World& w_;
    std::uint64_t seed_;
    sim::ActivityLog log_;
    std::unique_ptr<Recording> rec_;
    std::uint64_t recScenes_ = 0;
    std::string lastFolder_;

    bool shown_ = false;
    int window_ = kNormalWindow;
    host::Rect rect_;
    bool placed_ = false;  // rect_ came from the settings or the user
    host::Rect stored_, steadyRect_;
    int steadyFrames_ = 0;
    int storedShown_ = -1, storedWindow_ = -1;

    host::ObjectId selected_;
    std::vector<host::ObjectId> pins_;
    std::vector<host::ObjectId> watched_;

    RasterRows rows_;
    RasterView raster_;
    std::vector<LinePlot> traces_;
    LinePlot active_, novelty_, totals_;
    std::vector<Area> areas_;
    TimeSpan span_;
    std::string hover_;
    float hoverX_ = -1;
};

}  // namespace app
