// Sections: platform (SDL window, GL context, ImGui) · input (SDL events into ImGui and the
// world, replayed events) · the frame · screenshots · runWindow.
#include "host/gl/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "host/gl/fonts.h"
#include "host/gl/gl_api.h"
#include "host/gl/imgui_gui.h"
#include "host/gl/input_replay.h"
#include "host/gl/keys.h"
#include "host/gl/renderer.h"
#include "host/input/input.h"
#include "host/platform/log.h"
#include "host/render/render.h"
#include "host/render/screen_capture.h"

namespace host::gl {

namespace {

// Written by step() and read by framesPerSecond(); being atomic, it can be read from another
// thread without a data race.
std::atomic<float> gFps{0};

// Pointer events pushed by the replay carry this mouse id; while a replay runs, pointer
// events of the real mouse are dropped so a test sees only its own pointer.
constexpr Uint32 kReplayMouse = 0x4E47;

// Gives -1 for other buttons, which handle() drops before the index reaches Pointer's
// three-element arrays.
int buttonIndex(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return mouse::Left;
        case SDL_BUTTON_RIGHT: return mouse::Right;
        case SDL_BUTTON_MIDDLE: return mouse::Middle;
        default: return -1;
    }
}

// The inverse of buttonIndex for replayed buttons; an index that is neither right nor middle
// becomes the left button.
Uint8 sdlButton(int index) {
    switch (index) {
        case mouse::Right: return SDL_BUTTON_RIGHT;
        case mouse::Middle: return SDL_BUTTON_MIDDLE;
        default: return SDL_BUTTON_LEFT;
    }
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// The drawn pixels of r (from the top-left, clipped to the drawable of drawW x drawH) as a
// PNG file: "" or what failed.
std::string writePixels(const std::string& path, Rect r, int drawW, int drawH) {
    // The edges are rounded, not the width, so neighbouring rectangles share an edge: x 10.4 with
    // width 5.3 runs from 10 to 16, six pixels. Clamping leaves a rectangle that lies wholly
    // outside with no width or height, which is refused below.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, drawW);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, drawH);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, drawW);
    const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, drawH);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return "nothing of it is on the screen";
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Rows are packed without padding. With GL's default alignment of 4, a row of 5 pixels (15
    // bytes) would take 16 and the read would run past the end of px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer's contents are undefined after a swap, so callers read it between drawing
    // and SDL_GL_SwapWindow.
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom, so the rectangle's lower edge is the first row read: y1 =
    // 100 in a drawable 720 high starts at row 620.
    glReadPixels(x0, drawH - y1, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    std::vector<unsigned char> flipped(px.size());
    std::size_t row = static_cast<std::size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &px[static_cast<std::size_t>(h - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row))) return "cannot write " + path;
    return "";
}

bool writeScreenshot(const std::string& path, int w, int h) {
    if (!writePixels(path, {0, 0, static_cast<float>(w), static_cast<float>(h)}, w, h).empty()) {
        log::error("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace

// Owns the window, its GL context, ImGui and the world. run() calls start(), the setup and then
// step() until the end; Window calls start() and step() directly. In a step, input goes from the
// replay through SDL's queue to handle(), and frame() then advances and draws.
class WindowLoop {
public:
    WindowLoop(const WindowOptions& o, const FrameHooks& h) : opt_(o), hooks_(h) {}
    // The world holds a pointer to gui_, and gui_ is declared after world_, so the default order
    // would destroy it first. Resetting the world here keeps gui_, ImGui and the GL context alive
    // until the world is gone.
    ~WindowLoop() {
        world_.reset();
        shutdown();
    }

    int run(const std::function<void(World&)>& setup);
    // The window, its context, ImGui, the world and the replay; false (logged) on failure.
    bool start();
    // One frame; `seconds` below 0: from the wall clock (or frameDt) through the hooks;
    // `last`: it takes the pictures the options ask for. False once the window is to close.
    bool step(double seconds, bool last);
    World& world() { return *world_; }
    const Renderer& renderer() const { return *renderer_; }
    // The counter is made the first time counting is turned on, so frame() can use it whenever
    // counting_ is set. Turning counting off keeps both the counter and the last counts.
    void countWork(bool on) {
        if (on && !counter_) counter_ = std::make_unique<WorkCounter>();
        counting_ = on;
    }
    WorkCounter::Counts workCounts() const { return counts_; }
    int status() const { return status_; }

private:
    bool open();
    void shutdown();
    void pushReplay(const ReplayEvent& e);
    bool pollEvents();  // false once the window is to close
    void handle(const SDL_Event& e);
    void updateSizes();
    // `last`: the frame whose pictures the options ask for.
    void frame(bool advance, double seconds, bool last);

    // Mouse state that handle() writes and frame() hands to ImGui. The two per-frame arrays
    // stretch a click that starts and ends within one frame over two ImGui frames.
    struct Pointer {
        float x = 0, y = 0;  // drawable pixels from the top-left
        bool inside = true;
        bool down[3]{};
        bool releaseNextFrame[3]{};
        bool pressedThisFrame[3]{};
    };

    WindowOptions opt_;
    FrameHooks hooks_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Each flag records a step of open() that succeeded, so shutdown() undoes just those after a
    // failure halfway.
    bool sdlUp_ = false, imguiUp_ = false, sdlBackendUp_ = false, glBackendUp_ = false;
    std::unique_ptr<TextFonts> fonts_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WorkCounter> counter_;
    bool counting_ = false;
    WorkCounter::Counts counts_;
    std::unique_ptr<World> world_;
    ImGuiGui gui_;
    Pointer pointer_;
    // Stays set for the whole run once an input file is loaded, also after its last event, so the
    // real mouse remains ignored.
    bool replaying_ = false;
    // Last replayed position in window pixels: button events take their place from it, and motion
    // events their relative distance.
    int replayX_ = 0, replayY_ = 0;
    Uint32 replayButtons_ = 0;
    // Window and drawable sizes differ on high-DPI displays. They are kept at 1 or more because
    // handle() divides by the window size.
    int drawW_ = 1, drawH_ = 1, winW_ = 1, winH_ = 1;
    int fpsFrames_ = 0;
    Uint64 fpsStart_ = 0, prev_ = 0;
    ReplayScript script_;
    std::unique_ptr<ReplayCursor> replay_;
    // Number of the step about to run, counted from 0; it selects the replay events to push.
    std::int64_t frameNo_ = 0;
    // The exit code run() returns: 0 until a screenshot fails, then 1 for good.
    int status_ = 0;
};

// ---- platform

bool WindowLoop::open() {
    // SDL wants this before SDL_Init in a program that does not enter through SDL's own main.
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt_.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The floor of 64 pixels holds even when the options give 0, and it raises the initial size
    // too: width 50 with minWidth 0 opens at 64. SDL accepts only positive minimum sizes.
    const int minW = std::max(opt_.minWidth, 64), minH = std::max(opt_.minHeight, 64);
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(opt_.width, minW), std::max(opt_.height, minH), flags);
    if (!window_) {
        log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, minW, minH);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log::error(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(opt_.vsync ? 1 : 0);
    SDL_StartTextInput();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiUp_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui writes no settings or log file to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    applyStyle();
    std::string fontFile = findFontFile(opt_.fontFamily);
    if (fontFile.empty())
        log::error("fontconfig finds no TrueType font for \"" + opt_.fontFamily +
                   "\"; text is drawn with ImGui's built-in font");
    fonts_ = std::make_unique<TextFonts>(fontFile, opt_.fontSize);
    sdlBackendUp_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    glBackendUp_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    // Both backends are tried before the test, so each flag tells shutdown() whether its own
    // backend needs closing.
    if (!sdlBackendUp_ || !glBackendUp_) {
        log::error("cannot start the ImGui backends");
        return false;
    }
    renderer_ = std::make_unique<Renderer>();
    return true;
}

// Takes down what open() built, with GL objects and ImGui's backends going before the context they
// live in. It copes with an open() that stopped at any step, and a second call finds nothing left
// to do.
void WindowLoop::shutdown() {
    counter_.reset();
    renderer_.reset();
    if (glBackendUp_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackendUp_) ImGui_ImplSDL2_Shutdown();
    fonts_.reset();
    if (imguiUp_) ImGui::DestroyContext();
    glBackendUp_ = sdlBackendUp_ = imguiUp_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

// Runs once in start(), so the setup already sees the screen size, and again at the start of each
// frame to follow resizes.
void WindowLoop::updateSizes() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    winW_ = std::max(winW_, 1), winH_ = std::max(winH_, 1);
    drawW_ = std::max(drawW_, 1), drawH_ = std::max(drawH_, 1);
    host::screen().width = drawW_;
    host::screen().height = drawH_;
    gui_.setScreen(static_cast<float>(drawW_), static_cast<float>(drawH_));
}

// ---- input

void WindowLoop::pushReplay(const ReplayEvent& r) {
    // The event goes into SDL's queue, and pollEvents() picks it up later in the same step, just
    // like real input.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    Uint32 id = SDL_GetWindowID(window_);
    switch (r.kind) {
        case ReplayEvent::MouseMove: {
            int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.which = kReplayMouse;
            e.motion.state = replayButtons_;
            e.motion.x = x;
            e.motion.y = y;
            // Relative to the last replayed position, which starts at 0,0: moving from 100,50 to
            // 130,40 gives 30,-10.
            e.motion.xrel = x - replayX_;
            e.motion.yrel = y - replayY_;
            replayX_ = x;
            replayY_ = y;
            break;
        }
        case ReplayEvent::MouseDown:
        case ReplayEvent::MouseUp: {
            bool down = r.kind == ReplayEvent::MouseDown;
            Uint8 b = sdlButton(r.button);
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = id;
            e.button.which = kReplayMouse;
            e.button.button = b;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = replayX_;
            e.button.y = replayY_;
            // The mask of held buttons is carried in later motion events, as SDL does for a real
            // mouse.
            if (down) replayButtons_ |= SDL_BUTTON(b);
            else replayButtons_ &= ~SDL_BUTTON(b);
            break;
        }
        case ReplayEvent::Wheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = id;
            e.wheel.which = kReplayMouse;
            // The whole-step field loses fractions (0.4 becomes 0), but handle() prefers preciseY
            // when that is not zero.
            e.wheel.y = static_cast<Sint32>(std::lround(r.y));
            e.wheel.preciseY = r.y;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        case ReplayEvent::KeyDown:
        case ReplayEvent::KeyUp: {
            bool down = r.kind == ReplayEvent::KeyDown;
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = id;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            keyFromName(r.text, e.key.keysym.sym, e.key.keysym.scancode);
            break;
        }
        case ReplayEvent::Text: {
            // One event per UTF-8 character keeps every event within SDL's text size.
            std::size_t i = 0;
            // The lead byte gives the character's length: 0xC3 starts one of 2 bytes, 0xE2 one of
            // 3, and a byte below 0xC0 is taken alone.
            while (i < r.text.size()) {
                std::size_t n = 1;
                auto c = static_cast<unsigned char>(r.text[i]);
                if (c >= 0xF0) n = 4;
                else if (c >= 0xE0) n = 3;
                else if (c >= 0xC0) n = 2;
                // A character cut off at the end of the text is shortened to the bytes there are,
                // so the copy does not read past the string. The zeroed event supplies the
                // terminator.
                n = std::min(n, r.text.size() - i);
                SDL_Event t;
                std::memset(&t, 0, sizeof t);
                t.type = SDL_TEXTINPUT;
                t.text.windowID = id;
                std::memcpy(t.text.text, r.text.data() + i, n);
                SDL_PushEvent(&t);
                i += n;
            }
            // The characters are already queued; leaving by break would also push the empty event
            // e.
            return;
        }
    }
    SDL_PushEvent(&e);
}

void WindowLoop::handle(const SDL_Event& e) {
    Input& input = Input::of(*world_);
    // SDL reports the mouse in window units, the world works in drawable pixels: a 1280-wide
    // window with a 2560-wide drawable gives sx = 2, so x 100 becomes 200.
    float sx = static_cast<float>(drawW_) / static_cast<float>(winW_);
    float sy = static_cast<float>(drawH_) / static_cast<float>(winH_);
    auto movePointer = [&](int x, int y) {
        pointer_.x = static_cast<float>(x) * sx;
        pointer_.y = static_cast<float>(y) * sy;
        // The world's y runs upwards from the bottom, while pointer_ keeps y from the top for
        // ImGui: y 200 in a drawable 1440 high is passed as 1240.
        input.mouseMove({pointer_.x, static_cast<float>(drawH_) - pointer_.y});
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key reaches the world as one press. ImGui has already been given the repeats
            // in pollEvents(), so held keys still repeat in text fields.
            if (e.key.repeat) break;
            std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) break;
            if (e.type == SDL_KEYDOWN) input.keyDown(name);
            else input.keyUp(name);
            break;
        }
        case SDL_TEXTINPUT: input.typeText(e.text.text); break;
        case SDL_MOUSEMOTION: movePointer(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = buttonIndex(e.button.button);
            if (b < 0) break;
            // Uses the button event's own position, so a click with no motion event before it
            // still lands in the right place.
            movePointer(e.button.x, e.button.y);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            input.mouseButton(b, down);
            if (down) {
                pointer_.down[b] = true;
                pointer_.pressedThisFrame[b] = true;
                // A new press cancels a release still waiting from an earlier click in the same
                // frame; otherwise the button would be let go while held.
                pointer_.releaseNextFrame[b] = false;
            } else if (pointer_.pressedThisFrame[b]) {
                // ImGui must see the press for one frame before the release.
                pointer_.releaseNextFrame[b] = true;
            } else {
                pointer_.down[b] = false;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Smooth-scrolling devices report fractions in preciseY; when it is zero the whole
            // steps count.
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // SDL marks reversed ("natural") scrolling with this flag; negating brings both
            // settings to the same sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            input.wheel(dy);
            break;
        }
        case SDL_WINDOWEVENT:
            // During a replay the real mouse leaving the window must not hide the replayed pointer
            // from ImGui.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !replaying_) pointer_.inside = false;
            if (e.window.event == SDL_WINDOWEVENT_ENTER) pointer_.inside = true;
            break;
        default: break;
    }
}

// Empties the queue even after a quit event, so everything queued still reaches ImGui and the
// world before false is returned.
bool WindowLoop::pollEvents() {
    bool keepOpen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool pointerEvent = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                            e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
        // The filter stands before both ImGui and handle(), so neither sees the real mouse. Key,
        // text and window events carry no such mark and pass through.
        if (replaying_ && pointerEvent) {
            Uint32 which = e.type == SDL_MOUSEMOTION  ? e.motion.which
                           : e.type == SDL_MOUSEWHEEL ? e.wheel.which
                                                      : e.button.which;
            if (which != kReplayMouse) continue;
        }
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) keepOpen = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window_))
            keepOpen = false;
        handle(e);
    }
    return keepOpen;
}

