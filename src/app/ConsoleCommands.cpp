#include "app/ConsoleCommands.h"

#include <ostream>

#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/OpenedFile.h"
#include "app/OutputFile.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"
#include "util/UserError.h"

namespace rigmere::CLI {

int consoleCsv(const ConsoleFile& file, const std::string& kindName, const std::string& output, std::ostream& out,
               std::ostream& err) {
    std::optional<ConsoleCSVKind> kind = ConsoleCSVKinds::fromRaw(kindName);
    if (!kind)
        return fail("--csv of a DiGiCo file needs channels|outputs|io|eq|cues|macros|log|loads <file> <out.csv>", err);
    if (std::optional<std::string> missing = CSV::consoleMissing(*kind, file)) throw UserError(*missing);
    saveList(output, CSV::console(*kind, file));
    report("wrote " + output, out);
    return 0;
}

int consoleDump(const ConsoleFile& file, std::ostream& out) {
    print(ConsoleDump::json(file) + "\n", out);
    return 0;
}

std::optional<int> consolePdfRefusal(const std::vector<std::string>& list, std::ostream& err) {
    if (list.size() < 3 || !openPath(list[1]).console()) return std::nullopt;
    return fail("Rigmere makes no PDF of a DiGiCo file yet; --csv channels|outputs|io|eq|cues|macros|log|loads makes "
                "its lists",
                err);
}

}  // namespace rigmere::CLI
