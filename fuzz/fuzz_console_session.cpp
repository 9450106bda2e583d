// Feeds arbitrary bytes to the console readers: the session reader may only
// refuse with DigicoError; the engine-log reader and the report reader never
// fail; whatever is read can be indexed, listed and dumped.
#include <cstddef>
#include <cstdint>

#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"
#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "util/ZipError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rigmere;
    ByteView bytes(data, size);
    try {
        DigicoSession session = DigicoParser::parse(bytes);
        ConsoleIndex index(session);
        for (const auto& section : session.sections)
            for (const auto& strip : section.strips) (void)index.destinationsText(strip);
        for (const auto& macro : session.macros)
            for (const auto& command : macro.commands) (void)index.commandText(command);
    } catch (const DigicoError&) {
    }
    (void)ConsoleLogParser::parse(bytes);
    std::optional<Bytes> whole = Bytes(data, data + size);
    (void)ConsoleReportParser::engine(whole, whole, whole);
    try {
        ConsoleFile file(bytes, "fuzz", std::nullopt);
        (void)ConsoleDump::json(file);
        for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases) (void)CSV::console(kind, file);
    } catch (const DigicoError&) {
    } catch (const ZipError&) {
    }
    return 0;
}
