// neurogarden: the workbench window by default, `run` for headless runs, `anatomy` for the
// anatomy browser.
#include <CLI/CLI.hpp>

#include "app/commands/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"neurogarden: a 3D neural-network workbench and an anatomy browser"};
    app.require_subcommand(0, 1);
    std::function<int()> action;
    app::addWindowCommand(app, action);
    app::addRunCommand(app, action);
    app::addAnatomyCommand(app, action);
    CLI11_PARSE(app, argc, argv);
    return action ? action() : 0;
}
