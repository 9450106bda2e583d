// What tells records of one name apart (" · 2 of 3", " · 3 of 3 in the older
// save", a device kind) stands whole on one line of its cell in the reports'
// tables, as it does in the windows' cells: where the text does not fit its
// column, the name before it wraps and the tell goes on to the next line
// whole. Read from the lines each text is drawn in, over names of growing
// length, so that some of them reach a line's end inside the tell; and from
// the PDF itself, which holds those lines as ordinary text.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../fixtures/preset/TripletPreset.h"
#include "IntercomReportFixtures.h"
#include "drawing/PdfRender.h"
#include "drawing/TextCut.h"
#include "intercom/IntercomDiff.h"
#include "preset/PresetParser.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "reports/PatchReport.h"

using namespace rigmere;

namespace {

constexpr Instant drawnAt{1710000000000000};

struct Drawn {
    ComposerRecording recording;
    QByteArray pdf;
};

Drawn drawn(const std::function<QByteArray(PDFRender::Passes*)>& render) {
    Drawn out;
    out.recording.keepLines = true;
    PDFRender::Passes passes;
    passes.drawingRecording = &out.recording;
    out.pdf = render(&passes);
    return out;
}

Preset amps(const std::vector<std::string>& models, int alike, const std::string& fileName) {
    return PresetParser::parse(std::string_view(tripletpreset::presetXml(models, alike)), fileName, std::nullopt);
}

// The changes PDF of a rig of amplifiers in threes, the third of each model
// gone from the newer save: its rows name that one "in the older save".
Drawn changesOfTriplets() {
    const std::vector<std::string> models = tripletpreset::growingModels(24);
    const PresetDiff diff = PresetDiff::compare(amps(models, 3, "monday.xml"), amps(models, 2, "tuesday.xml"));
    return drawn([&](PDFRender::Passes* passes) { return Reports::compareReport(diff, drawnAt, passes); });
}

// The report of a rig of amplifiers in pairs: its devices, sources, patch
// and device pages name each amplifier with its place.
Drawn reportOfPairs() {
    const PresetIndex index(amps(tripletpreset::growingModels(24), 2, "amps.xml"));
    PatchReportOptions options;
    options.map = options.networkMap = options.flowDiagrams = false;
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, options, drawnAt, passes); });
}

// Beltpack roles of one department and of growing names, each with a role
// of its id and name on another kind of beltpack when `twinned`; every role
// but a spare has the production channel on its keys.
std::vector<IntercomRole> beltpackRoles(bool twinned) {
    std::vector<IntercomRole> roles{reporttest::role(100, "PM spare", 0)};
    std::string name = "PM ";
    for (int i = 0; i < 24; ++i) {
        name += char('a' + i % 26);
        IntercomRole helix = reporttest::role(i + 1, name);
        helix.device = IntercomDevice::known(IntercomDevice::Kind::helixBeltpack);
        helix.type = "helix";
        roles.push_back(helix);
        if (!twinned) continue;
        IntercomRole edge = helix;
        edge.device = IntercomDevice::known(IntercomDevice::Kind::edgeBeltpack);
        edge.type = "edge";
        roles.push_back(edge);
    }
    return roles;
}

// The roles report of twinned roles: its channels page names every holder
// of the production channel with its kind.
Drawn rolesOfIntercomTwins() {
    const auto index = reporttest::indexOf(beltpackRoles(true));
    IntercomReportOptions options;
    options.channels = true;
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomReport(*index, {}, options, nullptr, passes); });
}

// The changes PDF of two intercom saves, the newer adding to each beltpack
// role a role of its id and name on another kind of beltpack: each row names
// its role with the kind.
Drawn changesOfIntercomTwins() {
    const IntercomDiff diff =
        IntercomDiff::compare(reporttest::indexOf(beltpackRoles(false)), reporttest::indexOf(beltpackRoles(true)));
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomChangesReport(diff, {}, passes); });
}

