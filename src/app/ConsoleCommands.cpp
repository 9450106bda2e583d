#include "app/ConsoleCommands.h"

#include <ostream>

#include "app/CommandLine.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"
#include "util/AtomicFile.h"
#include "util/UserError.h"

namespace rigmere::CLI {

namespace {

bool endsWith(const std::string& text, std::string_view ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::shared_ptr<const ConsoleFile> readConsole(const FileContents& file) {
    ByteView bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    if (!ConsoleFile::claims(bytes)) return nullptr;
    return ConsoleFile::open(bytes, file.fileName, file.modified);
}

int consoleCsv(const ConsoleFile& file, const std::string& kindName, const std::string& output, std::ostream& out,
               std::ostream& err) {
    std::optional<ConsoleCSVKind> kind = ConsoleCSVKinds::fromRaw(kindName);
    if (!kind)
        return fail("--csv of a DiGiCo file needs channels|outputs|io|eq|cues|macros|log|loads <file> <out.csv>", err);
    if (std::optional<std::string> missing = CSV::consoleMissing(*kind, file)) throw UserError(*missing);
    writeFileAtomically(output, CSV::console(*kind, file));
    report("wrote " + output, out);
    return 0;
}

int consoleDump(const ConsoleFile& file, std::ostream& out) {
    std::string text = ConsoleDump::json(file) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return 0;
}

std::optional<int> consolePdfRefusal(const std::vector<std::string>& list, std::ostream& err) {
    if (list.size() < 3 || !readConsole(readWholeFile(list[1]))) return std::nullopt;
    return fail("Rigmere makes no PDF of a DiGiCo file yet; --csv channels|outputs|io|eq|cues|macros|log|loads makes "
                "its lists",
                err);
}

void refuseUnclaimedConsoleName(const std::string& fileName) {
    std::string name = lowerAscii(fileName);
    if (endsWith(name, ".ses")) throw DigicoError::notASession();
    if (endsWith(name, ".ddr")) throw DigicoError::notAReport("it is not a zip with the engine's files in it");
    if (endsWith(name, ".txt")) throw DigicoError::notALog();
}

}  // namespace rigmere::CLI
