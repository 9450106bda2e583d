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
//
// The names are long, and so are the models, so that the pages must cut
// them: a cut cuts the name or the model, never what says which. Some names
// hold a right-to-left override: what follows a name is never drawn turned
// by it, nor held inside the name's isolate. Every page is read in a window
// of the default size and of its family's least size, as the render mode
// photographs it and along its routes (a twin's name searched, every
// picker's every choice, so a comparison both ways, and every popover), and
// every report.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../fixtures/console/ConsoleExamples.h"
#include "../../fixtures/intercom/TwinRoleSave.h"
#include "../../fixtures/live/TwinSupportExport.h"
#include "../../fixtures/preset/TwinPreset.h"
#include "../../fixtures/switches/TwinRig.h"
#include "PageRoutes.h"
#include "PageWalk.h"
#include "ShownTexts.h"
#include "TypedFields.h"

namespace rigmere::test {
namespace {

// Texts that give a name as another file writes it: where the page says
// beside it which record it stands for, or where which one the file means
// is not known. Known by the page or report, and by a text beside it (matched
// whole) or by the view that draws or holds it.
struct Quote {
    std::string shot;
    std::optional<QRegularExpression> beside;
    std::string within;
    const char* why;
};

// A family's fixture and the names its records share, each by the words it
// begins with: a cut name still names its record.
struct Twins {
    walk::Fixture fixture;
    std::vector<QString> names;
    // What a text naming one of them shows to say which: a match for each
    // record it names.
    QRegularExpression telling;
    std::vector<Quote> quotes = {};
    // Typed in each search field along the routes after the first name: a
    // search that lists the records by their channels.
    std::vector<QString> searches = {};
};

// Where one of the names stands as a name: not inside a longer word, nor as
// the stem of a file name ("FOH-SW1.cfg", "FOH-SW1-spare.cfg"). Case does
// not matter: maps draw names in capitals.
QRegularExpression occurrences(const std::vector<QString>& names) {
    QStringList escaped;
    for (const QString& name : names) escaped << QRegularExpression::escape(name);
    return QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_.\\-])(?:") + escaped.join(QLatin1Char('|')) +
                                  QStringLiteral(")(?![\\p{L}\\p{N}_\\-]|\\.[\\p{L}\\p{N}])"),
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
    QRectF box;  // where it is painted (none for a text a widget holds)
    // What continues it below (the rest of a wrapped cell, a caption), its
    // lines in order; and the texts that share its line and name none of the
    // records (a row's other cells, each with the rest of its own lines).
    std::vector<QString> below;
    std::vector<QString> beside;
};

// A unit is told when the facts that tell the records apart are there at
// least once for each record it and its continuation name: in them (a fact
// may be wrapped across their lines), or in a text beside them.
bool told(const Twins& twins, const QRegularExpression& named, const Unit& unit) {
    QString own = unit.text;
    for (const QString& line : unit.below) own += QLatin1Char(' ') + line;
    qsizetype facts = count(twins.telling, own);
    for (const QString& other : unit.beside) facts += count(twins.telling, other);
    return facts >= count(named, own);
}

// Whether `o` stands on the line just below `box`, under it.
bool below(const QRectF& box, const QRectF& o) {
    return o.top() >= box.top() + 0.5 * box.height() && o.top() - box.bottom() <= 0.9 * box.height() &&
           o.left() < box.right() && o.right() > box.left();
}

bool sameLine(const QRectF& a, const QRectF& b) { return std::abs(a.center().y() - b.center().y()) < 0.35 * a.height(); }

// A line of mixed directions is painted in several pieces side by side, in
// the order of its text but each where its direction puts it (a name's
// override turns a run of it): the pieces painted one after another on a
// line that touch each other are one text again, in the order painted.
std::vector<PaintedText> joinedRuns(const std::vector<PaintedText>& pieces) {
    std::vector<PaintedText> lines;
    for (size_t start = 0; start < pieces.size();) {
        size_t end = start + 1;
        while (end < pieces.size() && sameLine(pieces[start].box, pieces[end].box)) ++end;
        // The pieces of one line, by where they stand; those that touch
        // make one text.
        std::vector<size_t> byX(end - start);
        for (size_t k = 0; k < byX.size(); ++k) byX[k] = start + k;
        std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return pieces[a].box.left() < pieces[b].box.left(); });
        std::vector<std::vector<size_t>> runs;
        double right = -std::numeric_limits<double>::infinity();
        for (size_t k : byX) {
            if (runs.empty() || pieces[k].box.left() > right + 1) {
                runs.emplace_back();
                right = pieces[k].box.right();
            } else {
                right = std::max(right, pieces[k].box.right());
            }
            runs.back().push_back(k);
        }
        std::vector<std::pair<size_t, PaintedText>> joined;
        for (std::vector<size_t>& run : runs) {
            std::sort(run.begin(), run.end());
            PaintedText text = pieces[run.front()];
            for (size_t k = 1; k < run.size(); ++k) {
                text.text += pieces[run[k]].text;
                text.box = text.box.united(pieces[run[k]].box);
            }
            joined.emplace_back(run.front(), std::move(text));
        }
        std::sort(joined.begin(), joined.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [at, text] : joined) lines.push_back(std::move(text));
        start = end;
    }
    return lines;
}

