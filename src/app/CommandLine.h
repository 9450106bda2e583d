#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "app/OpenedFile.h"
#include "intercom/FileNotes.h"
#include "intercom/IntercomDiff.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "util/FileRead.h"

// The command line: reading, list, comparison and dump work without any
// window. `run` is handed the arguments after the program name.
namespace rigmere::CLI {

// The process-wide settings the pre-pass takes out of the arguments,
// wherever they stand. Read-only once `run` has begun selecting its mode.
struct Settings {
    std::optional<std::string> notes;            // --notes <file>
    std::optional<std::string> networkOverride;  // --network <file>
    bool networkDisabled = false;                // --no-network
    std::optional<std::string> engageOverride;   // --engage <file>
};
const Settings& settings();
// The notes read from the --notes file; empty without one. The file is
// only read, never written back.
const FileNotes& notes();
// What `run` left of the arguments once the pre-pass took its options out:
// the files and folders a windowed start opens.
const std::vector<std::string>& operands();

// Printed by --help and after every usage error. No final line feed.
extern const std::string_view usage;

// Runs one command-line mode. Returns none when there is no command-line
// work (no argument left, or the first does not begin with "--"); else the
// exit code: 0 done, 1 a file could not be read or written, 2 usage error.
// Everything it says goes through a Terminal over `out` and `err`.
std::optional<int> run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether `run` does this work with the core alone: help, lists and dumps.
// The PDF and render modes, unknown flags and the windows need the Qt layers.
bool needsOnlyCore(const std::vector<std::string>& args);

// "1 change", "2 changes": the count of a comparison's "wrote" line.
std::string changeCount(size_t n);

// Whether the report fonts were registered. The start-up code that
// registers them sets this before `run`; until then they count as missing.
void setReportFontsAvailable(bool available);

// Joins a Portolan system to a freshly built index: none with --no-network,
// else the file --network names (whatever it places; throws when it cannot be
// read), else the best stored system.
void attachNetwork(PresetIndex& index);

// Reads a preset XML, a support-data zip or its device list; throws the
// reader's error in the command line's words.
Preset readPreset(const std::string& path);

// Reads the older, then the newer preset and compares them; the first
// file that cannot be read throws its reader's error.
PresetDiff loadDiff(const std::string& olderPath, const std::string& newerPath);

// The input as an intercom document; none when its bytes are something else.
std::shared_ptr<const IntercomFile> readIntercom(const FileContents& file);
// The file's configuration, kept alive by the file that holds it; throws
// when the file holds only logs.
std::shared_ptr<const IntercomIndex> configuration(const std::shared_ptr<const IntercomFile>& file);
// The comparison of two intercom inputs; none when the older input is no
// intercom document. Throws when the newer one is none, or either lacks a
// configuration.
std::optional<IntercomDiff> intercomDiff(const std::string& olderPath, const std::string& newerPath);
std::string lastComponent(const std::string& path);

// The input as the file-kind dispatch opens it, with --engage applied to a
// switch input; throws the dispatch's error.
OpenedFile openInput(const std::string& path);

}  // namespace rigmere::CLI
