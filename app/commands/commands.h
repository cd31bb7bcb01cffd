#pragma once
// The command line: each command registers its options and sets `action` when chosen.
#include <functional>

namespace CLI {
class App;
}

namespace app {

// --threads, for the window and `run`: the physics step's threads.
inline constexpr unsigned kMaxThreads = 256;
inline constexpr const char* kThreadsHelp =
    "threads of the physics step (default: the number of cores; 1: the main thread alone); every number gives "
    "the same results";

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