// Painted pieces as units: what shares a piece's line, and what stands just
// below it (a caption, a subtitle, the rest of a wrapped cell). A report's
// pages are painted one over another on one device, so there only pieces
// painted close before or after count: `reach` of them each way (none: all).
std::vector<Unit> paintedUnits(const std::vector<PaintedText>& painted, const QRegularExpression& named,
                               std::optional<size_t> reach = std::nullopt) {
    const std::vector<PaintedText> pieces = joinedRuns(painted);
    std::vector<Unit> units;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PaintedText& piece = pieces[i];
        if (count(named, piece.text) == 0) continue;
        Unit unit{"painted", piece.text, piece.box, {}, {}};
        const QRectF box = piece.box;
        const size_t from = reach ? i - std::min(i, *reach) : 0;
        const size_t to = reach ? std::min(pieces.size(), i + *reach + 1) : pieces.size();
        auto eligible = [&](size_t j) { return j != i && count(named, pieces[j].text) == 0; };
        // A cell wraps onto as many lines as it needs: each line below the
        // last one taken continues it, until `end`.
        const auto continuation = [&](QRectF last, double end, bool naming, std::vector<QString>& lines) {
            for (bool more = true; more;) {
                more = false;
                for (size_t j = from; j < to; ++j)
                    if (j != i && (naming || eligible(j)) && below(last, pieces[j].box) && pieces[j].box.top() < end) {
                        lines.push_back(pieces[j].text);
                        last = pieces[j].box;
                        more = true;
                        break;
                    }
            }
            return last;
        };
        const QRectF last = continuation(box, std::numeric_limits<double>::infinity(), true, unit.below);
        // What shares its line, or stands level with the middle of a cell
        // wrapped on several lines; each such cell wraps too, down to where
        // the next row begins in this text's column.
        double rowEnd = std::numeric_limits<double>::infinity();
        for (size_t j = from; j < to; ++j)
            if (j != i && pieces[j].box.top() > last.bottom() - 0.25 * last.height() &&
                pieces[j].box.left() < box.right() && pieces[j].box.right() > box.left())
                rowEnd = std::min(rowEnd, pieces[j].box.top());
        const auto level = [&](const QRectF& o) {
            return sameLine(box, o) || (last != box && o.center().y() > box.top() && o.center().y() < last.bottom() &&
                                        (o.right() <= box.left() || o.left() >= box.right()));
        };
        for (size_t j = from; j < to; ++j)
            if (eligible(j) && level(pieces[j].box)) {
                std::vector<QString> lines{pieces[j].text};
                continuation(pieces[j].box, rowEnd, false, lines);
                unit.beside.push_back(lines.front());
                for (size_t k = 1; k < lines.size(); ++k) unit.beside.back() += QLatin1Char(' ') + lines[k];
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
        // A tip breaks its lines where it wraps them: they read on.
        QString text = h.text;
        if (h.where.ends_with(" tip")) text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
        Unit unit{h.where, text, {}, {}, {}};
        if (auto m = rowCell.match(QString::fromStdString(h.where)); m.hasMatch())
            for (const HeldText* cell : rows[m.captured(1).toStdString()])
                if (cell != &h && count(named, cell->text) == 0) unit.beside.push_back(cell->text);
        units.push_back(std::move(unit));
    }
    return units;
}

