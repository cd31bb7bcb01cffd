// `neurogarden anatomy`: the anatomy browser in the window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/commands/commands.h"
#include "host/platform/open_link.h"

#ifdef NG_HAVE_WINDOW
#include <SDL.h>

#include "anatomy/advert_settings.h"
#include "anatomy/anatomy_scene.h"
#include "app/scenes/scene_ids.h"
#include "app/window/workbench.h"
#include "host/platform/adverts.h"
#include "host/platform/log.h"
#include "host/platform/open_link.h"
#include "host/platform/settings.h"
#include "host/ui/imgui/imgui_ui.h"
#include "host/ui/ui_system.h"
#endif

namespace app {

#ifdef NG_HAVE_WINDOW
namespace {

// The browser is laid out at 1280x720 and scaled to fit the window; below 800x450 (five
// eighths) its smallest text would fall under 10 pixels.
constexpr int kAnatomyMinWidth = 800, kAnatomyMinHeight = 450;

struct AnatomyOptions {
    window::WorkbenchOptions window;
    std::string dumpUi;  // --dump-ui FILE: the texts the UI shows at exit, as JSON
};

// Runs the browser until its window closes and returns the exit status. The advert service is set
// before the loop and taken away after it, so it covers the whole life of the window.
int runAnatomy(const AnatomyOptions& o) {
    window::startPlatform(o.window.dataDir);
    host::ads::setAdService(std::make_shared<host::ads::HouseAdService>(anatomy::advertSettings().house));
    // A request still pending from before would end the loop as soon as the first hook looked at
    // it.
    host::clearQuitRequest();
    int status = 0;

    host::gl::FrameHooks hooks;
    hooks.beforeAdvance = [](host::World&) {
        // The tutorial's Exit: the loop ends as when the window is closed.
        if (host::quitRequested()) {
            // Cleared first, so one request pushes one quit event. SDL copies the event into its
            // queue, so the local variable may go out of scope.
            host::clearQuitRequest();
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    };
    // Captures the options and status by reference, which holds because runWindow below returns
    // before either of them goes away.
    hooks.atExit = [&](host::World& w) {
        if (o.dumpUi.empty()) return;
        std::string err = host::writeFileAtomically(o.dumpUi, host::ui::visibleTextsJson(w));
        if (!err.empty()) {
            host::log::error("cannot write the UI texts to " + o.dumpUi + ": " + err);
            status = 1;
        }
    };
    // The scene is registered under its id before it is loaded by that id.
    int run = host::gl::runWindow(
        window::windowOptions(o.window, "neurogarden anatomy"),
        [](host::World& w) {
            host::ui::installImGuiDrawing(w);
            w.registerScene(kAnatomyScene, anatomy::buildAnatomyScene);
            w.loadScene(kAnatomyScene);
        },
        hooks);
    host::ads::setAdService(nullptr);
    // A failure of the window itself wins; otherwise a failed --dump-ui turns a normal end into 1.
    return run != 0 ? run : status;
}

}  // namespace
#endif

// Only registers the command. Choosing it stores a function in action, and the browser starts when
// that function is called after parsing, so action must outlive the parse.
void addAnatomyCommand(CLI::App& app, std::function<int()>& action) {
    CLI::App* cmd = app.add_subcommand("anatomy", "open the anatomy browser: six body systems and their parts");
    // This text is put together at each start, whichever command is chosen, because every command
    // is registered before parsing.
    cmd->footer(
        "The browser opens on a menu of body systems; a first start shows a tutorial of picture pages\n"
        "over it until it is finished. A system's screen lists its parts; a part shows its description.\n"
        "\"Reset\" on the menu clears every stored setting (the tutorial shows again at the next start) and\n"
        "\"Exit\" quits.\n"
        "\n"
        "Adverts:\n"
        "  The adverts are house adverts that the program draws itself, offline: a strip at the bottom, a\n"
        "  full-screen card each time a system is opened, and a rewarded card (\"Watch a video\") granted\n"
        "  after 5 seconds. Nothing is fetched.\n"
        "\n"
        "Rate us:\n"
        "  \"Rate us\" opens " + host::storeLink(host::applicationIdentifier()) + " with xdg-open.\n"
        "\n"
        "Exit status:\n"
        "  0 done; 1 the window could not open, a line of --input is bad, or --screenshot or --dump-ui\n"
        "  could not be written; above 100, options that do not parse (with a message).");
#ifdef NG_HAVE_WINDOW
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The shared pointer held by the callback keeps them alive until then, and the copy
    // inside the action keeps them for the run.
    auto opts = std::make_shared<AnatomyOptions>();
    opts->window.minWidth = kAnatomyMinWidth;
    opts->window.minHeight = kAnatomyMinHeight;
    window::addWindowOptions(*cmd, opts->window, false);
    cmd->add_option("--dump-ui", opts->dumpUi, "at exit, write every text and button the browser shows, with its place (JSON)")
        ->type_name("FILE.json");
    cmd->callback([opts, &action] { action = [opts] { return runAnatomy(*opts); }; });
#else
    // The command exists in a build without the window too, so its help still works; choosing it
    // prints the reason and gives status 1. Its window options are not registered here.
    cmd->callback([&action] {
        action = [] {
            std::fprintf(stderr, "neurogarden: built without the window (NG_WINDOW=OFF)\n");
            return 1;
        };
    });
#endif
}

}  // namespace app
