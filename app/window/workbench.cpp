/*
 * Turns command-line options into a running workbench window and an exit code. addWindowOptions()
 * binds the options to a WorkbenchOptions; runWorkbench() then prepares the data folder, log and
 * settings, builds the bar, navigator and activity window, and gives the window loop its hooks.
 * The hooks and the setup callback share these objects by reference, so they must live until the
 * loop returns. At exit unsaved work is kept first, then the optional summary is written.
 */
#include "app/window/workbench.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <sstream>

#include "app/activity/activity_window.h"
#include "app/commands/summary.h"
#include "app/scenes/scene_ids.h"
#include "app/scenes/start_scene.h"
#include "app/scenes/workspace_scene.h"
#include "app/window/camera_navigator.h"
#include "app/window/status_bar.h"
#include "host/core/worker_pool.h"
#include "host/core/world.h"
#include "host/platform/data_folder.h"
#include "host/platform/log.h"
#include "host/platform/atomic_file.h"
#include "host/platform/settings.h"
#include "app/start/start_scene_script.h"

namespace app::window {

namespace {

// "WxH" with both at least 64 and at most 16384.
std::string checkSize(const std::string& s) {
    auto x = s.find('x');
    if (x == std::string::npos) return "the size is WIDTHxHEIGHT, as 1280x720";
    try {
        std::size_t a = 0, b = 0;
        int w = std::stoi(s.substr(0, x), &a), h = std::stoi(s.substr(x + 1), &b);
        // stoi stops at the first character that is not a digit, so the counts must cover both
        // halves: "1280x720" gives a = 4 and b = 8 - 4 - 1 = 3, while "1280x720p" gives b = 3
        // where 4 is needed.
        if (a != x || b != s.size() - x - 1) return "the size is WIDTHxHEIGHT, as 1280x720";
        if (w < 64 || h < 64 || w > 16384 || h > 16384) return "width and height lie between 64 and 16384";
    } catch (const std::exception&) {
        // stoi throws when a half does not start with a number or the number is too large for an
        // int.
        return "the size is WIDTHxHEIGHT, as 1280x720";
    }
    return "";
}

}  // namespace

void addWindowOptions(CLI::App& cmd, WorkbenchOptions& o, bool forWorkbench) {
    cmd.add_option("--data-dir", o.dataDir,
                   "data folder (default: " + std::string(host::kDataFolderRule) + ")")
        ->type_name("DIR");
    cmd.add_option_function<std::string>(
           "--size",
           [&o](const std::string& s) {
               // checkSize() has accepted the text before this runs, so the parse needs no checks
               // of its own.
               auto x = s.find('x');
               o.width = std::stoi(s.substr(0, x));
               o.height = std::stoi(s.substr(x + 1));
           },
           "window size in pixels (default " + std::to_string(o.width) + "x" + std::to_string(o.height) +
               "; never smaller than " + std::to_string(o.minWidth) + "x" + std::to_string(o.minHeight) + ")")
        ->type_name("WxH")
        ->check(CLI::Validator(checkSize, ""));
    cmd.add_option("--frames", o.frames, "run N frames, then exit")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber.description(""));
    // The lower bound shuts out 0, the default that stands for the wall clock.
    cmd.add_option("--frame-dt", o.frameDt,
                   "each frame advances the world by S seconds (at most 0.3333) instead of the wall clock, so a "
                   "replay is repeatable")
        ->type_name("S")
        ->check(CLI::Range(1e-6, host::World::kMaxCatchUp).description(""));
    cmd.add_option("--seed", o.seed, "seed of the world's random source (default 1)")->type_name("N");
    cmd.add_option("--screenshot", o.screenshot, "write the last frame as PNG")->type_name("FILE.png");
    // A subcommand has a parent, and its help points to the program's main help; without a parent
    // the text points to a section of the same help.
    cmd.add_option("--input", o.input,
                   cmd.get_parent() ? "replay input from FILE (lines FRAME EVENT ARGS; neurogarden --help tells them)"
                                    : "replay input from FILE (see Input replay below)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""));
    if (!forWorkbench) return;
    cmd.add_option("--screenshot-scene", o.sceneScreenshot,
                   "write the last frame's 3D scene alone (without the panels and the 3D texts) as PNG")
        ->type_name("FILE.png");
    cmd.add_option("--dump-state", o.dumpState, "at exit, write the net's JSON summary (as run prints it)")
        ->type_name("FILE.json");
}

void startPlatform(const std::string& dataDir) {
    // The order matters: the folder must be chosen before it is made, and must exist before the
    // log opens in it. The sweep for leftovers comes before the log and settings are set up.
    host::setDataFolder(dataDir);
    host::ensureDataFolder();
    // What a save or settings write killed midway left behind.
    for (const std::string& folder : {host::dataFolder(), host::dataFolder() + "/Data"}) host::removeStaleTemporaries(folder);
    host::log::setFile(host::dataFolder() + "/neurogarden.log");
    host::setSettings(std::make_unique<host::Settings>(host::settingsPath()));
}

// dataDir, dumpState and threads are not carried over; runWorkbench() uses them itself.
host::gl::WindowOptions windowOptions(const WorkbenchOptions& o, const std::string& title) {
    host::gl::WindowOptions w;
    w.title = title;
    w.width = o.width;
    w.height = o.height;
    w.frames = o.frames;
    w.frameDt = o.frameDt;
    w.seed = o.seed;
    w.screenshotPath = o.screenshot;
    w.sceneScreenshotPath = o.sceneScreenshot;
    w.inputPath = o.input;
    w.minWidth = o.minWidth;
    w.minHeight = o.minHeight;
    return w;
}

void addActivityButtons(StatusBar& bar, const std::unique_ptr<ActivityWindow>& activity) {
    // The lambdas hold a reference to the unique_ptr, which may still be null here, so that
    // pointer must outlive the bar's use of them.
    bar.buttons.push_back({[] { return std::string("Activity"); }, 62, [&activity] { activity->toggleShown(); },
                           "Show or hide the activity window: raster, traces, areas, totals (F5)"});
    // The caption is asked for whenever the button is drawn, so the activity window must exist by
    // then, not just by the first press.
    bar.buttons.push_back({[&activity] { return activity->recordText(); }, 76,
                           [&activity] { activity->toggleRecording(); },
                           "Start or stop recording firings, traces and areas to Data/recordings (F6)"});
}

int runWorkbench(const WorkbenchOptions& o) {
    startPlatform(o.dataDir);
    StatusBar bar;
    CameraNavigator navigator;
    std::unique_ptr<ActivityWindow> activity;
    addActivityButtons(bar, activity);
    int status = 0;

    host::gl::FrameHooks hooks;
    hooks.worldSeconds = [&](host::World&, double s) { return bar.worldSeconds(s); };
    hooks.afterAdvance = [&](host::World& w, host::Gui& gui) {
        navigator.frame(w);
        bar.frame(w, gui, host::gl::framesPerSecond());
        activity->frame(gui);
    };
    hooks.atExit = [&](host::World& w) {
        // A net with changes not saved is never lost by quitting.
        if (auto* start = w.findComponent<StartSceneScript>())
            if (std::string copy = start->keepUnsaved(); !copy.empty())
                host::log::line("the net had changes not saved: kept as Data/" + copy);
        // Must come before activity.reset() below, because the summary reads the firings from the
        // activity window's own log.
        if (!o.dumpState.empty()) {
            SummaryOptions so;
            so.firings = &activity->log();
            so.seed = o.seed;
            std::ostringstream summary;
            writeSummary(summary, w, so);
            // A failed write does not stop the shutdown: it is logged, and the exit code becomes 1
            // unless the window loop returned a nonzero code, which takes precedence.
            std::string err = host::writeFileAtomically(o.dumpState, summary.str());
            if (!err.empty()) {
                host::log::error("cannot write the state to " + o.dumpState + ": " + err);
                status = 1;
            }
        }
        activity.reset();  // it watches the world, which ends after this
    };
    host::gl::WindowOptions wo = windowOptions(o, "neurogarden");
    int run = host::gl::runWindow(
        wo,
        [&](host::World& w) {
            w.service<host::WorkerPool>().setThreads(o.threads);
            // Made before the first scene is loaded; likewise both scenes are registered before
            // loadScene() names one of them.
            activity = std::make_unique<ActivityWindow>(w, o.seed);
            registerStartScene(w);
            registerWorkspaceScene(w);
            w.loadScene(kStartScene);
        },
        hooks);
    return run != 0 ? run : status;
}

}  // namespace app::window
