#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/commands/commands.h"

namespace app {

void addRunCommand(CLI::App& app, std::function<int()>& action) {
    (void)app;
    (void)action;
}

}  // namespace app
