// The second sweep: records of one name told apart on every page. Each
// family opens a fixture holding two or more records that share a name (two
// Dante devices of one name and model, three intercom role records of one id
// and name, two console channels of one name, two switches of one host name
// and model), and every page the render mode knows, and every report, is
// read back. Wherever a text names one of them, it must say which: with the
// fact that tells it apart (the place "1 of 2", the device kind, the channel
// number, the configuration's file), in the text itself or in what stands
// beside it on its line or just below it (a row's other cells, a caption, the
// second line of a wrapped cell) that names no other record of the name.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../fixtures/console/ConsoleExamples.h"
#include "../../fixtures/intercom/TwinRoleSave.h"
#include "../../fixtures/preset/TwinPreset.h"
#include "../../fixtures/switches/TwinRig.h"
#include "PageWalk.h"
#include "ShownTexts.h"

namespace rigmere::test {
namespace {

// A text that gives the name as another file writes it, on a page that
// resolves it beside it: known by the page, the text and a text of its row.
struct Quote {
    std::string shot;
    QString text;
    QString beside;
    const char* why;
};

// A family's fixture and the name its records share.
struct Twins {
    walk::Fixture fixture;
    QString name;
    // What a text naming one of them shows to say which: a match for each
    // record it names.
    QRegularExpression telling;
    std::vector<Quote> quotes = {};
};

// Where the name stands as a name: not inside a longer word, nor as the
// stem of a file name ("FOH-SW1.cfg", "FOH-SW1-spare.cfg"). Case does not
// matter: maps draw names in capitals.
QRegularExpression occurrences(const QString& name) {
    return QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_.\\-])") + QRegularExpression::escape(name) +
                                  QStringLiteral("(?![\\p{L}\\p{N}_\\-]|\\.[\\p{L}\\p{N}])"),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

qsizetype count(const QRegularExpression& pattern, const QString& text) {
    qsizetype n = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next()) ++n;
    return n;
}

// One text a page or a report shows, with what stands beside it.
struct Unit {
    std::string where;
    QString text;
    // Texts that name none of the records: what continues it below (the
    // rest of a wrapped cell, a caption), and what shares its line.
    std::vector<QString> below;
    std::vector<QString> beside;
};

// A unit is told when the facts that tell the records apart are there at
// least once for each record it names.
bool told(const Twins& twins, const QRegularExpression& named, const Unit& unit) {
    QString all = unit.text;
    for (const auto* others : {&unit.below, &unit.beside})
        for (const QString& other : *others) all += QLatin1Char(' ') + other;
    return count(twins.telling, all) >= count(named, unit.text);
}

// Whether `o` stands on the line just below `box`, under it.
bool below(const QRectF& box, const QRectF& o) {
    return o.top() >= box.top() + 0.5 * box.height() && o.top() - box.bottom() <= 0.9 * box.height() &&
           o.left() < box.right() && o.right() > box.left();
}

// Painted pieces as units: what shares a piece's line, and what stands just
// below it (a caption, a subtitle, the rest of a wrapped cell). A report's
// pages are painted one over another on one device, so there only pieces
// painted close before or after count: `reach` of them each way (none: all).
std::vector<Unit> paintedUnits(const std::vector<PaintedText>& pieces, const QRegularExpression& named,
                               std::optional<size_t> reach = std::nullopt) {
    std::vector<Unit> units;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PaintedText& piece = pieces[i];
        if (count(named, piece.text) == 0) continue;
        Unit unit{"painted", piece.text, {}, {}};
        const QRectF box = piece.box;
        const size_t from = reach ? i - std::min(i, *reach) : 0;
        const size_t to = reach ? std::min(pieces.size(), i + *reach + 1) : pieces.size();
        auto eligible = [&](size_t j) { return j != i && count(named, pieces[j].text) == 0; };
        for (size_t j = from; j < to; ++j)
            if (eligible(j) && std::abs(pieces[j].box.center().y() - box.center().y()) < 0.35 * box.height())
                unit.beside.push_back(pieces[j].text);
        // A cell wraps onto as many lines as it needs: each line below the
        // last one taken continues it.
        QRectF last = box;
        for (bool more = true; more;) {
            more = false;
            for (size_t j = from; j < to; ++j)
                if (eligible(j) && below(last, pieces[j].box)) {
                    unit.below.push_back(pieces[j].text);
                    last = pieces[j].box;
                    more = true;
                    break;
                }
        }
        units.push_back(std::move(unit));
    }
    return units;
}

