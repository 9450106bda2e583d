#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "util/FileRead.h"

// The command line's console inputs: sessions, console reports and engine
// logs. Asked after the intercom readers and before the Dante preset reader.
namespace rigmere::CLI {

// The input as a console file; none when its bytes are something else.
// Throws the console reader's error for bytes it claims but cannot read.
std::shared_ptr<const ConsoleFile> readConsole(const FileContents& file);

// --csv <kind> of a console file: a usage error for a kind the console
// files do not know, an error when the file lacks the session or log the
// kind needs, else the list written to `output`.
int consoleCsv(const ConsoleFile& file, const std::string& kindName, const std::string& output, std::ostream& out,
               std::ostream& err);

// --dump of a console file: its canonical JSON and one line feed.
int consoleDump(const ConsoleFile& file, std::ostream& out);

// --pdf of a console file: the usage error that points to its lists, as
// there is no console report yet. None when the input is something else.
std::optional<int> consolePdfRefusal(const std::vector<std::string>& list, std::ostream& err);

// An input nobody claimed whose name promises a console file is refused
// with that reader's sentence rather than read as a preset.
void refuseUnclaimedConsoleName(const std::string& fileName);

}  // namespace rigmere::CLI
