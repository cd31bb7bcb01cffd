#pragma once
// The steps of the script panel: scripts added, removed and edited, and scripts switched on or
// off. A script is found by its place in the list, which every later step has given back by
// the time an earlier one is undone.
#include <cstddef>
#include <memory>

#include "editor/history/history.h"
#include "sim/script_net.h"

namespace editor {

// Whether the panel changed what the record does (its kinds, references and numbers; not its
// countdown, which the runner moves, nor its texts).
bool scriptDiffers(const sim::ScriptNet& a, const sim::ScriptNet& b);

std::unique_ptr<Step> scriptAdded(std::size_t at);
std::unique_ptr<Step> scriptRemoved(History& h, std::size_t at, const sim::ScriptNet& removed);
// One edit of the record at `at` (one step per drag of its scrollbar).
std::unique_ptr<Step> scriptChanged(History& h, std::size_t at, const sim::ScriptNet& before, const sim::ScriptNet& after);
std::unique_ptr<Step> scriptsSwitched(bool on);

}  // namespace editor
