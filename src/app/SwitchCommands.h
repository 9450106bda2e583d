#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/Terminal.h"
#include "switches/SwitchRig.h"

// The command line's work on switch inputs: a configuration, a folder of
// them, an Engage backup or Engage's tech-support file.
namespace rigmere::CLI {

// The rig with the drawing --engage names attached when the rig has
// configurations. Throws when the --engage file cannot be read or is no
// tech-support file.
SwitchRig withEngage(const SwitchRig& rig);

// The switch rig the path holds, with --engage applied; none when the path
// holds anything else. Throws when the path cannot be read, when a reader
// that claimed it refuses it, and when the --engage file is no tech-support file.
std::optional<SwitchRig> switches(const std::string& path);

// --csv <kind> of a switch input: a usage error for a kind switches do not
// know or a list the rig cannot make, else the list written to `output`.
int switchCsv(const SwitchRig& rig, const std::string& kindName, const std::string& output, Terminal& terminal);
// --compare-csv whose older input is a switch input; none when it is not.
std::optional<int> switchCompareCsv(const std::vector<std::string>& list, Terminal& terminal);
// --pdf and --compare-pdf of a switch input: a usage error, as no PDF of
// switches is made. None when the count is wrong or the input is no switch input.
std::optional<int> switchPdf(const std::vector<std::string>& list, Terminal& terminal);
// --dump of a switch input: its canonical JSON and one line feed.
int switchDump(const SwitchRig& rig, Terminal& terminal);

}  // namespace rigmere::CLI
