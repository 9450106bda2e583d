// What tells records of one name apart (" · 2 of 3", " · 3 of 3 in the older
// save", a device kind, the model between a name and its place) stands whole
// on one line of its cell in the reports' tables, as it does in the windows'
// cells, and on the line of the name's last word: where the text does not
// fit its column, the name wraps before that word. Where the two cannot
// share a line, the line before ends with the tell's separator: no line
// begins with it. An address is never broken inside its number, and a name
// of two directions that wraps reads in its own order on every line. Read
// from the lines each text is drawn in, over names of growing length, so
// that some of them reach a line's end inside the tell; from where the
// drawing put each run of text; and from the PDF itself, which holds those
// lines as ordinary text. Every report of generated twins and of the rig
// files the project ships and holds is read so.
//
// A model and a type stand whole on one line of their cells (the
// cell wraps between them, its column widening within the page), as does a
// tell with the name's last word; no line begins with a separator " · "
// or the slash between two counts.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../drawing/ReadingOrder.h"
#include "../fixtures/intercom/TwinRoleSave.h"
#include "../fixtures/live/TwinSupportExport.h"
#include "../fixtures/preset/TripletPreset.h"
#include "../fixtures/preset/TwinPreset.h"
#include "IntercomReportFixtures.h"
#include "drawing/PdfRender.h"
#include "drawing/TextEngine.h"
#include "drawing/TextStyle.h"
#include "drawing/TextCut.h"
#include "intercom/IntercomDiff.h"
#include "intercom/IntercomFile.h"
#include "network/NetworkModel.h"
#include "preset/PresetParser.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "reports/PatchReport.h"
#include "util/QuotedText.h"

using namespace rigmere;

namespace {

constexpr Instant drawnAt{1710000000000000};

struct Drawn {
    ComposerRecording recording;
    std::vector<test::DrawnRun> runs;  // where the drawing put each run of text
    QByteArray pdf;
};

Drawn drawn(const std::function<QByteArray(PDFRender::Passes*)>& render) {
    Drawn out;
    out.recording.keepLines = true;
    test::RunRecorder traced;
    PDFRender::Passes passes;
    passes.drawingRecording = &out.recording;
    passes.tracing = &traced;
    out.pdf = render(&passes);
    out.runs = traced.runs();
    return out;
}

Preset amps(const std::vector<std::string>& models, int alike, const std::string& fileName,
            const std::string& name = "Amp") {
    std::string xml = tripletpreset::presetXml(models, alike);
    for (size_t at = 0; (at = xml.find("<name>Amp</name>", at)) != std::string::npos; at += name.size())
        xml.replace(at, 16, "<name>" + name + "</name>");
    return PresetParser::parse(std::string_view(xml), fileName, std::nullopt);
}

// Amplifiers in threes written as real rigs write them: a name of several
// words, a maker, a model and an interface's type of two words each, and
// addresses on both networks.
Preset realRigs(int alike, const std::string& fileName) {
    std::string xml = tripletpreset::presetXml({"D 20:4L", "D 80:4L"}, alike);
    for (size_t at = 0; (at = xml.find("<name>Amp</name>", at)) != std::string::npos;)
        xml.replace(at, 16, "<name>Left Right FOH Amp</name>");
    int amp = 0;
    const std::string model = "<manufacturer_name>Kestrel</manufacturer_name>\n    <model_name>D ";
    for (size_t at = 0; (at = xml.find(model, at)) != std::string::npos;) {
        const std::string address = "192.168.10." + std::to_string(16 + amp);
        xml.replace(at, model.size(),
                    "<manufacturer_name>Fjord.akustik</manufacturer_name>\n    <device_type_string>Kingsbridge II"
                    "</device_type_string>\n    <interface network=\"0\"><ipv4_address mode=\"static\" address=\"" +
                        address + "\" netmask=\"255.255.255.0\"/></interface>\n    <model_name>D ");
        at += model.size();
        ++amp;
    }
    return PresetParser::parse(std::string_view(xml), fileName, std::nullopt);
}

Drawn changesOfRealRigs() {
    const PresetDiff diff = PresetDiff::compare(realRigs(3, "monday.xml"), realRigs(2, "tuesday.xml"));
    return drawn([&](PDFRender::Passes* passes) { return Reports::compareReport(diff, drawnAt, passes); });
}

Drawn reportOfRealRigs() {
    const PresetIndex index(realRigs(3, "rigs.xml"));
    PatchReportOptions options;
    options.map = options.networkMap = options.flowDiagrams = false;
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, options, drawnAt, passes); });
}

