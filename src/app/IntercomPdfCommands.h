#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/Terminal.h"

// The command line's PDF modes for intercom saves: --pdf of one save and
// --compare-pdf of two.
namespace rigmere::CLI {

// Runs `--pdf` or `--compare-pdf` (the first element of `list`) when its
// input is an intercom document, or a usage error when the arguments are too
// few for either. None when the input is something else. Throws the errors
// of reading and writing, for `run` to print.
std::optional<int> intercomPdfMode(const std::vector<std::string>& list, Terminal& terminal);

}  // namespace rigmere::CLI
