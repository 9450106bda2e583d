#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/Terminal.h"

// The command line's PDF modes for Dante presets: --pdf makes the patch
// report of one preset (or support-data export), --compare-pdf the
// patch-changes report of two.
namespace rigmere::CLI {

// Runs `--pdf` or `--compare-pdf` (the first element of `list`) of Dante
// inputs, or a usage error for a wrong count or an unknown option. None in a
// build without the drawing layer. Throws the errors of reading and writing,
// for `run` to print.
std::optional<int> dantePdfMode(const std::vector<std::string>& list, Terminal& terminal);

}  // namespace rigmere::CLI