// The changes PDF of a rig of amplifiers in threes, the third of each model
// gone from the newer save: its rows name that one "in the older save".
Drawn changesOfTriplets(const std::string& name) {
    const std::vector<std::string> models = tripletpreset::growingModels(24);
    const PresetDiff diff =
        PresetDiff::compare(amps(models, 3, "monday.xml", name), amps(models, 2, "tuesday.xml", name));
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

// The report and the changes of two stage racks of one long name and model.
Drawn reportOfLongRacks() {
    const PresetIndex index(PresetParser::parse(
        std::string_view(twinpreset::presetXml("2000", twinpreset::longRackNaming())), "racks.xml", std::nullopt));
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, {}, drawnAt, passes); });
}

Drawn changesOfLongRacks() {
    const auto racks = [](const std::string& latency, const std::string& fileName) {
        return PresetParser::parse(std::string_view(twinpreset::presetXml(latency, twinpreset::longRackNaming())),
                                   fileName, std::nullopt);
    };
    const PresetDiff diff = PresetDiff::compare(racks("1000", "monday.xml"), racks("2000", "tuesday.xml"));
    return drawn([&](PDFRender::Passes* passes) { return Reports::compareReport(diff, drawnAt, passes); });
}

// The report of a support-data export holding two pairs of devices of one
// name, one pair's name holding an override, with the network monitor's
// system that places them.
Drawn reportOfSupportTwins() {
    PresetIndex index(PresetParser::parse(std::string_view(twinsupport::supportZip()), "twin-amps.zip", std::nullopt));
    index.setNetwork(NetworkSource::match(NetworkSource::read(twinsupport::systemJson(), "twin-amps-system.json"),
                                          index.preset()));
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, {}, drawnAt, passes); });
}

// Devices whose two interfaces have addresses of every length, up to the
// widest an address can be.
Drawn reportOfAddresses() {
    const std::vector<std::string> addresses{"10.0.0.5", "192.168.20.10", "172.16.100.200", "255.255.255.255"};
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<preset version=\"2.1.0\">\n  <name>Addresses</name>\n";
    for (size_t i = 0; i < addresses.size(); ++i)
        for (const char* mode : {"static", "dynamic"}) {
            const std::string n = std::to_string(i) + mode;
            xml += "  <device>\n    <name>Stage Box " + n + "</name>\n    <instance_id><device_id>001DC1FFFE00" +
                   (mode[0] == 's' ? "1" : "2") + std::to_string(i) +
                   "00</device_id><process_id>0</process_id></instance_id>\n"
                   "    <manufacturer_name>Kestrel</manufacturer_name>\n    <model_name>SB 32</model_name>\n"
                   "    <interface network=\"0\"><ipv4_address mode=\"" + mode + "\" address=\"" + addresses[i] +
                   "\" netmask=\"255.255.255.0\" gateway=\"" + addresses[i] + "\"/></interface>\n"
                   "    <interface network=\"1\"><ipv4_address mode=\"" + mode + "\" address=\"" +
                   addresses[addresses.size() - 1 - i] + "\" netmask=\"255.255.0.0\"/></interface>\n  </device>\n";
        }
    const PresetIndex index(PresetParser::parse(std::string_view(xml + "</preset>\n"), "addresses.xml", std::nullopt));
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

// The roles report and the changes of a set of roles of one id and a long
// name on three kinds of station, the newer save changing one's settings.
std::shared_ptr<const IntercomIndex> producerSave(int helixHeadphoneGain) {
    const std::string save = intercomtest::twinRoleSave({.helixNet = true,
                                                         .helixHeadphoneGain = helixHeadphoneGain,
                                                         .producer = "FS-PM Producer Stage Left Second Unit Backup"});
    const auto file = std::make_shared<const IntercomFile>(save, "producer.cca", std::nullopt);
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

Drawn rolesOfProducerTwins() {
    const auto index = producerSave(5);
    IntercomReportOptions options;
    options.channels = true;
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomReport(*index, {}, options, nullptr, passes); });
}

