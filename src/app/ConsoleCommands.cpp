/*
 * Turns an already opened console file into a CSV list or JSON, and answers a PDF request for one
 * with a usage error. Wrong arguments come back as an exit code through the terminal, while
 * missing content leaves as an exception for the caller.
 */
#include "app/ConsoleCommands.h"

#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/OpenedFile.h"
#include "app/OutputFile.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"
#include "util/UserError.h"

namespace rigmere::CLI {

int consoleCsv(const ConsoleFile& file, const std::string& kindName, const std::string& output, Terminal& terminal) {
    std::optional<ConsoleCSVKind> kind = ConsoleCSVKinds::fromRaw(kindName);
    if (!kind)
        return terminal.usageError(
            "--csv of a DiGiCo file needs channels|outputs|io|eq|cues|macros|log|loads <file> <out.csv>");
    // Asked before the list is built, so a refusal leaves `output` untouched.
    if (std::optional<std::string> missing = CSV::consoleMissing(*kind, file)) throw UserError(*missing);
    saveList(output, CSV::console(*kind, file));
    terminal.report("wrote " + output);
    return 0;
}

int consoleDump(const ConsoleFile& file, Terminal& terminal) {
    terminal.data(ConsoleDump::json(file) + "\n");
    return 0;
}

std::optional<int> consolePdfRefusal(const std::vector<std::string>& list, Terminal& terminal) {
    // The count comes first because `list[1]` exists only in a long enough list.
    if (list.size() < 3 || !openPath(list[1]).console()) return std::nullopt;
    return terminal.usageError("Rigmere makes no PDF of a DiGiCo file yet; --csv "
                               "channels|outputs|io|eq|cues|macros|log|loads makes its lists");
}

}  // namespace rigmere::CLI
