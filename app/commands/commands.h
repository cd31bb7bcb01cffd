#pragma once
// The command line: each command registers its options and sets `action` when chosen.
#include <functional>

namespace CLI {
class App;
}

namespace app {

// The program's command line: its name, help and version, the window's options and the
// subcommands below.
void buildCommandLine(CLI::App& app, std::function<int()>& action);

// No subcommand: the workbench window (options on the main app).
void addWindowCommand(CLI::App& app, std::function<int()>& action);
// `run NETFILE`: a headless run that prints a JSON summary.
void addRunCommand(CLI::App& app, std::function<int()>& action);
// `anatomy`: the anatomy browser window.
void addAnatomyCommand(CLI::App& app, std::function<int()>& action);

}  // namespace app