// ---- the frame

void WindowLoop::frame(bool advance, double seconds, bool last) {
    updateSizes();
    // Text drawn last frame at a size the atlas lacked: the atlas now has it.
    if (fonts_->rebuild()) {
        // The texture is replaced before ImGui::NewFrame, because the atlas is locked while a
        // frame is being built.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer ImGui sees is the one the world sees: drawable pixels, replay included.
    ImGuiIO& io = ImGui::GetIO();
    // These values override what the SDL backend's NewFrame just wrote and must be in place before
    // ImGui::NewFrame reads them. Display size and mouse are both in drawable pixels, hence the
    // scale of 1.
    io.DisplaySize = ImVec2(static_cast<float>(drawW_), static_cast<float>(drawH_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui takes -FLT_MAX as "no mouse", so nothing stays hovered once the pointer has left.
    io.MousePos = pointer_.inside ? ImVec2(pointer_.x, pointer_.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = pointer_.down[b];
    // ImGui expects a positive time step.
    if (io.DeltaTime <= 0) io.DeltaTime = 1e-4f;
    ImGui::NewFrame();
    // Runs after ImGui has taken MouseDown. If a button goes down and up before frame 5, down is
    // still true for frame 5; it is cleared here, and frame 6 shows the release.
    for (int b = 0; b < 3; ++b) {
        if (pointer_.releaseNextFrame[b]) pointer_.down[b] = false;
        pointer_.releaseNextFrame[b] = false;
        pointer_.pressedThisFrame[b] = false;
    }

    // GUI calls of the world's advance and of afterAdvance both have to fall between beginFrame
    // and endFrame.
    gui_.beginFrame();
    if (advance) {
        if (hooks_.beforeAdvance) hooks_.beforeAdvance(*world_);
        world_->advance(seconds);
        if (hooks_.afterAdvance) hooks_.afterAdvance(*world_, gui_);
    }
    gui_.endFrame();

    // The counter encloses just the cameras' drawing; texts and GUI are left out of the counts.
    if (counting_) counter_->begin();
    renderer_->draw(*world_, drawW_, drawH_);
    if (counting_) counts_ = counter_->end();
    if (hooks_.afterDraw) hooks_.afterDraw(*world_, renderer_->stats());
    // Taken at this point because the back buffer holds the cameras' picture but not yet the texts
    // or the GUI.
    if (last && !opt_.sceneScreenshotPath.empty() && !writeScreenshot(opt_.sceneScreenshotPath, drawW_, drawH_))
        status_ = 1;
    // The texts go into ImGui's background list, so they appear over the scene and under the GUI's
    // windows. They have to be added before ImGui::Render closes the lists.
    renderer_->drawTexts(*world_, ImGui::GetBackgroundDrawList(), drawW_, drawH_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Requested captures are read once the GUI is drawn, so they include it, and before step()
    // swaps the buffers.
    if (auto* captures = world_->findService<ScreenCaptures>(); captures && captures->pending())
        captures->serve([&](Rect r, const std::string& path) { return writePixels(path, r, drawW_, drawH_); });
}

// ---- the loop

bool WindowLoop::start() {
    // The script is read and parsed before the window opens, so a bad input file fails without
    // showing one.
    if (!opt_.inputPath.empty()) {
        std::string text;
        if (!readFile(opt_.inputPath, text)) {
            log::error("cannot read the input file " + opt_.inputPath);
            return false;
        }
        script_ = parseReplay(text);
        if (!script_.error.empty()) {
            log::error("input file " + opt_.inputPath + ", " + script_.error);
            return false;
        }
        replaying_ = true;
    }
    if (!open()) return false;
    world_ = std::make_unique<World>(opt_.seed);
    world_->setGui(&gui_);
    Input::of(*world_);
    updateSizes();
    // Made without an input file too, over the default script_, so step() needs no special case.
    replay_ = std::make_unique<ReplayCursor>(script_);
    // The clocks start after the window is open, which keeps its opening time out of the first
    // measurements.
    prev_ = fpsStart_ = SDL_GetPerformanceCounter();
    return true;
}

bool WindowLoop::step(double seconds, bool last) {
    // Pushed before polling, so that events meant for this frame are handled in it.
    replay_->forFrame(frameNo_, [&](const ReplayEvent& e) { pushReplay(e); });
    // Returns before anything is drawn, so a closing step takes no pictures even when `last` is
    // set; run() makes up for that.
    if (!pollEvents()) return false;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    double real = static_cast<double>(now - prev_) / static_cast<double>(freq);
    prev_ = now;
    if (seconds < 0) {
        // A fixed frameDt wins over the clock. Otherwise the first frame advances by 0, leaving
        // out the time the setup took, and later ones by at most 0.25: after a stall of 3 seconds
        // the world moves on a quarter second.
        double dt = opt_.frameDt > 0 ? opt_.frameDt : (frameNo_ == 0 ? 0.0 : std::min(real, 0.25));
        // The hook has its say only when the caller gave no time of its own.
        seconds = hooks_.worldSeconds ? hooks_.worldSeconds(*world_, dt) : dt;
    }
    frame(true, seconds, last);
    // Everything is drawn and not yet swapped, so this picture includes the GUI.
    if (last && !opt_.screenshotPath.empty() && !writeScreenshot(opt_.screenshotPath, drawW_, drawH_)) status_ = 1;
    SDL_GL_SwapWindow(window_);
    ++frameNo_;
    ++fpsFrames_;
    double span = static_cast<double>(now - fpsStart_) / static_cast<double>(freq);
    // The rate is renewed at most twice a second: 30 frames in a span of 0.5 s give 60.
    if (span >= 0.5) {
        gFps = static_cast<float>(fpsFrames_ / span);
        fpsFrames_ = 0;
        fpsStart_ = now;
    }
    return true;
}

int WindowLoop::run(const std::function<void(World&)>& setup) {
    if (!start()) return 1;
    if (setup) setup(*world_);
    bool closed = false;
    // A negative count runs until the window closes; 0 runs no frame at all.
    for (std::int64_t n = 0; opt_.frames < 0 || n < opt_.frames; ++n) {
        bool last = opt_.frames >= 0 && n + 1 == opt_.frames;
        if (!step(-1, last)) {
            closed = true;
            break;
        }
    }
    // Without a frame limit no step is known to be the last, and a closed window ends the loop
    // before its step draws; in both cases the pictures are still to be taken. This extra frame is
    // never swapped, so the back buffer can be read directly.
    if ((closed || opt_.frames < 0) && (!opt_.screenshotPath.empty() || !opt_.sceneScreenshotPath.empty())) {
        // Closed by the user: one more frame, holding the clock, for the pictures.
        frame(true, 0, true);
        if (!opt_.screenshotPath.empty() && !writeScreenshot(opt_.screenshotPath, drawW_, drawH_)) status_ = 1;
    }
    // The hook still needs the world, so it runs before the reset below.
    if (hooks_.atExit) hooks_.atExit(*world_);
    world_.reset();
    return status_;
}

float framesPerSecond() { return gFps; }

// The loop is a local: its destructor closes the window on return, also when start() failed.
int runWindow(const WindowOptions& options, const std::function<void(World&)>& setup, const FrameHooks& hooks) {
    WindowLoop loop(options, hooks);
    return loop.run(setup);
}

// ---- Window

Window::Window(const WindowOptions& options, const FrameHooks& hooks)
    : loop_(std::make_unique<WindowLoop>(options, hooks)) {}
// Defined here because unique_ptr needs the complete WindowLoop to delete it, and the header only
// declares that class.
Window::~Window() = default;
// The result is both stored and returned; frame() and countWork() do nothing until it is true.
bool Window::open() { return opened_ = loop_->start(); }
// Dereferences the world that start() makes, so open() must have succeeded; drawStats() depends on
// the renderer in the same way.
World& Window::world() { return loop_->world(); }
// `last` is always false here, so the options' screenshot paths have no effect through Window. The
// `frames` limit and the atExit hook belong to run() and do not apply either.
bool Window::frame(double seconds) { return opened_ && loop_->step(seconds, false); }
// GL calls may return before their work is done; a timing taken without this wait can miss part of
// the drawing.
void Window::finish() { glFinish(); }
const Renderer::Stats& Window::drawStats() const { return loop_->renderer().stats(); }
// Ignored before open() succeeds, so the counter is not made without a GL context.
void Window::countWork(bool on) {
    if (opened_) loop_->countWork(on);
}
WorkCounter::Counts Window::workCounts() const { return loop_->workCounts(); }

}  // namespace host::gl
