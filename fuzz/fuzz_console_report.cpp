// Feeds arbitrary text to the engine-log reader and to a console report built
// around it. The input is cut at each line "----" into up to four parts: the
// engine log, report.json, SD7Q.INI and network.txt. They are read directly
// and, packed into a well-formed report zip, through the console file, so the
// report's own readers see structured text rather than a zip the fuzzer
// would have to find by chance. Only DigicoError, and ZipError for bytes
// that begin like a zip, may leave the readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/fixtures/console/ZipBuilder.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"
#include "console/ConsoleFile.h"
#include "util/ZipError.h"

namespace {

std::vector<std::string> parts(std::string_view text) {
    std::vector<std::string> out;
    constexpr std::string_view cut = "\n----\n";
    while (out.size() < 3) {
        size_t at = text.find(cut);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(0, at));
        text.remove_prefix(at + cut.size());
    }
    out.emplace_back(text);
    return out;
}

rigmere::Bytes bytesOf(const std::string& text) { return rigmere::Bytes(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rigmere;
    std::vector<std::string> p = parts(std::string_view(reinterpret_cast<const char*>(data), size));
    p.resize(4);

    const std::string& log = p[0];
    ByteView logBytes(reinterpret_cast<const uint8_t*>(log.data()), log.size());
    (void)ConsoleLogParser::looksLikeLog(logBytes);
    (void)ConsoleLogParser::parse(logBytes);
    (void)ConsoleReportParser::engine(bytesOf(p[1]), bytesOf(p[2]), bytesOf(p[3]));

    fixtures::ZipBuilder zip;
    // The engine's own backslash names, in upper case for one of them.
    zip.add("sd7q\\Log.txt", log).add("report.json", p[1]).add("SD7Q\\SD7Q.INI", p[2]).add("network.txt", p[3]);
    std::vector<uint8_t> packed = zip.bytes();
    for (ByteView bytes : {ByteView(packed), logBytes}) {
        try {
            ConsoleFile file(bytes, "engine-a_20240315_091500.ddr", std::nullopt);
            (void)file.reportMoment();
            (void)ConsoleDump::json(file);
            for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases)
                if (!CSV::consoleMissing(kind, file)) (void)CSV::console(kind, file);
        } catch (const DigicoError&) {
        } catch (const ZipError&) {
            // Raw log bytes that begin "PK" are taken for a report and may not open;
            // the dispatch never hands such bytes over, as its claim opens the zip first.
        }
    }
    return 0;
}
