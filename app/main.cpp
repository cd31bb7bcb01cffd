// neurogarden: the workbench window by default, `run` for headless runs, `anatomy` for the
// anatomy browser.
#include <CLI/CLI.hpp>
#include <locale>

#include "app/commands/commands.h"

int main(int argc, char** argv) {
    CLI::App app;
    std::function<int()> action;
    app::buildCommandLine(app, action);
    CLI11_PARSE(app, argc, argv);
    // Numbers typed in the workbench's panels follow the user's locale; headless runs keep the
    // invariant one so their JSON and CSV never change with it. Net files are written in the
    // invariant form whatever the locale.
    if (app.get_subcommands().empty()) {
        try {
            std::locale::global(std::locale(""));
        } catch (const std::exception&) {
            // An unknown locale in the environment: stay with the classic one.
        }
    }
    return action ? action() : 0;
}