Drawn changesOfProducerTwins() {
    const IntercomDiff diff = IntercomDiff::compare(producerSave(-3), producerSave(5));
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomChangesReport(diff, {}, passes); });
}

// Names of two directions, long enough to wrap in a role's cell and in the
// lists of a channel's holders: one Latin at first, one Hebrew, no word of
// one in the other.
const QString latinFirst = QStringLiteral(
    "FS-PM \u05DE\u05E4\u05D9\u05E7 \u05E8\u05D0\u05E9\u05D9 \u05E9\u05DC \u05D4\u05D4\u05E4\u05E7\u05D4 Deputy "
    "Production Manager for the Touring Company");
const QString hebrewFirst = QStringLiteral(
    "\u05DE\u05E0\u05D4\u05DC \u05D4\u05E1\u05D9\u05D5\u05E8 Assistant Stage Director \u05D1\u05E1\u05D9\u05D1\u05D5\u05D1 "
    "\u05D4\u05D0\u05E8\u05E6\u05D9 Road Crew");

std::vector<IntercomRole> mixedRoles(bool renamed) {
    std::vector<IntercomRole> roles = reporttest::departmentRoles("PM", 3);
    roles.push_back(reporttest::role(7, renamed ? latinFirst.toStdString() : "PM Deputy"));
    roles.push_back(reporttest::role(8, renamed ? hebrewFirst.toStdString() : "PM Stage"));
    return roles;
}

Drawn rolesOfMixedNames() {
    const auto index = reporttest::indexOf(mixedRoles(true));
    IntercomReportOptions options;
    options.channels = true;
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomReport(*index, {}, options, nullptr, passes); });
}

Drawn changesOfMixedNames() {
    const IntercomDiff diff =
        IntercomDiff::compare(reporttest::indexOf(mixedRoles(false)), reporttest::indexOf(mixedRoles(true)));
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomChangesReport(diff, {}, passes); });
}

// The rig files the project ships.
std::string example(const std::string& name) {
    std::ifstream in(std::string(RIGMERE_EXAMPLES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Preset examplePreset(const std::string& name) {
    return PresetParser::parse(std::string_view(example(name)), name, std::nullopt);
}

std::shared_ptr<const IntercomIndex> exampleConfiguration(const std::string& name) {
    const auto file = std::make_shared<const IntercomFile>(example(name), name, std::nullopt);
    if (!file->index()) return nullptr;
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

// The models and types of the presets' devices, as their cells show them.
std::vector<QString> wholesOf(const std::vector<Preset>& presets) {
    std::vector<QString> out;
    for (const Preset& preset : presets)
        for (const Device& device : preset.devices)
            for (const std::string* piece : {&device.modelName, &device.deviceTypeString}) {
                const QString shown = QString::fromStdString(text::shownFileText(*piece));
                if (!shown.isEmpty() && std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
            }
    return out;
}

// The rig files the tests hold, under tests/fixtures.
Preset heldPreset(const std::string& path) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string name = path.substr(path.rfind('/') + 1);
    return PresetParser::parse(std::string_view(bytes.str()), name, std::nullopt);
}

Drawn reportOfHeld(const std::string& path, const std::string& system = {}) {
    PresetIndex index(heldPreset(path));
    PatchReportOptions options;
    if (!system.empty()) {
        index.setNetwork(NetworkSource::match(
            NetworkSource::open(std::string(RIGMERE_FIXTURES) + "/" + system), index.preset()));
        options.map = false;
    }
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, options, drawnAt, passes); });
}

Drawn changesOfHeld(const std::string& older, const std::string& newer) {
    const PresetDiff diff = PresetDiff::compare(heldPreset(older), heldPreset(newer));
    return drawn([&](PDFRender::Passes* passes) { return Reports::compareReport(diff, drawnAt, passes); });
}

// With a network monitor's system file, the report has its network section
// and map, and its tables their network columns; the signal-flow map is the
// one the report without it draws.
Drawn reportOfExample(const std::string& name, const std::string& system = {}) {
    PresetIndex index(examplePreset(name));
    PatchReportOptions options;
    if (!system.empty()) {
        index.setNetwork(NetworkSource::match(
            NetworkSource::open(std::string(RIGMERE_EXAMPLES) + "/" + system), index.preset()));
        options.map = false;
    }
    return drawn([&](PDFRender::Passes* passes) { return Reports::patchReport(index, options, drawnAt, passes); });
}

Drawn changesOfExamples(const std::string& older, const std::string& newer) {
    const PresetDiff diff = PresetDiff::compare(examplePreset(older), examplePreset(newer));
    return drawn([&](PDFRender::Passes* passes) { return Reports::compareReport(diff, drawnAt, passes); });
}

Drawn rolesOfExample(const std::string& name) {
    const auto index = exampleConfiguration(name);
    EXPECT_TRUE(index) << name;
    if (!index) return {};
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomReport(*index, {}, {}, nullptr, passes); });
}

