#pragma once
// The manual page, made from the command line's own help so the two never differ.
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace app {

// The program's manual page in roff (man(7)): NAME and SYNOPSIS from the program's
// description and options, DESCRIPTION and OPTIONS from its help, a COMMANDS section with each
// subcommand's help, and a section for each headed paragraph of the program's footer
// ("Heading:" on a line of its own, the paragraph indented below it).
std::string manPage(const CLI::App& app, std::string_view version);

}  // namespace app
