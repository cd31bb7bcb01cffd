#pragma once
// The workbench window (`neurogarden` without a subcommand) and the window options every
// window command shares.
#include <cstdint>
#include <memory>
#include <string>

#include "app/window/status_bar.h"
#include "host/gl/window.h"

namespace CLI {
class App;
}

namespace app {
class ActivityWindow;
}

namespace app::window {

struct WorkbenchOptions {
    std::string dataDir;             // --data-dir: the data folder (else from the environment)
    int width = 1280, height = 720;  // --size WxH
    int minWidth = 0, minHeight = 0; // the window is never smaller (set by the command)
    std::int64_t frames = -1;        // --frames N: run N frames, then exit
    double frameDt = 0;              // --frame-dt S: each frame advances the world by S seconds
    std::uint64_t seed = 1;          // --seed N
    std::string screenshot;          // --screenshot FILE: the last frame as PNG
    std::string sceneScreenshot;     // --screenshot-scene FILE: its 3D scene alone as PNG
    std::string input;               // --input FILE: replayed input (host/gl/window.h)
    std::string dumpState;           // --dump-state FILE: the net's JSON summary at exit
    unsigned threads = 1;            // --threads N: the physics step's threads
};

// The workbench's smallest window: its controls stand at fixed places from both edges, and
// the file bar (452 pixels from the right) meets the script buttons (661 from the left) in a
// narrower one.
inline constexpr int kWorkbenchMinWidth = 1120, kWorkbenchMinHeight = 600;

// Adds --data-dir, --size, --frames, --frame-dt, --seed, --screenshot and --input to `cmd`,
// and the workbench's --screenshot-scene and --dump-state when `forWorkbench`; --size's help
// names the minimum size already in `o`.
void addWindowOptions(CLI::App& cmd, WorkbenchOptions& o, bool forWorkbench = true);

// What every window command does first: chooses the data folder (creating it and its "Data"
// subfolder), writes the log to neurogarden.log there, and opens the settings store beside it.
void startPlatform(const std::string& dataDir);

// The loop's options for these (`title` on the window).
host::gl::WindowOptions windowOptions(const WorkbenchOptions& o, const std::string& title);

// The status bar's buttons of the Activity window: "Activity" shows and hides it, the next
// starts and stops a recording. `activity` may be made after them, before the first press.
void addActivityButtons(StatusBar& bar, const std::unique_ptr<ActivityWindow>& activity);

// Registers the start scene (0) and the workspace scene (1), loads the start scene, and runs
// the window with camera navigation and the status bar. Returns the process's exit code.
int runWorkbench(const WorkbenchOptions& o);

}  // namespace app::window