Drawn intercomChangesOfExamples(const std::string& older, const std::string& newer) {
    const IntercomDiff diff = IntercomDiff::compare(exampleConfiguration(older), exampleConfiguration(newer));
    return drawn([&](PDFRender::Passes* passes) { return Reports::intercomChangesReport(diff, {}, passes); });
}

// What a report must hold whole, and what it must hold at least.
struct Expect {
    int tells = 0;                    // tells the report holds at least
    QString tell;                     // the words of one tell the PDF must show on one line
    std::vector<QString> models;      // models between a name and its place
    std::vector<QString> mixedNames;  // names of two directions that must read in order
    int addresses = 0;                // addresses the report holds at least
    std::vector<QString> wholes;      // models and types a line must not break, as shown
    // How wide a table's column can grow within this report's pages for
    // what a cell keeps on one line: what is no wider is kept so.
    double columnsGrowTo = 80;
};

struct Read {
    int tells = 0, models = 0, addresses = 0, wholes = 0;
    std::vector<std::string> faults;
};


// Where each line of a drawn text stands in the text.
std::vector<std::pair<qsizetype, qsizetype>> lineSpans(const RecordedItem& item, std::vector<std::string>& faults) {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype at = 0;
    for (const QString& line : item.lines) {
        const qsizetype found = item.text.indexOf(line, at);
        if (found < 0) {
            faults.push_back("a line not of its text: " + line.toStdString());
            break;
        }
        spans.emplace_back(found, found + line.size());
        at = found + line.size();
    }
    return spans;
}

// Whether a piece of a text fits one line of the text's box, as the bolder
// of the table cells' faces measures it (what fits in it fits in the
// others), or as another face does.
bool fitsLine(const QString& piece, const RecordedItem& item, const TextStyle& face = TextStyle::cellStrong()) {
    return TextEngine::shared().measureLine(piece, trackedFont(face)).width <= item.rect.width();
}

