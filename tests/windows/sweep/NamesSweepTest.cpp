// Every page of every window family, and every report, shows each name of a
// hostile file as itself: no control character or separator reaches the
// screen raw, and no bidirectional control reorders anything beyond its
// name. The pages are those the render mode photographs (PageWalk.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <set>

#include "../../fixtures/sweep/HostileConsole.h"
#include "../../fixtures/sweep/HostileDante.h"
#include "../../fixtures/sweep/HostileIntercom.h"
#include "../../fixtures/sweep/HostileSwitches.h"
#include "PageWalk.h"
#include "ShownTexts.h"
#include "sweep/model/ShownTextRules.h"

namespace rigmere::test {
namespace {

using walk::Family;

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The hostile files of every family, written into `dir`, as the fixtures
// the walk opens: Dante's export with its older list and network system;
// intercom's snapshot with its older save, and its event-log export;
// console's report; the switch rig's folder with the folder before, and
// one switch alone.
std::vector<walk::Fixture> hostileFixtures(const std::string& dir) {
    using namespace sweepfixture;
    std::vector<walk::Fixture> out;
    const auto at = [&](const std::string& name) { return dir + "/" + name; };

    const DanteFiles dante = danteFiles();
    write(at(dante.supportName), dante.support);
    write(at(dante.olderName), dante.older);
    write(at(dante.networkName), dante.network);
    out.push_back({Family::dante, at(dante.supportName), at(dante.olderName), at(dante.networkName), {}});

    const IntercomFiles intercom = intercomFiles();
    write(at(intercom.snapshotName), intercom.snapshot);
    write(at(intercom.olderName), intercom.older);
    write(at(intercom.eventLogName), intercom.eventLog);
    out.push_back({Family::intercom, at(intercom.snapshotName), at(intercom.olderName), std::nullopt, {}});
    out.push_back({Family::intercom, at(intercom.eventLogName), std::nullopt, std::nullopt, {}});

    const ConsoleFiles console = consoleFiles();
    write(at(console.reportName), std::string(console.report.begin(), console.report.end()));
    out.push_back({Family::console, at(console.reportName), std::nullopt, std::nullopt, {}});

    const SwitchFiles switches = switchFiles();
    for (const auto& [folder, files] :
         {std::pair{hostileFileName("rig"), switches.rig}, std::pair{hostileFileName("before"), switches.older}}) {
        QDir().mkpath(QString::fromStdString(at(folder)));
        for (const SwitchFile& file : files) write(at(folder) + "/" + file.name, file.text);
    }
    write(at(switches.single.name), switches.single.text);
    out.push_back({Family::switches, at(hostileFileName("rig")), at(hostileFileName("before")), std::nullopt, {}});
    out.push_back({Family::switches, at(switches.single.name), std::nullopt, std::nullopt, {}});
    return out;
}

// The text around the fault, every character outside printable ASCII written
// as its code, so a report of it is readable in any terminal.
std::string excerpt(const QString& text, size_t at = 0) {
    const std::u32string points = text.toStdU32String();
    const size_t from = at > 40 ? at - 40 : 0;
    std::string out = from ? "…" : "";
    for (size_t i = from; i < points.size() && i < from + 100; ++i) {
        const char32_t cp = points[i];
        if (cp >= 0x20 && cp < 0x7F) {
            out += char(cp);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "<%04X>", unsigned(cp));
            out += code;
        }
    }
    return out + (points.size() > from + 100 ? "…" : "");
}

// The faults found, each place once (a place repeats on every row it has).
class Faults {
public:
    void text(const std::string& where, const QString& text) {
        if (const auto found = ShownTextRules::firstFault(text.toStdString()))
            add(where, ShownTextRules::faultName(found->fault), excerpt(text, found->at));
    }
    void piece(const std::string& where, const PaintedText& piece) {
        if (const auto fault = ShownTextRules::pieceFault(piece.text.toStdString(), piece.rightToLeft, sweepfixture::backward))
            add(where, std::string(ShownTextRules::faultName(*fault)) + (piece.rightToLeft ? " (drawn backwards)" : ""),
                excerpt(piece.text));
    }
    size_t count() const { return count_; }
    std::string report() const {
        std::string out;
        for (const auto& [place, sample] : places_) out += place + "\n      " + sample + "\n";
        return out;
    }

private:
    void add(const std::string& where, const std::string& fault, const std::string& sample) {
        // Rows of one table are one place; another text of a widget class
        // is another place, told by how it begins.
        std::string place = where;
        if (const size_t row = place.find(" row "); row != std::string::npos) {
            const size_t column = place.find(" column ", row);
            place.erase(row, column == std::string::npos ? std::string::npos : column - row);
        } else {
            place += " \"" + sample.substr(0, 12) + "\"";
        }
        place += ": " + fault;
        ++count_;
        places_.try_emplace(place, sample);
    }

    size_t count_ = 0;
    std::map<std::string, std::string> places_;
};

TEST(NamesSweep, EveryPageAndReportShowsEachHostileNameAsItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Faults faults;
    std::set<std::string> walked;
    for (const walk::Fixture& fixture : hostileFixtures(dir.path().toStdString())) {
        const std::string family = walk::familyName(fixture.family);
        walk::walk(fixture, walk::Frame{}, [&](const walk::Visit& visit) {
            const std::string shot = family + " " + visit.shot;
            walked.insert(shot);
            for (const HeldText& held : heldTexts(*visit.root)) faults.text(shot + " " + held.where, held.text);
            for (const PaintedText& piece : paintedTexts(*visit.root)) faults.piece(shot + " painted", piece);
        });
        for (const walk::Pdf& pdf : walk::pdfs(fixture)) {
            const std::string where = family + " " + pdf.name;
            walked.insert(where);
            ASSERT_TRUE(pdf.bytes.startsWith("%PDF")) << where;
            // The composer keeps its own line breaks as line separators; a
            // name's own separator comes with the controls beside it.
            for (const QString& text : pdf.composed.texts())
                faults.text(where + " composed", QString(text).replace(QChar::LineSeparator, QChar('\n')));
            for (const PaintedText& piece : pdf.painted) faults.piece(where + " painted", piece);
            faults.text(where + " pdftotext", QString::fromStdString(walk::pdfText(pdf.bytes)).remove(QChar('\f')));
        }
    }
    // Every family was walked, with its pages and reports.
    for (const char* shot : {"dante overview", "dante sidebar", "dante welcome", "dante patch-report", "dante changes-report",
                             "intercom intercom-overview", "intercom intercom-event-log", "intercom roles-report",
                             "console console-eq", "console console-log", "switches switch-overview", "switches switch-device"})
        EXPECT_TRUE(walked.count(shot)) << shot;
    EXPECT_EQ(faults.count(), 0u) << walked.size() << " pictures and reports walked; places that show a hostile name raw:\n"
                                  << faults.report();
}

}  // namespace
}  // namespace rigmere::test