// What tells a record apart, where it is drawn right to left: the override
// of a name before it ran on past the name's end.
std::vector<std::string> turned(const Twins& twins, const std::vector<PaintedText>& pieces) {
    std::vector<std::string> out;
    for (const PaintedText& piece : pieces)
        if (piece.rightToLeft && twins.telling.match(piece.text).hasMatch())
            out.push_back("drawn backwards | " + piece.text.toStdString());
    return out;
}

// Whether an embedding, override or isolate is open at the end of `text`.
bool leftOpen(QStringView text) {
    std::vector<bool> open;  // true: an isolate
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E && u != 0x202C) || (u >= 0x2066 && u <= 0x2068)) {
            open.push_back(u >= 0x2066);
        } else if (u == 0x202C) {
            if (!open.empty() && !open.back()) open.pop_back();
        } else if (u == 0x2069) {
            // It closes the innermost isolate and all opened inside it; with
            // none open it closes nothing.
            const auto isolate = std::find(open.rbegin(), open.rend(), true);
            if (isolate != open.rend()) open.erase(std::prev(isolate.base()), open.end());
        }
    }
    return !open.empty();
}

// What tells a record apart, where a text holds it inside an embedding,
// override or isolate opened before it: inside the name's own, it is turned
// by the name's override or ordered by the name's direction.
std::vector<std::string> enclosed(const Twins& twins, const std::vector<HeldText>& held) {
    std::vector<std::string> out;
    for (const HeldText& h : held)
        for (auto it = twins.telling.globalMatch(h.text); it.hasNext();)
            if (leftOpen(QStringView(h.text).left(it.next().capturedStart()))) {
                out.push_back("inside the name's isolate | " + h.where + " | " + h.text.toStdString());
                break;
            }
    return out;
}

// Duplicates: a text met at both sizes, unchanged, is one place.
std::vector<std::string> finished(std::vector<std::string> failures) {
    std::sort(failures.begin(), failures.end());
    failures.erase(std::unique(failures.begin(), failures.end()), failures.end());
    return failures;
}

// What a sweep reads: every page as it opens and every report; or what
// every page shows along its routes (PageRoutes.h), with a twin's name
// typed in each search field.
enum class Reading { pagesAndReports, routes };

