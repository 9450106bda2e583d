/*
 * Turns intercom saves into PDF reports, one save into a report of its configuration or two into a
 * report of their changes. After the argument count, both paths find out whether the input is an
 * intercom document and answer none if it is not, so that the caller can offer the same arguments
 * elsewhere. Once the kind is settled, they refuse an output that is also an input, start a GUI
 * application, draw into memory and then write.
 */
#include "app/IntercomPdfCommands.h"

#ifdef RIGMERE_NO_PDF

// A build without the drawing layer makes no PDFs.
std::optional<int> rigmere::CLI::intercomPdfMode(const std::vector<std::string>&, Terminal&) {
    return std::nullopt;
}

#else

#include <QGuiApplication>
#include <memory>

#include "app/CommandLine.h"
#include "app/GuiForMode.h"
#include "app/InputFile.h"
#include "app/OutputFile.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "util/UserError.h"

namespace rigmere::CLI {
namespace {

// An empty document is the renderer's only sign that no PDF could be made;
// writing it out would report a failure as a success.
void writePdf(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) throw UserError("The PDF for \u201C" + path + "\u201D couldn\u2019t be drawn.");
    savePdf(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::optional<int> rolesPdf(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() < 3) return terminal.usageError("--pdf needs <preset.xml> <out.pdf>");
    auto file = readingInput(list[1], [&] { return readIntercom(readWholeFile(list[1])); });
    // Comes before the options are judged: `--no-map`, say, belongs to preset reports and would be
    // called unknown here.
    if (!file) return std::nullopt;
    IntercomReportOptions options;
    for (size_t i = 3; i < list.size(); ++i) {
        if (list[i] == "--no-approval-mark")
            options.approvalMark = false;
        else if (list[i] == "--no-channels")
            options.channels = false;
        else if (list[i] == "--no-notes")
            options.notes = false;
        else
            return terminal.usageError("unknown option " + list[i]);
    }
    // Throws for a file of logs alone, before a GUI application is started or the output touched.
    auto index = configuration(file);
    refuseInputAsOutput(list[2]);  // before the drawing, which may take long
    GuiForMode gui;
    const QByteArray pdf = Reports::intercomReport(*index, notes(), options, file->stations());
    writePdf(list[2], pdf);
    terminal.report("wrote " + list[2] + " (" + std::to_string(pdf.size()) + " bytes)");
    return 0;
}

std::optional<int> changesPdf(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() != 4) return terminal.usageError("--compare-pdf needs <older.xml> <newer.xml> <out.pdf>");
    std::optional<IntercomDiff> diff = intercomDiff(list[1], list[2]);
    // None speaks of the older input alone: an intercom save compared with something else has
    // already thrown.
    if (!diff) return std::nullopt;
    refuseInputAsOutput(list[3]);
    // Has to exist before the report is drawn and stay alive until it is done.
    GuiForMode gui;
    const QByteArray pdf = Reports::intercomChangesReport(*diff, notes());
    writePdf(list[3], pdf);
    terminal.report("wrote " + list[3] + " (" + std::to_string(pdf.size()) + " bytes, " +
                    changeCount(diff->changes.size()) + ")");
    return 0;
}

}  // namespace

std::optional<int> intercomPdfMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.empty()) return std::nullopt;
    if (list.front() == "--pdf") return rolesPdf(list, terminal);
    if (list.front() == "--compare-pdf") return changesPdf(list, terminal);
    return std::nullopt;
}

}  // namespace rigmere::CLI

#endif  // RIGMERE_NO_PDF
