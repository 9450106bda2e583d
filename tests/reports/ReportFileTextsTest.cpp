// Names holding a bell, a tab, a line feed, NEL, CSI and DEL, as a hostile or
// careless file may write them, in the texts the four reports draw and in
// each PDF's title: every control shows as U+FFFD, never as a box, a gap or
// a line break of the file's own. Only the reports' own breaks (one port a
// line, the summary's lines, the lines of a note) break lines. The lists keep
// the names as the files write them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../drawing/FakeTextEngine.h"
#include "IntercomReportFixtures.h"
#include "intercom/IntercomCsv.h"
#include "preset/PresetCsv.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "reports/PatchReport.h"

using namespace rigmere;

namespace {

// Each of these shows as one U+FFFD.
const std::string controls = "\a\t\n\u0085\u009B\x7F";
const std::string replacements = "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD";

std::string dirty(const std::string& word) { return word + controls + "end"; }
std::string shown(const std::string& word) { return word + replacements + "end"; }
// As the running header shows it, in capitals.
std::string shownUpper(const std::string& word) { return word + replacements + "END"; }

// What a report drew, and the title its PDF carries.
struct Drawn {
    std::vector<std::string> texts;
    std::string title;

    size_t count(const std::string& text) const { return size_t(std::count(texts.begin(), texts.end(), text)); }
};

// The PDF's Title as poppler reads it.
std::string pdfTitle(const QByteArray& pdf) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    FILE* pipe = ::popen(("pdfinfo -enc UTF-8 '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    const size_t at = out.find("Title:");
    if (at == std::string::npos) return {};
    const size_t from = out.find_first_not_of(' ', at + 6);
    return out.substr(from, out.find('\n', from) - from);
}

Drawn drawn(const std::function<QByteArray(PDFRender::Passes*)>& render) {
    static const fakes::FakeTextEngine engine;
    ComposerRecording recording;
    PDFRender::Passes passes;
    passes.engine = &engine;
    passes.drawingRecording = &recording;
    const QByteArray pdf = render(&passes);
    Drawn out;
    for (const QString& text : recording.texts()) out.texts.push_back(text.toStdString());
    out.title = pdfTitle(pdf);
    return out;
}

bool holdsControl(const std::string& text) {
    const QString s = QString::fromStdString(text);
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F);
    });
}

// Every text is free of controls; a text that breaks its line (U+2028, as
// the composer lays a break out) is one of `broken`; each of `expected` is
// drawn.
void expectShown(const Drawn& report, const std::vector<std::string>& expected,
                 const std::vector<std::string>& broken, const std::string& title) {
    for (const std::string& text : report.texts) {
        EXPECT_FALSE(holdsControl(text)) << text;
        if (text.find("\u2028") != std::string::npos) {
            EXPECT_NE(std::find(broken.begin(), broken.end(), text), broken.end()) << text;
        }
    }
    for (const std::string& text : expected) EXPECT_GE(report.count(text), 1u) << text;
    for (const std::string& text : broken) EXPECT_GE(report.count(text), 1u) << text;
    EXPECT_EQ(report.title, title);
}

IntercomSystem dirtySystem() {
    IntercomRole lx = reporttest::role(1, dirty("LX"), 1);
    lx.keys[0] = reporttest::channelKey(1, dirty("Stage"));
    lx.units = {dirty("Pack")};
    IntercomSystem system = reporttest::makeSystem({lx});
    system.name = dirty("Show");
    system.fileName = dirty("save");
    system.channels[0].name = dirty("Stage");
    system.channels[0].ports = {{dirty("2W"), "Talk-Listen"}, {"4W 1", "Talk"}};
    return system;
}

TEST(ReportFileTexts, IntercomRolesReportShowsEveryControlAsAReplacement) {
    const IntercomIndex index(dirtySystem());
    FileNotes notes;
    notes.text = "First\a\nSecond";
    notes.set("channel", 1, "Used\afor\nstage");
    const Drawn report = drawn([&](PDFRender::Passes* passes) {
        return Reports::intercomReport(index, notes, IntercomReportOptions{}, nullptr, passes);
    });
    expectShown(report,
                {shown("Show"), shown("LX"), shown("Stage"), shown("Pack"), shown("save"),
                 "read from " + shown("save")},
                {"First\uFFFD\u2028Second", "Used\uFFFDfor\u2028stage", shown("2W") + "\u2028" + "4W 1 (Talk only)"},
                shown("Show") + " \u2014 Intercom roles by department");
    // The running header of each page.
    EXPECT_GE(report.count(shownUpper("SHOW")), 2u);

    // The list keeps the save's names.
    const std::string list = CSV::intercomChannels(index, notes);
    EXPECT_NE(list.find(dirty("Stage")), std::string::npos);
    EXPECT_EQ(list.find("\uFFFD"), std::string::npos);
}