// What a view's widgets hold as units: a table row's cells stand beside
// each other; any other text stands alone.
std::vector<Unit> heldUnits(const std::vector<HeldText>& held, const QRegularExpression& named) {
    static const QRegularExpression rowCell(QStringLiteral("^(.* row \\d+) column \\d+"));
    std::map<std::string, std::vector<const HeldText*>> rows;
    for (const HeldText& h : held)
        if (auto m = rowCell.match(QString::fromStdString(h.where)); m.hasMatch())
            rows[m.captured(1).toStdString()].push_back(&h);
    std::vector<Unit> units;
    for (const HeldText& h : held) {
        if (count(named, h.text) == 0) continue;
        Unit unit{h.where, h.text, {}, {}};
        if (auto m = rowCell.match(QString::fromStdString(h.where)); m.hasMatch())
            for (const HeldText* cell : rows[m.captured(1).toStdString()])
                if (cell != &h && count(named, cell->text) == 0) unit.beside.push_back(cell->text);
        units.push_back(std::move(unit));
    }
    return units;
}

// Every text of the fixture's pages and reports that names one of its
// records without saying which.
std::vector<std::string> untold(const Twins& twins) {
    const QRegularExpression named = occurrences(twins.name);
    std::vector<std::string> out;
    auto quoted = [&](const std::string& place, const Unit& unit) {
        return std::any_of(twins.quotes.begin(), twins.quotes.end(), [&](const Quote& quote) {
            return quote.shot == place && quote.text == unit.text &&
                   std::find(unit.beside.begin(), unit.beside.end(), quote.beside) != unit.beside.end();
        });
    };
    auto check = [&](const std::string& place, const std::vector<Unit>& units) {
        for (const Unit& unit : units)
            if (!told(twins, named, unit) && !quoted(place, unit))
                out.push_back(place + " | " + unit.where + " | " + unit.text.toStdString());
    };
    walk::walk(twins.fixture, {{1184, 701}, {false}}, [&](const walk::Visit& visit) {
        check(visit.shot, heldUnits(heldTexts(*visit.root), named));
        check(visit.shot, paintedUnits(paintedTexts(*visit.root), named));
    });
    // A report row of eight cells, or a figure's box, is painted within this many pieces.
    constexpr size_t reportReach = 8;
    for (const walk::Pdf& pdf : walk::pdfs(twins.fixture)) check(pdf.name, paintedUnits(pdf.painted, named, reportReach));
    return out;
}

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class TwinsSweep : public ::testing::Test {
protected:
    // The fixtures of the four families, written to a folder of their own.
    std::vector<Twins> twins() const {
        const std::string root = dir_.path().toStdString() + "/";
        put(root + "twin-racks.xml", twinpreset::presetXml("2000"));
        put(root + "twin-racks-before.xml", twinpreset::presetXml());
        put(root + "twin-system.json", twinpreset::systemJson());
        put(root + "producer.cca", intercomtest::twinRoleSave({.helixNet = true, .helixHeadphoneGain = 5}));
        put(root + "producer-before.cca", intercomtest::twinRoleSave({.helixNet = true}));
        // The show session with its channel 18, "Vox 2", named "Vox 1" as channel 17 is.
        const fixtures::Bytes session = fixtures::exampleSession();
        std::string bytes(session.begin(), session.end());
        for (size_t at = 0; (at = bytes.find("Vox 2", at)) != std::string::npos;) bytes.replace(at, 5, "Vox 1");
        put(root + "twin-vox.ses", bytes);
        std::filesystem::create_directory(root + "foh");
        for (const auto& file : fixtures::twinSwitches()) put(root + "foh/" + file.name, file.text);
        put(root + "foh-techsupport.zip", engagetest::twinTechSupport());
        std::filesystem::create_directory(root + "foh-before");
        for (const auto& file : fixtures::twinSwitches(true)) put(root + "foh-before/" + file.name, file.text);
        using walk::Family;
        const auto telling = [](const char* pattern) {
            return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
        };
        return {
            {{Family::dante, root + "twin-racks.xml", root + "twin-racks-before.xml", root + "twin-system.json", {}},
             QStringLiteral("Stage-Rack-A"),
             telling("·\\s*[12]\\s+of\\s+2\\b")},
            {{Family::intercom, root + "producer.cca", root + "producer-before.cca", std::nullopt, {}},
             QStringLiteral("FS-PM Producer"),
             telling("HelixNet|FreeSpeak\\s+II|FreeSpeak\\s+Edge")},
            {{Family::console, root + "twin-vox.ses", std::nullopt, std::nullopt, {}},
             QStringLiteral("Vox 1"),
             telling("\\b(17|18)\\s+Vox 1")},
            {{Family::switches, root + "foh", root + "foh-before", std::nullopt, {}, root + "foh-techsupport.zip"},
             QStringLiteral("FOH-SW1"),
             telling("·\\s*[12]\\s+of\\s+2\\b|FOH-SW1-(main|spare)\\.cfg"),
             {{"switch-links", QStringLiteral("FOH-SW1"), QStringLiteral("6LM2025A0117"),
               "the Switches table gives each drawn switch as Engage drew it, and beside it the configuration it "
               "stands for, by its title"}}},
        };
    }

private:
    QTemporaryDir dir_;
};