// Every tell, model and address of each text the report drew, each on one
// of its text's lines where a line can hold it, and no tell's line begun by
// its separator unless the word before it fills a line.
Read read(const Drawn& report, const Expect& expect) {
    Read out;
    static const QRegularExpression address(QStringLiteral("(?<![\\d.])\\d{1,3}(?:\\.\\d{1,3}){3}(?![\\d.])"));
    for (const RecordedItem& item : report.recording.ofKind(RecordedItem::Kind::text)) {
        const auto spans = lineSpans(item, out.faults);
        const auto lineOf = [&](qsizetype from, qsizetype to) -> const std::pair<qsizetype, qsizetype>* {
            for (const auto& span : spans)
                if (span.first <= from && to <= span.second) return &span;
            return nullptr;
        };
        std::string lines;
        for (const QString& line : item.lines) lines += " | " + line.toStdString();
        const auto whole = [&](const char* what, qsizetype from, qsizetype to) {
            const auto* line = lineOf(from, to);
            if (!line) out.faults.push_back(std::string(what) + " broken across lines: " +
                                            item.text.mid(from, to - from).toStdString() + " in" + lines);
            return line;
        };
        for (const TextCut::Span& tag : TextCut::tagsIn(item.text)) {
            ++out.tells;
            // The tell's words, after its separator " · ".
            const qsizetype from = tag.start + 3, to = tag.start + tag.length;
            const auto* line = whole("a tell", from, to);
            if (!line || line->first != tag.start + 1) continue;
            // Only where the line before, which ends where the tell begins,
            // could not take the separator too.
            const bool filled = line != &spans.front() && (line - 1)->second == tag.start &&
                                !fitsLine(item.text.mid((line - 1)->first, tag.start + 2 - (line - 1)->first), item);
            if (!filled) out.faults.push_back("a line begun by a tell's separator:" + lines);
        }
        for (const QString& model : expect.models) {
            const QString between = QStringLiteral(" \u00B7 ") + model + QStringLiteral(" \u00B7 ");
            for (qsizetype at = item.text.indexOf(between); at >= 0; at = item.text.indexOf(between, at + 1)) {
                ++out.models;
                if (fitsLine(model, item)) whole("a model", at + 3, at + 3 + model.size());
            }
        }
        for (auto it = address.globalMatch(item.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            ++out.addresses;
            whole("an address", match.capturedStart(), match.capturedEnd());
        }
        if (item.lines.size() < 2) continue;
        const auto keptWhole = [&](const QString& piece) {
            static const QFont font = trackedFont(TextStyle::cellStrong());
            return TextEngine::shared().measureLine(piece, font).width <= std::max(item.rect.width(), expect.columnsGrowTo);
        };
        // Each model and type whole, where a column can hold it; a model a
        // tell follows, where a column can hold the two (below): else the
        // model wraps before its last word, which takes the tell.
        // (Each found where it stands as words of its own, not inside a
        // name that begins with it.)
        const auto bounded = [&](qsizetype from, qsizetype to) {
            const auto apart = [](QChar c) { return c.isSpace() || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069); };
            return (from == 0 || apart(item.text[from - 1])) && (to == item.text.size() || apart(item.text[to]));
        };
        std::vector<TextCut::Span> wholes;
        std::vector<QString> pieces = expect.wholes;
        pieces.insert(pieces.end(), expect.models.begin(), expect.models.end());
        for (const QString& piece : pieces)
            for (qsizetype at = item.text.indexOf(piece); at >= 0 && !piece.isEmpty();
                 at = item.text.indexOf(piece, at + piece.size())) {
                if (!bounded(at, at + piece.size())) continue;
                ++out.wholes;
                wholes.push_back({at, piece.size()});
                const auto after = TextCut::tagsIn(QStringView(item.text).mid(at + piece.size(), 96));
                const bool told = !after.empty() && after.front().start == 0;
                if (!told && keptWhole(piece)) whole("a model or type", at, at + piece.size());
            }
        // A tell on the line of the name's last word (or of the model
        // before it), no separator left at a line's end between them.
        for (const TextCut::Span& unit : TextCut::keptOnOneLine(item.text, wholes)) {
            if (TextCut::tagsIn(QStringView(item.text).mid(unit.start, unit.length)).empty()) continue;
            if (keptWhole(item.text.mid(unit.start, unit.length)))
                whole("a tell apart from the word before it", unit.start, unit.start + unit.length);
        }
        // No line begins with a separator (or the slash between two
        // counts), unless the word before it (a model or type whole) fills
        // a line.
        for (size_t i = 1; i < item.lines.size() && i < spans.size(); ++i) {
            const bool slash = item.lines[i].startsWith(QStringLiteral("/ "));
            if (!item.lines[i].startsWith(QChar(0x00B7)) && !slash) continue;
            qsizetype end = spans[i].first, start = 0;
            while (end > 0 && item.text[end - 1].isSpace()) --end;
            for (start = end; start > 0 && !item.text[start - 1].isSpace();) --start;
            for (const TextCut::Span& piece : wholes)
                if (piece.start < start && start < piece.start + piece.length &&
                    fitsLine(item.text.mid(piece.start, piece.length), item, TextStyle::cell()))
                    start = piece.start;
            if (fitsLine(item.text.mid(start, end - start) + (slash ? QStringLiteral(" /") : QStringLiteral(" \u00B7")), item))
                out.faults.push_back("a line begun by a separator:" + lines);
        }
    }
    // A role's first word is its department, which the lists of a channel's
    // holders write before its name: the order is read from the words after.
    for (const QString& name : expect.mixedNames)
        for (const std::string& fault : test::outOfOrder(report.runs, name, 3, 1))
            out.faults.push_back("out of order: " + fault);
    return out;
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

// Marks the name step adds are not read back as text, and a ligature the
// face drew is read back as the letters it joins.
QString withoutBidiControls(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E\u2066-\u2069]")));
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

std::vector<QString> modelsOf(const std::vector<std::string>& models) {
    std::vector<QString> out;
    for (const std::string& model : models) out.push_back(QString::fromStdString(model));
    return out;
}

struct Case {
    const char* report;
    std::function<Drawn()> draw;
    Expect expect;
};

// Each report of `cases` drawn and read: what it must hold whole, and the
// lines that say which record of a name a row is about, in the PDF itself.
void checkEach(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const Drawn report = c.draw();
        ASSERT_TRUE(report.pdf.startsWith("%PDF"));
        ASSERT_FALSE(report.runs.empty());
        const Read found = read(report, c.expect);
        EXPECT_GE(found.tells, c.expect.tells) << "the report names its twins with their tells";
        if (!c.expect.models.empty()) {
            EXPECT_GT(found.models, 0) << "the report names its twins with their models";
        }
        EXPECT_GE(found.addresses, c.expect.addresses);
        if (!c.expect.wholes.empty()) {
            EXPECT_GT(found.wholes, 0) << "the report names its devices' makers, models and types";
        }
        for (const std::string& fault : found.faults) ADD_FAILURE() << fault;
        if (c.expect.tell.isEmpty()) continue;

        // The PDF draws those lines, as ordinary text: no no-break blank
        // stands in for a blank in it.
        const QStringList lines = pdfLines(report.pdf);
        ASSERT_GT(lines.size(), 1);
        QStringList pdfRead;
        for (const QString& line : lines) pdfRead << withoutBidiControls(line);
        for (const QString& line : lines) EXPECT_FALSE(line.contains(QChar::Nbsp)) << line.toStdString();
        int shown = 0;
        for (const RecordedItem& item : report.recording.ofKind(RecordedItem::Kind::text)) {
            if (!item.text.contains(c.expect.tell)) continue;
            for (const QString& line : item.lines) {
                const QString drawnLine = withoutBidiControls(line);
                if (!drawnLine.contains(c.expect.tell)) continue;
                ++shown;
                // What an override turns the PDF holds in the order drawn.
                if (item.text.contains(QChar(0x202D)) || item.text.contains(QChar(0x202E))) continue;
                EXPECT_TRUE(std::any_of(pdfRead.begin(), pdfRead.end(),
                                        [&](const QString& l) { return l.contains(drawnLine); }))
                    << "a line drawn that the PDF does not hold: " << drawnLine.toStdString();
            }
        }
        EXPECT_GT(shown, 0) << c.expect.tell.toStdString();
    }
}

}  // namespace

