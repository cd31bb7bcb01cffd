#pragma once
// The example nets shipped with the application (examples/*.xml, built in), which a first
// start copies into the data folder's "Data" subfolder.
#include <string>
#include <string_view>
#include <vector>

namespace netfiles {

struct ExampleNet {
    std::string_view name;  // file name in "Data"
    std::string_view text;  // the net document
};

// In file-name order.
const std::vector<ExampleNet>& exampleNets();

// The example's one-line description: the first line of the comment its document opens with
// ("" when none), and what the rest of that comment says (how to use it).
std::string description(const ExampleNet& e);
std::string details(const ExampleNet& e);

// Writes the example into the "Data" subfolder unless a file of its name is there; returns ""
// or what failed.
std::string installExampleNet(const ExampleNet& e);

// Where an installed program keeps the example of that name (PREFIX/share/neurogarden/
// examples/NAME), or empty when the program has no such folder beside it.
std::string installedExamplePath(const std::string& name);

// Writes each example whose file is missing from the "Data" subfolder (existing files are
// left alone); returns how many were written. Failures are logged.
int installExampleNets();

}  // namespace netfiles
