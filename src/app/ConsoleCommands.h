#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Terminal.h"
#include "console/ConsoleFile.h"

// The command line's console inputs: sessions, console reports and engine
// logs.
namespace rigmere::CLI {

// --csv <kind> of a console file: a usage error for a kind the console
// files do not know, an error when the file lacks the session or log the
// kind needs, else the list written to `output`.
int consoleCsv(const ConsoleFile& file, const std::string& kindName, const std::string& output, Terminal& terminal);

// --dump of a console file: its canonical JSON and one line feed.
int consoleDump(const ConsoleFile& file, Terminal& terminal);

// --pdf of a console file: the usage error that points to its lists, as
// there is no console report yet. None when the input is something else.
std::optional<int> consolePdfRefusal(const std::vector<std::string>& list, Terminal& terminal);

}  // namespace rigmere::CLI
