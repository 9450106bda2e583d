// The window's patch report is the command line's: the same pages and the
// same words for the same file and options, maps included.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sstream>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "app/CommandLine.h"
#include "network/NetworkModel.h"
#include "reports/PatchReport.h"
#include "windows/dante/DanteExporter.h"

using namespace rigmere;

namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

// Returns what the command prints. The deleter closes the pipe on every way out; if it cannot be
// opened the result is empty, which pagesOf() turns into no pages and expectSameReports() rejects.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

// The text of each page; the moments of drawing, which differ between two
// runs a minute apart, read as one mark.
QStringList pagesOf(const QString& pdf) {
    // The layout option keeps text at its place on the page, so a shifted column shows up as a
    // difference as well as a changed word. The final dash sends the text to standard output.
    QString text = QString::fromStdString(run("pdftotext -layout '" + pdf.toStdString() + "' -"));
    static const QRegularExpression moment(QStringLiteral("[A-Z][a-z]{2} \\d{1,2}, \\d{4}( at \\d{1,2}:\\d{2} [AP]M)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The time of day is optional in the pattern, so a date standing alone becomes the same mark;
    // ignoring case catches dates set in capitals.
    text.replace(moment, QStringLiteral("<moment>"));
    QStringList pages = text.split(QChar('\f'));
    // Each page's text ends with a form feed, so two pages split into three parts, the last one
    // empty. Dropping it keeps the count equal to the pages.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// One choice written twice, as flags for the command line and as options for the window. The two
// must say the same, or the reports differ for no fault of the drawing.
struct OptionSet {
    const char* name;
    std::vector<std::string> flags;
    PatchReportOptions options;
};

std::vector<OptionSet> optionSets() {
    PatchReportOptions wide;
    wide.allChannels = true;
    wide.devicePages = false;
    PatchReportOptions lean;
    lean.summary = false;
    lean.sourcesList = false;
    lean.patchList = false;
    return {{"default", {}, PatchReportOptions()},
            {"all channels, no device pages", {"--all-channels", "--no-device-pages"}, wide},
            {"no summary, sources or patch list", {"--no-summary", "--no-sources", "--no-patch-list"}, lean}};
}

// Exports one input through both ways, once for each option set, and compares page by page. A
// failed ASSERT leaves only this helper, which is why it returns void.
void expectSameReports(const std::string& input, const std::optional<std::string>& network) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Kept mutable just until the network is matched to the preset's devices; from then on it is
    // shared as const.
    auto owned = std::make_shared<PresetIndex>(CLI::readPreset(input));
    if (network) owned->setNetwork(NetworkSource::match(NetworkSource::open(*network), owned->preset()));
    std::shared_ptr<const PresetIndex> index = owned;
    CompareModel compare(index);
    DanteExporter exporter(index, compare);
    test::FakePanels fake;
    test::PanelsScope scope(fake);

    int n = 0;
    for (const OptionSet& set : optionSets()) {
        SCOPED_TRACE(set.name);
        const QString windowPdf = dir.filePath(QStringLiteral("window-%1.pdf").arg(n));
        const QString linePdf = dir.filePath(QStringLiteral("line-%1.pdf").arg(n));
        // Raised before anything can fail, and used in both names, so no round reads a PDF left by
        // an earlier one.
        ++n;

        exporter.pdfOptions = set.options;
        fake.pathReplies.push_back(windowPdf);
        exporter.exportPDF(nullptr);
        // The export runs in the background, so neither the file nor errorMessage() tells anything
        // until it has finished.
        ASSERT_TRUE(test::finishExports());
        ASSERT_FALSE(exporter.errorMessage().has_value()) << exporter.errorMessage()->text();

        std::vector<std::string> args;
        // This assignment replaces the whole list, so it has to come before the other arguments
        // are appended.
        if (network) args = {"--network", *network};
        for (const std::string& a : {std::string("--pdf"), input, linePdf.toStdString()}) args.push_back(a);
        for (const std::string& flag : set.flags) args.push_back(flag);
        std::ostringstream out, err;
        ASSERT_EQ(CLI::run(args, out, err), std::optional<int>(0)) << err.str();

        const QStringList fromWindow = pagesOf(windowPdf);
        const QStringList fromLine = pagesOf(linePdf);
        ASSERT_FALSE(fromWindow.isEmpty());
        EXPECT_EQ(fromWindow.size(), fromLine.size());
        // A differing page count is only recorded above and the test goes on, so the shorter
        // report sets the bound.
        for (qsizetype page = 0; page < std::min(fromWindow.size(), fromLine.size()); ++page)
            EXPECT_EQ(fromWindow[page].toStdString(), fromLine[page].toStdString()) << "page " << page + 1;
        // The maps are there: the signal-flow map always, the network map
        // with a network system.
        const QString all = fromWindow.join(QChar('\f'));
        EXPECT_TRUE(all.contains(QStringLiteral("SIGNAL FLOW \u00B7"))) << "no signal-flow map";
        if (network) {
            EXPECT_TRUE(all.contains(QStringLiteral("DANTE NETWORK \u00B7"))) << "no network map";
        }
    }
}

}  // namespace

TEST(DanteReportParity, PresetWithANetworkSystem) {
    expectSameReports(examples + "festival-stage.xml", examples + "festival-stage-network.json");
}

TEST(DanteReportParity, SupportExport) { expectSameReports(examples + "DanteControllerSupport-20240305-140709.zip", std::nullopt); }

// The export draws its report away from the main thread, with a text engine
// of its own; the bytes are those the command line's drawing gives for the
// same file, options and moment. Only the writer's creation date differs.
TEST(DanteReportParity, TheExportedReportHasTheBytesOfTheOneDrawnOnTheMainThread) {
    QTemporaryDir dir;
    auto owned = std::make_shared<PresetIndex>(CLI::readPreset(examples + "festival-stage.xml"));
    owned->setNetwork(NetworkSource::match(NetworkSource::open(examples + "festival-stage-network.json"), owned->preset()));
    std::shared_ptr<const PresetIndex> index = owned;
    CompareModel compare(index);
    DanteExporter exporter(index, compare);
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    // One fixed moment for both drawings; with the clock's time the printed moment could differ
    // between them.
    const Instant moment{1710000000000000};
    // The moment is captured by value, since the function is called later and away from this
    // thread.
    exporter.makeReport = [moment](const PresetIndex& shown, const PatchReportOptions& options) {
        return Reports::patchReport(shown, options, moment);
    };
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    fake.pathReplies.push_back(path);
    exporter.exportPDF(nullptr);
    ASSERT_TRUE(test::finishExports());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto undated = [](QByteArray pdf) {
        static const QRegularExpression created(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)"));
        // Latin-1 maps each byte to one character and back, so the binary parts of the PDF come
        // through the text replacement unchanged.
        return QString::fromLatin1(pdf).replace(created, QStringLiteral("/CreationDate ()")).toLatin1();
    };
    const QByteArray exported = undated(file.readAll());
    const QByteArray drawnHere = undated(Reports::patchReport(*index, exporter.pdfOptions, moment));
    // Without a lower bound, two empty or nearly empty results would count as equal.
    ASSERT_GT(drawnHere.size(), 100000);
    // Compared as a plain truth so that a failure prints the two sizes, not the contents of both
    // PDFs.
    EXPECT_TRUE(exported == drawnHere) << exported.size() << " bytes exported, " << drawnHere.size() << " drawn here";
}
