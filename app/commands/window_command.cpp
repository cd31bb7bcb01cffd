// No subcommand: the workbench window, with its options on the main command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/commands/commands.h"
#include "host/core/worker_pool.h"
#ifdef NG_HAVE_WINDOW
#include "app/window/workbench.h"
#endif

namespace app {

void addWindowCommand(CLI::App& app, std::function<int()>& action) {
#ifdef NG_HAVE_WINDOW
    auto opts = std::make_shared<window::WorkbenchOptions>();
    opts->minWidth = window::kWorkbenchMinWidth;
    opts->minHeight = window::kWorkbenchMinHeight;
    window::addWindowOptions(app, *opts);
    opts->threads = host::WorkerPool::cores();
    app.add_option("--threads", opts->threads, kThreadsHelp)->type_name("N")->check(CLI::Range(1u, kMaxThreads).description(""));
    // Runs after the subcommands' callbacks: the window opens only when none chose an action.
    app.final_callback([opts, &action, &app] {
        if (!action) {
            action = [opts] { return window::runWorkbench(*opts); };
            return;
        }
        // A subcommand was chosen: the workbench's options before it would be dropped unseen.
        for (const CLI::Option* o : app.get_options())
            if (o->count() > 0 && o->get_name() != "--help")
                throw CLI::ValidationError(o->get_name(), "is an option of the workbench window; give the subcommand's "
                                                          "own options after its name");
    });
#else
    app.final_callback([&action] {
        if (!action)
            action = [] {
                std::fprintf(stderr, "neurogarden: built without the window (NG_WINDOW=OFF); see `neurogarden run`\n");
                return 1;
            };
    });
#endif
}

}  // namespace app