// Each tell of each drawn text that is cut in two by a line's end, with the
// lines the text was drawn in. `tells` counts the tells read.
std::vector<std::string> tellsBroken(const ComposerRecording& recording, int& tells) {
    std::vector<std::string> broken;
    for (const RecordedItem& item : recording.ofKind(RecordedItem::Kind::text)) {
        const std::vector<TextCut::Span> tags = TextCut::tagsIn(item.text);
        if (tags.empty()) continue;
        // Where each line stands in the text.
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        qsizetype at = 0;
        for (const QString& line : item.lines) {
            const qsizetype found = item.text.indexOf(line, at);
            EXPECT_GE(found, 0) << "a line not of its text: " << line.toStdString();
            if (found < 0) break;
            spans.emplace_back(found, found + line.size());
            at = found + line.size();
        }
        for (const TextCut::Span& tag : tags) {
            ++tells;
            // The blank before the separator may end the line before.
            const qsizetype from = tag.start + 1, to = tag.start + tag.length;
            const bool whole = std::any_of(spans.begin(), spans.end(),
                                           [&](const auto& span) { return span.first <= from && to <= span.second; });
            if (whole) continue;
            std::string lines;
            for (const QString& line : item.lines) lines += " | " + line.toStdString();
            broken.push_back(item.text.mid(from, to - from).toStdString() + " in" + lines);
        }
    }
    return broken;
}

// The PDF's text as pdftotext reads it, a line for each line drawn (in the
// order the page draws them, so a cell's lines are not merged with the
// next cell's).
QStringList pdfLines(const QByteArray& pdf) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext -raw -enc UTF-8 '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    return QString::fromStdString(out).split(QRegularExpression(QStringLiteral("[\n\f]")));
}

// Marks the name step adds are not read back as text.
QString withoutBidiControls(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E\u2066-\u2069]")));
    return text.simplified();
}

}  // namespace

TEST(TwinTellLines, EveryReportKeepsEachTellOnOneLineOfItsCell) {
    struct Case {
        const char* report;
        std::function<Drawn()> draw;
        QString tell;  // one tell the report must hold whole
    };
    const std::vector<Case> cases{
        {"changes of three alike, the third removed", changesOfTriplets,
         QStringLiteral("\u00B7 3 of 3 in the older save")},
        {"report of two alike", reportOfPairs, QStringLiteral("\u00B7 1 of 2")},
        {"intercom changes of roles sharing an id and a name", changesOfIntercomTwins,
         QStringLiteral("\u00B7 FreeSpeak Edge beltpack")},
        {"intercom roles of roles sharing an id and a name", rolesOfIntercomTwins,
         QStringLiteral("\u00B7 HelixNet beltpack")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const Drawn report = c.draw();
        ASSERT_FALSE(report.pdf.isEmpty());
        int tells = 0;
        const std::vector<std::string> broken = tellsBroken(report.recording, tells);
        EXPECT_GE(tells, 24) << "the report names its twins with their tells";
        for (const std::string& text : broken) ADD_FAILURE() << "a tell broken across lines: " << text;

        // The PDF draws those lines, as ordinary text: no no-break blank
        // stands in for a blank in it.
        const QStringList lines = pdfLines(report.pdf);
        ASSERT_GT(lines.size(), 1);
        QStringList read;
        for (const QString& line : lines) read << withoutBidiControls(line);
        for (const QString& line : lines) EXPECT_FALSE(line.contains(QChar::Nbsp)) << line.toStdString();
        int found = 0;
        for (const RecordedItem& item : report.recording.ofKind(RecordedItem::Kind::text)) {
            if (!item.text.contains(c.tell)) continue;
            for (const QString& line : item.lines) {
                const QString shown = withoutBidiControls(line);
                if (!shown.contains(c.tell)) continue;
                ++found;
                EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const QString& l) { return l.contains(shown); }))
                    << "a line drawn that the PDF does not hold: " << shown.toStdString();
            }
        }
        EXPECT_GT(found, 0) << c.tell.toStdString();
    }
}