// Every text of the fixture's pages and reports, or of its pages' routes,
// that names one of its records without saying which, or that lets a name's
// override or isolate reach what says which.
std::vector<std::string> untold(const Twins& twins, Reading reading = Reading::pagesAndReports) {
    const QRegularExpression named = occurrences(twins.names);
    std::vector<std::string> out;
    // The views a quote names, where a page draws them.
    std::vector<std::pair<std::string, QRect>> views;
    auto quoted = [&](const std::string& place, const Unit& unit) {
        return std::any_of(twins.quotes.begin(), twins.quotes.end(), [&](const Quote& quote) {
            if (quote.shot != place) return false;
            if (quote.beside)
                return std::any_of(unit.beside.begin(), unit.beside.end(),
                                   [&](const QString& text) { return quote.beside->match(text).hasMatch(); });
            if (unit.box.isNull()) return unit.where.rfind(quote.within + " ", 0) == 0;
            return std::any_of(views.begin(), views.end(), [&](const auto& view) {
                return view.first == quote.within && view.second.contains(unit.box.center().toPoint());
            });
        });
    };
    auto check = [&](const std::string& place, const std::vector<Unit>& units, const std::string& route = {}) {
        for (const Unit& unit : units)
            if (!told(twins, named, unit) && !quoted(place.substr(0, place.find(" at ")), unit))
                out.push_back(place + " | " + unit.where + " | " + unit.text.toStdString() +
                              (route.empty() ? "" : " | " + route));
    };
    auto found = [&](const std::string& place, const std::vector<std::string>& failures) {
        for (const std::string& failure : failures) out.push_back(place + " | " + failure);
    };
    const walk::Family family = twins.fixture.family;
    for (const QSize size : {walk::defaultWindowSize(), walk::leastWindowSize(family)}) {
        const std::string where = " at " + std::to_string(size.width()) + " × " + std::to_string(size.height());
        walk::walk(twins.fixture, {size, {false}}, [&](const walk::Visit& visit) {
            // Where the views that a quote names stand on the page now.
            const auto noteViews = [&] {
                views.clear();
                for (const QWidget* view : visit.root->findChildren<QWidget*>())
                    if (view->isVisible())
                        views.emplace_back(className(*view), QRect(view->mapTo(visit.root, QPoint()), view->size()));
            };
            // One window, read as a user reads it: what its widgets hold and
            // paint, the fields the user typed into aside.
            const auto read = [&](QWidget& window, const std::string& place, const std::string& route) {
                const std::vector<HeldText> held = heldBesideTyping(window);
                const std::vector<PaintedText> painted = paintedBesideTyping(window);
                check(place, heldUnits(held, named), route);
                check(place, paintedUnits(painted, named), route);
                found(place + (route.empty() ? "" : " | " + route), turned(twins, painted));
                found(place + (route.empty() ? "" : " | " + route), enclosed(twins, held));
            };
            noteViews();
            if (reading == Reading::pagesAndReports) {
                read(*visit.root, visit.shot + where, {});
                return;
            }
            // A twin's name searched, each picker's every choice (a
            // comparison both ways), and what pops up. A tip gives whole the
            // text under the pointer, whose line says which record it is:
            // alone it cannot say, so tips are read by the names sweep.
            std::vector<QString> searches{twins.names.front()};
            searches.insert(searches.end(), twins.searches.begin(), twins.searches.end());
            routes::follow(*visit.root, {searches, 0}, [&](const routes::Step& step) {
                noteViews();
                for (QWidget* window : step.windows)
                    read(*window, visit.shot + where + (window == visit.root ? "" : " " + className(*window)), step.name);
                check(visit.shot + where, heldUnits(step.said, named), step.name);
            });
        });
    }
    if (reading == Reading::routes) return finished(out);
    // A report row, its cells wrapped, or a figure's box, is painted within this many pieces.
    constexpr size_t reportReach = 24;
    for (const walk::Pdf& pdf : walk::pdfs(twins.fixture)) {
        check(pdf.name, paintedUnits(pdf.painted, named, reportReach));
        found(pdf.name, turned(twins, pdf.painted));
    }
    return finished(out);
}

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class TwinsSweep : public ::testing::Test {
protected:
    // The fixtures of the four families, written to a folder of their own.
    // `longRacks`: the two racks' name runs to some 2,000 characters, as a
    // careless rename leaves it, so the sidebar and the search page, which
    // list every device found, cut it in every text that names one.
    std::vector<Twins> twins(bool longRacks = false) const {
        const std::string root = dir_.path().toStdString() + "/";
        twinpreset::RackNaming racks = twinpreset::longRackNaming();
        for (int riser = 1; longRacks && racks.name.size() < 2000; ++riser) racks.name += " Riser " + std::to_string(riser);
        put(root + "twin-racks.xml", twinpreset::presetXml("2000", racks));
        put(root + "twin-racks-before.xml", twinpreset::presetXml("1000", racks));
        put(root + "twin-system.json", twinpreset::systemJson(racks, true));
        put(root + "twin-amps.zip", twinsupport::supportZip());
        put(root + "twin-amps-system.json", twinsupport::systemJson());
        const std::string producer = "FS-PM Producer Stage Left Second Unit Backup";
        put(root + "producer.cca",
            intercomtest::twinRoleSave({.helixNet = true, .helixHeadphoneGain = 5, .producer = producer}));
        put(root + "producer-before.cca", intercomtest::twinRoleSave({.helixNet = true, .producer = producer}));
        // The show session with its channel 18, "Vox 2", named "Vox 1" as channel 17 is.
        const fixtures::Bytes session = fixtures::exampleSession();
        std::string bytes(session.begin(), session.end());
        for (size_t at = 0; (at = bytes.find("Vox 2", at)) != std::string::npos;) bytes.replace(at, 5, "Vox 1");
        put(root + "twin-vox.ses", bytes);
        // A host name at length, with a C1 control, a DEL and an override
        // early in it (what Engage's drawing, an XML file, can hold too), so
        // a cut in its middle keeps the override and drops its end.
        const std::string host = "FOH-SW1\u009B31m\u007F-\u202Eevaw Front of House Core Distribution";
        std::filesystem::create_directory(root + "foh");
        for (const auto& file : fixtures::twinSwitches(false, host)) put(root + "foh/" + file.name, file.text);
        put(root + "foh-techsupport.zip", engagetest::twinTechSupport(host));
        std::filesystem::create_directory(root + "foh-before");
        for (const auto& file : fixtures::twinSwitches(true, host)) put(root + "foh-before/" + file.name, file.text);
        using walk::Family;
        // An event log names a device by its name alone: which of the
        // devices of the name a line means is not known, and each line's
        // menu offers every one of them.
        const char* loggedName = "the event log's lines, and its episodes, name a device as the log does";
        const auto telling = [](const char* pattern) {
            return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption |
                                                                      QRegularExpression::CaseInsensitiveOption);
        };
        return {
            {{Family::dante, root + "twin-racks.xml", root + "twin-racks-before.xml", root + "twin-system.json", {}},
             {QStringLiteral("Stage-Rack-A")},
             telling("·\\s*[12]\\s+of\\s+2\\b"),
             {},
             {QStringLiteral("Main")}},
            {{Family::dante, root + "twin-amps.zip", std::nullopt, root + "twin-amps-system.json", {}},
             {QStringLiteral("Stage-Box-A"), QStringLiteral("Amp-Rack")},
             telling("·\\s*[12]\\s+of\\s+2\\b"),
             {{"events", std::nullopt, "rigmere::EventsTable", loggedName},
              {"events", std::nullopt, "rigmere::EpisodeList", loggedName},
              {"events-episode", std::nullopt, "rigmere::EventsTable", loggedName},
              {"events-episode", std::nullopt, "rigmere::EpisodeList", loggedName},
              {"patch-report", QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")), "",
               loggedName}},
             {QStringLiteral("Out")}},
            {{Family::intercom, root + "producer.cca", root + "producer-before.cca", std::nullopt, {}},
             {QStringLiteral("FS-PM Producer")},
             telling("HelixNet|FreeSpeak\\s+II|FreeSpeak\\s+Edge")},
            {{Family::console, root + "twin-vox.ses", std::nullopt, std::nullopt, {}},
             {QStringLiteral("Vox 1")},
             telling("\\b(17|18)\\s+Vox 1|^(17|18)$")},
            {{Family::switches, root + "foh", root + "foh-before", std::nullopt, {}, root + "foh-techsupport.zip"},
             {QStringLiteral("FOH-SW1")},
             telling("·\\s*[12]\\s+of\\s+2\\b|FOH-SW1-(main|spare)\\.cfg"),
             {{"switch-links", QRegularExpression(QStringLiteral("^6LM2025A0117$")), "",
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
    const Twins twins{{}, {QStringLiteral("FOH-SW1")},
                      QRegularExpression(QStringLiteral("·\\s*[12]\\s+of\\s+2\\b|FOH-SW1(-spare)?\\.cfg"))};
    const QRegularExpression named = occurrences(twins.names);
    auto piece = [](const char* text, double x, double y) {
        return PaintedText{QString::fromUtf8(text), false, QRectF(x, y, 8.0 * double(std::strlen(text)), 16)};
    };
    auto turnedPiece = [](const char* text, double x, double y) {
        return PaintedText{QString::fromUtf8(text), true, QRectF(x, y, 8.0 * double(std::strlen(text)), 16)};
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
        {"a line an override parts is one text",
         {piece("FOH-SW1", 0, 0), turnedPiece("evaw", 56, 0), piece(" · M4250 · 1 of 2, FOH-SW1 · M4250 · 2 of 2", 88, 0)},
         {}},
        {"a place wrapped across two lines", {piece("FOH-SW1 · M4250 · 1 of", 0, 0), piece("2, FOH-SW1 · 2 of 2", 0, 16)},
         {}},
        {"the place on the last line of a cell beside",
         {piece("FOH-SW1", 0, 0), piece("Northfield", 100, 0), piece("M4250 ·", 100, 16), piece("1 of 2", 100, 32)},
         {}},
        {"a cell beside continues only down to the next row",
         {piece("FOH-SW1", 0, 0), piece("Northfield", 100, 0), piece("M4250", 100, 16), piece("SB", 100, 32),
          piece("FOH-SW1", 0, 48), piece("M4250 · 2 of 2", 100, 48)},
         {"FOH-SW1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> untold;
        for (const Unit& unit : paintedUnits(c.pieces, named))
            if (!told(twins, named, unit)) untold.push_back(unit.text.toStdString());
        EXPECT_EQ(untold, c.untold);
    }
}

// What says which, turned by a name's override or held inside its isolate.
TEST(TwinsSweepCheck, FindsWhatSaysWhichTurnedOrInsideTheName) {
    const Twins twins{{}, {QStringLiteral("FOH-SW1")}, QRegularExpression(QStringLiteral("·\\s*[12]\\s+of\\s+2\\b"))};
    const auto piece = [](const char* text, bool rightToLeft) { return PaintedText{QString::fromUtf8(text), rightToLeft, {}}; };
    EXPECT_EQ(turned(twins, {piece("FOH-SW1", false), piece("evaw", true), piece(" · M4250 · 1 of 2", false)}).size(), 0u);
    EXPECT_EQ(turned(twins, {piece("FOH-SW1", false), piece("evaw · M4250 · 1 of 2", true)}).size(), 1u);
    const auto held = [](const char* text) { return HeldText{"QLabel text", QString::fromUtf8(text)}; };
    EXPECT_EQ(enclosed(twins, {held("\u2068FOH-SW1\u202Eevaw\u2069 · M4250 · 1 of 2"),
                               held("Show \u2068FOH-SW1\u2069 · M4250 · 2 of 2")})
                  .size(),
              0u);
    EXPECT_EQ(enclosed(twins, {held("\u2068FOH-SW1\u202Eevaw · M4250 · 1 of 2\u2069"),
                               held("\u2068FOH-SW1\u202Eev…"
                                    " · M4250 · 1 of 2"),
                               held("Show \u2068\u2068FOH-SW1\u2069 · M4250 · 2 of 2\u2069")})
                  .size(),
              3u);
}

std::string listed(const std::vector<std::string>& failures) {
    std::string list;
    for (const std::string& failure : failures) list += "\n  " + failure;
    return list;
}

TEST_F(TwinsSweep, EveryTextNamingOneOfTwoRecordsSaysWhich) {
    for (const Twins& family : twins()) {
        const std::vector<std::string> failures = untold(family);
        EXPECT_TRUE(failures.empty()) << walk::familyName(family.fixture.family) << ":" << listed(failures);
    }
}

// The same along every route of every page, a case for each fixture of
// twins() (so that the test programs' shards share them out).
class TwinsRoutesSweep : public TwinsSweep, public ::testing::WithParamInterface<size_t> {};

TEST_P(TwinsRoutesSweep, EveryTextNamingOneOfTwoRecordsSaysWhichAlongEveryRoute) {
    const std::vector<Twins> all = twins(true);
    ASSERT_LT(GetParam(), all.size());
    const std::vector<std::string> failures = untold(all[GetParam()], Reading::routes);
    EXPECT_TRUE(failures.empty()) << walk::familyName(all[GetParam()].fixture.family) << ":" << listed(failures);
}

// The fixtures of twins(), by their place in it.
std::string twinsName(const ::testing::TestParamInfo<size_t>& info) {
    static const char* const names[] = {"DantePresets", "DanteSupportExport", "IntercomRoles", "ConsoleChannels",
                                        "Switches"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Twins, TwinsRoutesSweep, ::testing::Range<size_t>(0, 5), twinsName);

}  // namespace
}  // namespace rigmere::test