TEST(TwinTellLines, EveryReportKeepsEachTellOnOneLineOfItsCell) {
    const std::vector<QString> growing = modelsOf(tripletpreset::growingModels(24));
    const QString olderSave = QStringLiteral("3 of 3 in the older save");
    const std::vector<QString> realWholes = wholesOf({realRigs(3, "rigs.xml")});
    const std::vector<Case> cases{
        {"changes of three alike, the third removed", [] { return changesOfTriplets("Amp"); },
         {24, olderSave, growing}},
        {"changes of three alike of a long name", [] { return changesOfTriplets("Left_Right_FOH_Amp"); },
         {24, olderSave, growing}},
        {"changes of three alike of a name holding an override",
         [] { return changesOfTriplets("Left_Right\u202EFOH_Amp"); }, {24, olderSave, growing}},
        {"report of two alike", reportOfPairs, {24, QStringLiteral("1 of 2"), growing}},
        {"report of two racks of a long name", reportOfLongRacks,
         {2, QStringLiteral("1 of 2"), {QStringLiteral("SB-3224-D2 Stage Rack Mk II")}}},
        {"changes of two racks of a long name", changesOfLongRacks, {1, QStringLiteral("2 of 2")}},
        {"report of addresses of every length", reportOfAddresses, {.addresses = 16}},
        {"report of a support export of twins", reportOfSupportTwins,
         {4, QStringLiteral("1 of 2"), {QString::fromStdString(twinsupport::boxModel)}, {}, 4}},
        {"intercom roles of a long name on three kinds of station", rolesOfProducerTwins,
         {3, QStringLiteral("HelixNet beltpack")}},
        {"intercom changes of a long name on three kinds of station", changesOfProducerTwins,
         {1, QStringLiteral("HelixNet beltpack")}},
        {"intercom changes of roles sharing an id and a name", changesOfIntercomTwins,
         {24, QStringLiteral("FreeSpeak Edge beltpack")}},
        {"intercom roles of roles sharing an id and a name", rolesOfIntercomTwins,
         {24, QStringLiteral("HelixNet beltpack")}},
        {"changes of three real rigs of a name of several words, the third removed", changesOfRealRigs,
         {2, olderSave, {}, {}, 2, realWholes, 200}},
        {"report of three real rigs of a name of several words", reportOfRealRigs,
         {6, QStringLiteral("1 of 3"), {}, {}, 6, realWholes, 200}},
        {"intercom roles of names of two directions", rolesOfMixedNames, {.mixedNames = {latinFirst, hebrewFirst}}},
        {"intercom changes of names of two directions", changesOfMixedNames, {.mixedNames = {latinFirst, hebrewFirst}}},
    };
    checkEach(cases);
}