TEST(ReportFileTexts, IntercomChangesReportShowsEveryControlAsAReplacement) {
    IntercomSystem older = dirtySystem();
    older.fileName = dirty("older");
    IntercomDiff diff;
    diff.older = std::make_shared<const IntercomIndex>(older);
    diff.newer = std::make_shared<const IntercomIndex>(dirtySystem());
    IntercomChange change;
    change.area = IntercomChangeArea::role;
    change.kind = ChangeKind::changed;
    change.department = dirty("LX");
    change.subject = dirty("Desk");
    change.field = dirty("Key A");
    change.before = dirty("Stage");
    change.after = dirty("Main");
    diff.changes = {change};
    change.area = IntercomChangeArea::channel;
    diff.changes.push_back(change);
    const Drawn report =
        drawn([&](PDFRender::Passes* passes) { return Reports::intercomChangesReport(diff, FileNotes{}, passes); });
    expectShown(report,
                {shown("Show") + " \u2014 changes", shownUpper("SHOW"), shown("LX"), shown("Desk"), shown("Key A"),
                 shown("Stage"), shown("Main"), shown("older"), shown("older") + " \u2192 " + shown("save")},
                {}, shown("Show") + " \u2014 Intercom changes");
}

// A preset whose names carry the controls: "Stage…" feeds "FOH" and is
// heard from the absent "Ghost…" too.
Preset dirtyPreset() {
    Device stage;
    stage.name = dirty("Stage");
    stage.manufacturerName = "Halden";
    stage.modelName = dirty("IO");
    stage.txChannels.emplace_back(1, "audio", dirty("Out"));
    Device foh;
    foh.name = "FOH";
    foh.manufacturerName = "Halden";
    foh.modelName = "IO-8";
    foh.rxChannels.emplace_back(1, "audio", dirty("In"), dirty("Stage"), dirty("Out"));
    foh.rxChannels.emplace_back(2, "audio", "In 2", dirty("Ghost"), "Out 1");
    Preset preset;
    preset.name = dirty("Rig");
    preset.fileName = dirty("rig");
    preset.devices = {stage, foh};
    return preset;
}

TEST(ReportFileTexts, PatchReportShowsEveryControlAsAReplacement) {
    const PresetIndex index(dirtyPreset());
    const Drawn report = drawn([&](PDFRender::Passes* passes) {
        return Reports::patchReport(index, PatchReportOptions{}, Instant{1710000000000000}, passes);
    });
    std::string summary;
    for (const std::string& text : report.texts)
        if (text.rfind("Sample rates:", 0) == 0) summary = text;
    ASSERT_FALSE(summary.empty());
    EXPECT_NE(summary.find(shown("Ghost")), std::string::npos) << summary;
    expectShown(report,
                {shown("Rig"), shownUpper("RIG"), shown("rig"), shown("Stage"), shown("Out"), shown("In"),
                 shown("Ghost"), "Halden " + shown("IO"), shown("Stage") + " \u2014 Halden " + shown("IO")},
                {summary}, shown("Rig") + " \u2014 Patch report");

    const std::string list = CSV::patchList(index);
    EXPECT_NE(list.find(dirty("Stage")), std::string::npos);
    EXPECT_EQ(list.find("\uFFFD"), std::string::npos);
}

TEST(ReportFileTexts, PatchChangesReportShowsEveryControlAsAReplacement) {
    Preset older = dirtyPreset();
    older.fileName = dirty("older");
    older.devices[1].rxChannels[0].subscribedChannel = dirty("Was");
    const PresetDiff diff = PresetDiff::compare(older, dirtyPreset());
    ASSERT_FALSE(diff.changes.empty());
    const Drawn report = drawn(
        [&](PDFRender::Passes* passes) { return Reports::compareReport(diff, Instant{1710000000000000}, passes); });
    expectShown(report,
                {shownUpper("RIG"), shown("older"), shown("rig"), shown("older") + " \u2192 " + shown("rig"),
                 "Subscription \u00B7 " + shown("In"), shown("Was") + "@" + shown("Stage")},
                {}, shown("Rig") + " \u2014 Patch changes");
}

}  // namespace