// The check itself, on pieces laid out by hand: what tells a record apart
// counts on the piece's line or just below it, once for each record named,
// and never where it belongs to another text naming one of the records.
TEST(TwinsSweepCheck, TellsToldTextsFromUntoldOnes) {
    const Twins twins{{}, QStringLiteral("FOH-SW1"),
                      QRegularExpression(QStringLiteral("·\\s*[12]\\s+of\\s+2\\b|FOH-SW1(-spare)?\\.cfg"))};
    const QRegularExpression named = occurrences(twins.name);
    auto piece = [](const char* text, double x, double y) {
        return PaintedText{QString::fromUtf8(text), false, QRectF(x, y, 8.0 * double(std::strlen(text)), 16)};
    };
    struct Case {
        const char* what;
        std::vector<PaintedText> pieces;
        std::vector<std::string> untold;
    } cases[] = {
        {"the title says which", {piece("FOH-SW1 · M4250 · 2 of 2", 0, 0)}, {}},
        {"a row's file cell says which", {piece("FOH-SW1", 0, 0), piece("FOH-SW1-spare.cfg", 600, 1)}, {}},
        {"a wrapped cell ends below", {piece("FOH-SW1 · M4250 ·", 0, 0), piece("2 of 2", 0, 16)}, {}},
        {"a cell wrapped on three lines", {piece("FOH-SW1 · ", 0, 0), piece("M4250 · 1 ", 0, 17), piece("of 2", 0, 34)}, {}},
        {"a caption below says which", {piece("FOH-SW1", 40, 0), piece("Northfield M4250 · 1 of 2", 0, 17)}, {}},
        {"a cut title", {piece("FOH-SW1 · M4250-26G4F-Po…", 0, 0)}, {"FOH-SW1 · M4250-26G4F-Po…"}},
        {"the place belongs to the other switch's text",
         {piece("FOH-SW1", 0, 0), piece("FOH-SW1 · M4250 · 2 of 2", 300, 0)},
         {"FOH-SW1"}},
        {"one place for two names", {piece("FOH-SW1 · M4250 · 1 of 2 and FOH-SW1", 0, 0)},
         {"FOH-SW1 · M4250 · 1 of 2 and FOH-SW1"}},
        {"a place three lines down", {piece("FOH-SW1", 0, 0), piece("1 of 2", 0, 48)}, {"FOH-SW1"}},
        {"a file name is no name", {piece("FOH-SW1.cfg", 0, 0), piece("FOH-SW1-spare.cfg", 0, 20)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> untold;
        for (const Unit& unit : paintedUnits(c.pieces, named))
            if (!told(twins, named, unit)) untold.push_back(unit.text.toStdString());
        EXPECT_EQ(untold, c.untold);
    }
}

TEST_F(TwinsSweep, EveryTextNamingOneOfTwoRecordsSaysWhich) {
    for (const Twins& family : twins()) {
        const std::vector<std::string> failures = untold(family);
        std::string list;
        for (const std::string& failure : failures) list += "\n  " + failure;
        EXPECT_TRUE(failures.empty()) << walk::familyName(family.fixture.family) << ":" << list;
    }
}

}  // namespace
}  // namespace rigmere::test
