#pragma once
// The window: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui, and the frame
// loop that feeds SDL input to the world, advances it, draws its cameras and its GUI.
//
// A window command is one call:
//
//     host::gl::WindowOptions opt;            // size, frames, screenshot, input replay...
//     return host::gl::runWindow(opt, [](host::World& w) {
//         w.registerScene(0, buildMyScene);
//         w.loadScene(0);
//     });
//
// runWindow makes the world (seeded with `seed`), gives it the ImGui host::Gui, calls `setup`
// once, then runs frames until the window is closed or `frames` have run. Each frame:
// replayed input for this frame is pushed as SDL events, SDL events are polled into ImGui
// and into host::Input::of(world), host::screen() is set to the drawable size (pointer and
// GUI pixels are drawable pixels too), the world advances (its GUI pass draws through
// ImGui), `afterAdvance` runs, the cameras draw, then ImGui, then the swap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/core/world.h"
#include "host/gl/renderer.h"
#include "host/gl/work_counter.h"

namespace host {
class Gui;
}

namespace host::gl {

struct WindowOptions {
    std::string title = "neurogarden";
    int width = 1280, height = 720;  // initial window size
    int minWidth = 0, minHeight = 0; // the window is never smaller (0: no limit)
    bool vsync = true;
    bool hidden = false;              // no window on screen (benchmarks); drawing still happens
    std::int64_t frames = -1;         // stop after this many frames; -1: until the window closes
    double frameDt = 0;               // > 0: each frame advances the world by this many seconds
    std::uint64_t seed = 1;           // the world's random seed
    std::string screenshotPath;       // when set: the last frame is written here as PNG
    // When set: the last frame's 3D scene alone (drawn by the cameras, before the GUI and the
    // 3D texts) is written here as PNG.
    std::string sceneScreenshotPath;
    // When set: input replayed from this file, one event a line "FRAME EVENT ARGS":
    //   mouse-move X Y (window pixels from the top-left) · mouse-down B · mouse-up B
    //   (B: left|middle|right) · wheel DY · key-down NAME · key-up NAME · text STRING
    // Lines that are empty or start with '#' are skipped. Events of frame N are pushed as SDL
    // events at the start of frame N (frames count from 0), so they take the same path as a
    // person's input; the real pointer is ignored meanwhile. A press and its release in one
    // frame reach ImGui over two frames; keys need their own frames for ImGui (text fields).
    std::string inputPath;
    // Text is drawn with the TrueType face fontconfig finds for this family (ImGui's built-in
    // font when it finds none), the GUI's at `fontSize` pixels.
    std::string fontFamily = "DejaVu Sans";
    float fontSize = 13;
};

// Optional per-frame hooks of the loop.
struct FrameHooks {
    // Seconds to advance the world by this frame, given the frame's wall-clock seconds (or
    // frameDt). Default: as given. Return 0 to hold the world (a frame still runs).
    std::function<double(World&, double frameSeconds)> worldSeconds;
    // Before the world's frame.
    std::function<void(World&)> beforeAdvance;
    // After the world's frame (its GUI pass included), before drawing. host::Gui controls
    // through `gui` (and direct ImGui calls) belong to this frame's GUI.
    std::function<void(World&, Gui& gui)> afterAdvance;
    // After the cameras drew: what they drew.
    std::function<void(World&, const Renderer::Stats&)> afterDraw;
    // Once, after the last frame, while the world still exists.
    std::function<void(World&)> atExit;
};

// Runs the window; returns 0, or 1 when the window, the input file or the screenshot failed
// (each failure is logged).
int runWindow(const WindowOptions& options, const std::function<void(World&)>& setup,
              const FrameHooks& hooks = {});

class WindowLoop;

// The loop's parts, for programs that drive the frames themselves (benchmarks, tools).
class Window {
public:
    explicit Window(const WindowOptions& options, const FrameHooks& hooks = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Opens the window and makes the world; false (logged) when it cannot.
    bool open();
    // The world, after open().
    World& world();
    // One frame of the loop, advancing the world by `seconds` (below 0: by the wall clock,
    // or frameDt, through the hooks). False once the window is to close, or before open().
    bool frame(double seconds);
    // Waits until the GL has drawn everything asked of it.
    void finish();
    // What the last frame drew.
    const Renderer::Stats& drawStats() const;
    // Counts the GL's work in each frame's 3D pass from now on (or no longer).
    void countWork(bool on);
    // The last counted frame's.
    WorkCounter::Counts workCounts() const;

private:
    std::unique_ptr<WindowLoop> loop_;
    bool opened_ = false;
};

// Frames per second measured over the last half second of the running window (0 before).
float framesPerSecond();

}  // namespace host::gl
