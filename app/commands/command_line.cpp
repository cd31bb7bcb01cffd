// The whole command line: the program's own options and help, and its subcommands.
#include <CLI/CLI.hpp>

#include <string>

#include "app/commands/commands.h"
#include "app/commands/man_page.h"
#include "host/platform/atomic_file.h"
#include "host/platform/data_folder.h"

namespace app {

namespace {

std::string programFooter() {
    // The compiler joins neighbouring literals first, which leaves three pieces for the +
    // operators; making the middle one a std::string gives them a string to work on.
    return "Without a subcommand, neurogarden opens the workbench window on the net last saved or opened (on a\n"
           "first start, the example chain.xml). \"neurogarden run --help\" and \"neurogarden anatomy --help\"\n"
           "tell the subcommands' options.\n"
           "\n"
           "Input replay:\n"
           "  --input FILE plays one event a line, \"FRAME EVENT ARGS\", at the start of frame FRAME (frames\n"
           "  count from 0): mouse-move X Y (window pixels from the top-left corner), mouse-down B and\n"
           "  mouse-up B (B is left, middle or right), wheel DY (positive away from the user), key-down NAME\n"
           "  and key-up NAME (A to Z, 0 to 9, F1 to F12, Return, Space, Period, Left, Right, Up, Down,\n"
           "  Escape, Backspace, Tab, Delete, LeftShift, LeftCtrl...), text STRING (the rest of the line).\n"
           "  Empty lines and lines starting with # are skipped; a bad line ends the program with its line\n"
           "  number. With --frames and --frame-dt a replay is repeatable.\n"
           "\n"
           "Files:\n"
           "  The data folder is " + std::string(host::kDataFolderRule) + "\n"
           "  (--data-dir overrides it). It holds Data/ (the net files the file bar names), settings.json (the\n"
           "  last file name and the anatomy tutorial's state) and neurogarden.log (the diagnostic log). A\n"
           "  first start copies the example nets into Data/; an installed program also keeps them in\n"
           "  PREFIX/share/neurogarden/examples, beside PREFIX/bin/neurogarden.\n"
           "\n"
           "Exit status:\n"
           "  0 done; 1 the window could not open, a line of --input is bad, or --screenshot, --screenshot-scene\n"
           "  or --dump-state could not be written; above 100, options that do not parse (with a message).";
}

}  // namespace

// Sets up the main app and lets each command add its own part. Nothing runs here: parsing fills
// action later. Both app and action are captured by reference, so they must live until the parse
// is over.
void buildCommandLine(CLI::App& app, std::function<int()>& action) {
    app.name("neurogarden");
    app.description("neurogarden: a 3D neural-network workbench and an anatomy browser");
    app.footer(programFooter());
    // None or one: with no subcommand the options on the main app apply and the workbench opens,
    // while two in one call are refused.
    app.require_subcommand(0, 1);
    app.set_help_flag("-h,--help", "print this help and exit");
    // NG_VERSION must be a string literal, since it is joined to the name at compile time.
    app.set_version_flag("--version", "neurogarden " NG_VERSION, "print the version and exit");
    addWindowCommand(app, action);
    addRunCommand(app, action);
    addAnatomyCommand(app, action);
    // Not in the help: the build writes the manual page with it.
    app.add_option_function<std::string>(
           "--man-page",
           [&app](const std::string& file) {
               // Runs while the options are parsed, when every command has long been registered,
               // so the page covers them all.
               std::string err = host::writeFileAtomically(file, manPage(app, NG_VERSION));
               if (!err.empty()) throw CLI::FileError("cannot write the manual page " + file + ": " + err);
               // Leaves the parse through CLI11's own exceptions: Success carries exit code 0 and
               // FileError a nonzero one. Code that parses this app has to catch them, as it does
               // for --help.
               throw CLI::Success();
           },
           "write the manual page (roff) to FILE and exit")
        ->group("");
}

}  // namespace app