// The same of every report the rig files the project ships make, each
// alone and the two of a kind compared.
TEST(TwinTellLines, EveryReportOfTheShippedFilesKeepsItsTellsAndAddressesWhole) {
    const std::string preset = "festival-stage.xml", support = "DanteControllerSupport-20240305-140709.zip";
    const std::vector<QString> wholes = wholesOf({examplePreset(preset), examplePreset(support)});
    const std::vector<Case> cases{
        {"the shipped preset's report", [&] { return reportOfExample(preset); }, {.addresses = 10, .wholes = wholes}},
        // With a network, the devices table's fixed columns leave its
        // shared ones no room to grow.
        {"the shipped preset's report with its network",
         [&] { return reportOfExample(preset, "festival-stage-network.json"); },
         {.addresses = 10, .wholes = wholes, .columnsGrowTo = 0}},
        {"the shipped support export's report", [&] { return reportOfExample(support); },
         {.addresses = 1, .wholes = wholes}},
        {"changes from the shipped support export to the shipped preset",
         [&] { return changesOfExamples(support, preset); }, {.wholes = wholes}},
        {"the shipped intercom save's report", [] { return rolesOfExample("riverside-arena_2024-05-01_14-30.cca"); },
         {}},
        {"the shipped intercom snapshot's report", [] { return rolesOfExample("riverside-arena-support.zip"); }, {}},
        {"changes from the shipped intercom save to its snapshot",
         [] {
             return intercomChangesOfExamples("riverside-arena_2024-05-01_14-30.cca", "riverside-arena-support.zip");
         },
         {}},
    };
    checkEach(cases);
}

// The same of every report the rig files the tests hold make, each alone,
// with the network monitor's system that places one, and the saves of one
// rig compared.
TEST(TwinTellLines, EveryReportOfTheHeldFilesKeepsItsModelsTypesAndTellsWhole) {
    const std::vector<std::string> files{"cli/older.xml", "cli/newer.xml", "cli/older-one-change.xml",
                                         "preset/small-rig.xml", "preset/small-rig-before.xml"};
    std::vector<Preset> presets;
    for (const std::string& file : files) presets.push_back(heldPreset(file));
    const std::vector<QString> wholes = wholesOf(presets);
    std::vector<Case> cases;
    for (const std::string& file : files)
        cases.push_back({file.c_str(), [file] { return reportOfHeld(file); }, {.wholes = wholes}});
    cases.push_back({"cli/older.xml with its network", [] { return reportOfHeld("cli/older.xml", "network/stage-system.json"); },
                     {.wholes = wholes, .columnsGrowTo = 0}});
    cases.push_back({"changes from cli/older.xml to cli/newer.xml",
                     [] { return changesOfHeld("cli/older.xml", "cli/newer.xml"); }, {.wholes = wholes}});
    cases.push_back({"changes from preset/small-rig-before.xml to preset/small-rig.xml",
                     [] { return changesOfHeld("preset/small-rig-before.xml", "preset/small-rig.xml"); },
                     {.wholes = wholes}});
    checkEach(cases);
}
