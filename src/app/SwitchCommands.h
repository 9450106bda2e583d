#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchRig.h"

// The command line's work on switch inputs: a configuration, a folder of
// them, an Engage backup or Engage's tech-support file.
namespace rigmere::CLI {

// The switch rig the path holds, with the drawing --engage names attached
// when the rig has configurations; none when the path holds anything else.
// Throws when the path cannot be read, when a switch reader refuses it, and
// when the --engage file is no tech-support file.
std::optional<SwitchRig> switches(const std::string& path);

// The switch side of --csv, --compare-csv and --dump, given the whole
// argument list with its count already checked. Each gives none when the
// (older) input is no switch input, and the mode goes on with other kinds;
// else the exit code.
std::optional<int> switchCsv(const std::vector<std::string>& list, std::ostream& out, std::ostream& err);
std::optional<int> switchCompareCsv(const std::vector<std::string>& list, std::ostream& out);
// --pdf and --compare-pdf of a switch input: a usage error, as no PDF of
// switches is made. None when the count is wrong or the input is no switch input.
std::optional<int> switchPdf(const std::vector<std::string>& list, std::ostream& err);
std::optional<int> switchDump(const std::vector<std::string>& list, std::ostream& out);

}  // namespace rigmere::CLI
