/*
 * Turns Dante presets into PDF reports: one preset into a patch report, two into a report of their
 * changes. The first argument picks the path; both paths read and check their inputs, refuse an
 * output that is also an input, start a GUI application, draw into memory and only then write.
 * Usage errors come back as exit codes, while an unreadable input or an empty drawing is thrown.
 */
#include "app/DantePdfCommands.h"

#ifdef RIGMERE_NO_PDF

// A build without the drawing layer makes no PDFs.
std::optional<int> rigmere::CLI::dantePdfMode(const std::vector<std::string>&, Terminal&) {
    return std::nullopt;
}

#else

#include "app/CommandLine.h"
#include "app/GuiForMode.h"
#include "app/InputFile.h"
#include "app/OutputFile.h"
#include "preset/PresetParser.h"
#include "reports/PatchReport.h"
#include "util/FileRead.h"
#include "util/UserError.h"

namespace rigmere::CLI {
namespace {

// An empty document is the renderer's only sign that no PDF could be made;
// writing it out would report a failure as a success.
size_t writePdf(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) throw UserError("The PDF for \u201C" + path + "\u201D couldn\u2019t be drawn.");
    savePdf(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    return size_t(bytes.size());
}

int patchReportPdf(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() < 3) return terminal.usageError("--pdf needs <preset.xml> <out.pdf>");
    // Reading first: an unreadable input is reported before any option.
    const FileContents input = readWholeFile(list[1]);
    PatchReportOptions options;
    // Options follow the mode, input and output, so they start at index 3. Each one switches a
    // setting of its own, so their order does not matter and a repeat changes nothing.
    for (size_t i = 3; i < list.size(); ++i) {
        const std::string& option = list[i];
        if (option == "--all-channels")
            options.allChannels = true;
        else if (option == "--no-summary")
            options.summary = false;
        else if (option == "--no-map")
            options.map = false;
        else if (option == "--no-sources")
            options.sourcesList = false;
        else if (option == "--no-patch-list")
            options.patchList = false;
        else if (option == "--no-device-pages")
            options.devicePages = false;
        else
            return terminal.usageError("unknown option " + option);
    }
    // Parses the bytes already in `input`, with no second read of the file; the wrapper makes a
    // parse error name the path.
    PresetIndex index(readingInput(list[1], [&] {
        return PresetParser::parse(std::string_view(input.bytes), input.fileName, input.modified);
    }));
    attachNetwork(index);
    refuseInputAsOutput(list[2]);  // before the drawing, which may take long
    // Must outlive the drawing below. Starting it this late spares refused commands the cost.
    GuiForMode gui;
    const size_t n = writePdf(list[2], Reports::patchReport(index, options));
    terminal.report("wrote " + list[2] + " (" + std::to_string(n) + " bytes)");
    return 0;
}

int changesPdf(const std::vector<std::string>& list, Terminal& terminal) {
    // Exactly four, as this mode takes no options: a fifth argument is a usage error.
    if (list.size() != 4) return terminal.usageError("--compare-pdf needs <older.xml> <newer.xml> <out.pdf>");
    const PresetDiff diff = loadDiff(list[1], list[2]);
    refuseInputAsOutput(list[3]);
    GuiForMode gui;
    const size_t n = writePdf(list[3], Reports::compareReport(diff));
    terminal.report("wrote " + list[3] + " (" + std::to_string(n) + " bytes, " + changeCount(diff.changes.size()) + ")");
    return 0;
}

}  // namespace

std::optional<int> dantePdfMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.empty()) return std::nullopt;
    if (list.front() == "--pdf") return patchReportPdf(list, terminal);
    if (list.front() == "--compare-pdf") return changesPdf(list, terminal);
    return std::nullopt;
}

}  // namespace rigmere::CLI

#endif  // RIGMERE_NO_PDF
