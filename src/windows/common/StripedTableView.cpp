#include "windows/common/StripedTableView.h"

#include <QEvent>
#include <QHelpEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/FreedAway.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/LatinWidth.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/model/TableColumns.h"

namespace rigmere {

namespace {

constexpr double padX = 10, padY = 5;
constexpr double titleGap = 12;
constexpr double emptyPad = 10;
const QString dash = QStringLiteral("\u2014");

// Points by which a text's measured advance must clear its column to be
// counted as one line without laying it out.
constexpr double fitMargin = 2;
// Room after a header title or a cell's word before the next column.
constexpr double headerGap = 6;
// Room beyond the header gap that a given column keeps when it gives up
// room to a cut one.
constexpr double yieldGap = 6;
// How far a fixed column may grow past its given width to hold a word whole.
constexpr double maxGrowth = 2;
// Tables of up to this many rows are measured whole at once: too few for
// guesses to save anything worth a height that moves.
constexpr size_t measuredWhole = 256;
// Tables of up to this many rows, and this many bytes of text, are measured
// on the window's thread, at once; a longer one away from it, its every cell
// read there.
constexpr size_t measuredAtOnce = 20000;
constexpr size_t bytesMeasuredAtOnce = size_t(4) << 20;

bool measuresAtOnce(const StripedTable& table) {
    if (table.rows.size() > measuredAtOnce) return false;
    size_t bytes = 0;
    for (const auto& row : table.rows)
        for (const auto& cell : row) bytes += cell.text().size();
    return bytes <= bytesMeasuredAtOnce;
}
// How many widths a table keeps its layout for.
constexpr size_t keptWidths = 3;

// Calls `each` with the runs of a text between spaces and line breaks.
template <typename Each>
void forEachWord(std::string_view text, Each&& each) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\t') continue;
        if (i > start) each(text.substr(start, i - start));
        start = i + 1;
    }
}

QString qstr(const ShownText& shown) { return shownText(shown); }

struct Metrics {
    double ascent, lineHeight;
    explicit Metrics(const QFont& font) {
        const QFontMetricsF m(font);
        ascent = m.ascent();
        lineHeight = m.height();
    }
};

}  // namespace

StripedTableView::StripedTableView(QWidget* parent) : StripedTableView(StripedTable{}, parent) {}

StripedTableView::StripedTableView(StripedTable table, QWidget* parent) : QWidget(parent) {
    using W = rigmere::Faces::Weight;
    faces_.first = rigmere::Faces::sans(13, W::semibold);
    faces_.other = rigmere::Faces::sans(12.5);
    faces_.dash = rigmere::Faces::sans(13);
    faces_.title = rigmere::Faces::sans(15, W::semibold);
    faces_.note = rigmere::Faces::sans(11.5);
    faces_.emptyText = rigmere::Faces::sans(12.5, W::italic);
    const auto metricsOf = [](const QFont& font) {
        const Metrics m(font);
        return LineMetrics{m.ascent, m.lineHeight, QFontMetricsF(font).averageCharWidth()};
    };
    first_ = metricsOf(faces_.first);
    other_ = metricsOf(faces_.other);
    dash_ = metricsOf(faces_.dash);
    latinWidth_ = {LatinWidth::of(faces_.first), LatinWidth::of(faces_.other)};
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setTable(std::move(table));
}

StripedTableView::StripedTableView(std::shared_ptr<const StripedTable> table, QWidget* parent)
    : StripedTableView(parent) {
    setTable(std::move(table));
}

void StripedTableView::setTable(StripedTable table) {
    owned_ = std::make_shared<StripedTable>(std::move(table));
    table_ = owned_;
    query_ = table_->query;
    measureTable();
}

void StripedTableView::setTable(std::shared_ptr<const StripedTable> table) {
    owned_.reset();
    table_ = table ? std::move(table) : std::make_shared<const StripedTable>();
    query_ = table_->query;
    measureTable();
}

void StripedTableView::setQuery(const Query& query) {
    if (query_ == query) return;
    // The marks move; no row changes, so nothing is measured again.
    query_ = query;
    if (owned_) owned_->query = query;
    update();
}

StripedTableView::Measuring StripedTableView::measuringFaces() const {
    Measuring with{faces_.first, faces_.other, latinWidth_[0], latinWidth_[1], first_.advance, other_.advance, {}};
    // The header title whole: "TAGGED ON", not "TAGGED …".
    for (const auto& column : table_->columns)
        with.titleWidths.push_back(DraftLabel::width(DraftLabel::caption(column.title)) + headerGap);
    return with;
}

void StripedTableView::measureTable() {
    // Every text has been through its step where the page made it, so no page
    // can show a control character raw or let a name's override run past its
    // cell; the query is marked in what shows.
    const uint64_t asked = ++*measureAsked_;
    measuredWidths_.clear();
    away_ = !measuresAtOnce(*table_);
    if (!away_) {
        measuring_ = false;
        return adopt(measure(*table_, measuringFaces()));
    }
    // A long table is measured away from the window (its every cell is
    // read); meanwhile its columns stand at their given widths and each row
    // is guessed one line high, the rows in view measured exactly. Nothing
    // is made here for each of its cells: on the window's thread even
    // filling arrays that long waits tens of milliseconds.
    Measures guesses;
    const Measuring with = measuringFaces();
    for (size_t c = 0; c < table_->columns.size(); ++c) {
        const double title = with.titleWidths[c];
        const auto& given = table_->columns[c].width;
        guesses.floors.push_back(given ? std::max(0.0, *given) : 0.0);
        guesses.least.push_back(given ? std::max(title, std::max(0.0, *given)) : title);
        guesses.needs.push_back(given ? std::max(title, *given) : std::max(title, table_->columns[c].least.value_or(0)));
    }
    measuring_ = true;
    adopt(std::move(guesses));
    // Page work on a table already made: the pages' line, never behind another file's read.
    ReadQueue::runFor(
        this,
        [this, table = table_, with, latest = measureAsked_, asked]() -> ReadQueue::Then {
            if (*latest != asked) return {};
            auto measures = std::make_shared<Measures>(measure(*table, with));
            return [this, measures, latest, asked] {
                if (*latest != asked) return;
                measuring_ = false;
                adopt(std::move(*measures));
            };
        },
        ReadQueue::Lane::pages);
}

void StripedTableView::adopt(Measures measures) {
    quickWidths_ = std::make_shared<const std::vector<float>>(std::move(measures.widths));
    columnFloors_ = std::move(measures.floors);
    columnLeast_ = std::move(measures.least);
    columnNeeds_ = std::move(measures.needs);
    layouts_.clear();
    updateGeometry();
    update();
}

StripedTableView::Measures StripedTableView::measure(const StripedTable& table, const Measuring& with) {
    const size_t columns = table.columns.size();
    Measures out;
    out.widths.assign(table.rows.size() * columns, -1.0f);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (size_t c = 0; c < columns && c < row.size(); ++c)
            if (const auto estimate = (c == 0 ? with.quickFirst : with.quickOther)->estimate(row[c].text()))
                out.widths[r * columns + c] = float(*estimate);
    }
    out.floors.assign(columns, 0);
    out.least.assign(columns, 0);
    out.needs.assign(columns, 0);
    for (size_t c = 0; c < columns; ++c) {
        const double title = with.titleWidths[c];
        if (!table.columns[c].width) {
            out.needs[c] = std::max(title, sharedNeed(table, out.widths, with, c) + fitMargin);
            out.least[c] = std::max(title, std::min(table.columns[c].least.value_or(0), out.needs[c]));
            continue;
        }
        // A word that cannot wrap ("#1E90FF") is read whole rather than broken
        // or run into the next column; a word longer than the column could
        // ever be (a pasted blob) still breaks, so it never takes the
        // table's width from the other columns.
        const double given = std::max(0.0, *table.columns[c].width);
        const double most = given * maxGrowth;
        const QFont& face = c == 0 ? with.first : with.other;
        const LatinWidth& quick = c == 0 ? *with.quickFirst : *with.quickOther;
        // Words repeat down a column ("Stage", "Beltpack"): each is shaped once.
        std::unordered_map<std::string_view, double> shaped;
        double least = title;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            if (c >= table.rows[r].size()) continue;
            const float whole = out.widths[r * columns + c];
            if (whole >= 0 && whole + fitMargin + headerGap <= least) continue;
            forEachWord(table.rows[r][c].text(), [&](std::string_view word) {
                if (const auto estimate = quick.estimate(word)) {
                    // The most the word can measure: enough to hold it whole.
                    // Only a word that may need more than the given width (so
                    // widens the column, or is too long to) is shaped; below
                    // it, the bound costs a column at most a few points of
                    // what it could give up.
                    const double upper = std::ceil(*estimate * 1.05 + 2 + fitMargin + headerGap);
                    if (upper <= least) return;
                    if (upper <= given) {
                        least = upper;
                        return;
                    }
                    if (*estimate * 0.95 - 2 + fitMargin + headerGap > most) return;
                }
                auto [at, fresh] = shaped.try_emplace(word, 0.0);
                if (fresh) at->second = textWidth(QString::fromUtf8(word.data(), qsizetype(word.size())), face);
                const double width = at->second + fitMargin + headerGap;
                if (width <= most) least = std::max(least, std::ceil(width));
            });
        }
        out.least[c] = least;
        out.floors[c] = std::max(given, least);
        out.needs[c] = std::max(title, sharedNeed(table, out.widths, with, c) + fitMargin);
    }
    return out;
}

double StripedTableView::sharedNeed(const StripedTable& table, const std::vector<float>& widths, const Measuring& with,
                                    size_t column) {
    // The widest cell on one line: from the quick widths where there are
    // some; a short table measures the rest, a long one guesses them from
    // their characters (a line break ends a line).
    const size_t columns = table.columns.size();
    const bool measures = table.rows.size() <= measuredWhole;
    double widest = 0;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (column >= table.rows[r].size()) continue;
        const float quick = widths[r * columns + column];
        if (quick >= 0) {
            widest = std::max(widest, quick * 1.05 + 2);
            continue;
        }
        const std::string& text = table.rows[r][column].text();
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line(text.data() + start, end - start);
            widest = std::max(widest, measures ? textWidth(QString::fromUtf8(line.data(), qsizetype(line.size())),
                                                           column == 0 ? with.first : with.other)
                                               : double(line.size()) * (column == 0 ? with.firstAdvance : with.otherAdvance));
            start = end + 1;
        }
    }
    return std::ceil(widest);
}

double StripedTableView::cellWidth(size_t row, size_t column) const {
    const size_t i = row * table_->columns.size() + column;
    const auto known = measuredWidths_.find(i);
    if (known != measuredWidths_.end()) return known->second;
    const float width = float(textWidth(qstr(table_->rows[row][column]), column == 0 ? faces_.first : faces_.other));
    measuredWidths_.emplace(i, width);
    return width;
}

// A wrapping cell stops at a tall screen of lines, cut with "…", its tooltip
// giving it whole: a name of a hundred thousand characters with no place to
// break would otherwise be laid out over thousands of lines each time its
// row is measured or painted, on the window's thread.
int StripedTableView::mostLines() const { return table_->wraps ? mostRowLines : table_->singleLine ? 1 : 2; }

int StripedTableView::linesOf(size_t row, size_t column, double width) const {
    const std::string& text = table_->rows[row][column].text();
    const bool breaks = text.find('\n') != std::string::npos;
    const size_t i = row * table_->columns.size() + column;
    const float quick = i < quickWidths_->size() ? (*quickWidths_)[i] : -1.0f;
    if (!breaks && quick >= 0 && !measuredWidths_.count(i)) {
        const double estimate = quick;
        if (LatinWidth::surelyFits(estimate, width)) return 1;
        if (!table_->wraps && LatinWidth::surelyOverflows(estimate, width)) return mostLines();
    }
    // A wrapping text longer than a line of this width could hold, however
    // narrow its letters, goes straight to its layout, which shapes only
    // what its lines can show: measuring it whole would shape all of it.
    const auto& metrics = column == 0 ? first_ : other_;
    const bool overLine = table_->wraps && double(text.size()) > width / std::max(1.0, metrics.lineHeight / 6) + 2;
    if (!breaks && !overLine) {
        const double exact = cellWidth(row, column);
        // Laying a line out can break a text whose measured advance fits by
        // a hair, so only a clear fit is taken as one line.
        if (exact + fitMargin <= width) return 1;
        if (!table_->wraps && exact > width) return mostLines();
    }
    const QFont& face = column == 0 ? faces_.first : faces_.other;
    return LaidText(qstr(table_->rows[row][column]), face, width, mostLines()).lineCount();
}

template <typename Lines>
double StripedTableView::band(const StripedTable::Row& cells, const std::vector<ColumnSpan>& columns,
                              const Guessing& with, Lines&& lines) {
    // Cells stand on one first baseline; the band is as deep as its deepest cell.
    double ascent = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        ascent = std::max(ascent, blank ? with.dash.ascent : (c == 0 ? with.first.ascent : with.other.ascent));
    }
    double below = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        if (blank) {
            below = std::max(below, with.dash.lineHeight - with.dash.ascent);
            continue;
        }
        const LineMetrics& m = c == 0 ? with.first : with.other;
        below = std::max(below, (m.lineHeight - m.ascent) + (lines(c) - 1) * m.lineHeight);
    }
    if (columns.empty()) return 2 * padY;
    return std::ceil(padY + ascent + below + padY);
}

double StripedTableView::guessedBand(const StripedTable& table, const std::vector<float>& quick, const Guessing& with,
                                     size_t row, const std::vector<ColumnSpan>& columns) {
    const auto& cells = table.rows[row];
    return band(cells, columns, with, [&](size_t c) {
        const size_t i = row * table.columns.size() + c;
        const float whole = i < quick.size() ? quick[i] : -1.0f;
        const double width = columns[c].width;
        int lines;
        if (whole >= 0)  // no line breaks: they have no quick width
            lines = whole <= width ? 1 : int(std::ceil(whole / std::max(1.0, width)));
        else
            lines = RowHeights::estimatedLines(cells[c].text(), c == 0 ? with.first.advance : with.other.advance, width);
        return std::clamp(lines, 1, with.mostLines);
    });
}

RowHeights StripedTableView::guessedRows(const StripedTable& table, const std::vector<float>& quick,
                                         const Guessing& with, const std::vector<ColumnSpan>& columns, double width) {
    std::vector<double> heights;
    heights.reserve(table.rows.size());
    for (size_t r = 0; r < table.rows.size(); ++r) heights.push_back(guessedBand(table, quick, with, r, columns));
    RowHeights rows;
    rows.reset(std::move(heights), width);
    return rows;
}

double StripedTableView::rowHeight(size_t row, const std::vector<ColumnSpan>& columns) const {
    return band(table_->rows[row], columns, guessing(), [&](size_t c) { return linesOf(row, c, columns[c].width); });
}

double StripedTableView::rowGuess(size_t row, const std::vector<ColumnSpan>& columns) const {
    return guessedBand(*table_, *quickWidths_, guessing(), row, columns);
}

double StripedTableView::oneLineBand() const {
    const double ascent = std::max(first_.ascent, other_.ascent);
    const double below = std::max(first_.lineHeight - first_.ascent, other_.lineHeight - other_.ascent);
    return std::ceil(padY + ascent + below + padY);
}

std::vector<StripedTableView::ColumnSpan> StripedTableView::columnSpans(double width, double& bandWidth) const {
    const size_t count = table_->columns.size();
    // Given columns keep their widths where there is room (a long text in
    // one wraps or is cut there, its tooltip whole); a shared column whose
    // text would wrap or be cut takes the room left, then what the given
    // columns hold beyond their texts, down to their titles and words.
    std::vector<TableColumn> columns;
    columns.reserve(count);
    bool shared = false;
    for (size_t c = 0; c < count; ++c) {
        // A given column gives up room only down to its title or word with
        // a gap beside it, so it never reads as one with the next.
        const double yieldsTo = std::min(columnFloors_[c], columnLeast_[c] + yieldGap);
        if (table_->columns[c].width) columns.push_back({columnFloors_[c], columnNeeds_[c], yieldsTo, false});
        else columns.push_back({std::nullopt, columnNeeds_[c], columnLeast_[c], true});
        shared = shared || !table_->columns[c].width;
    }
    const std::vector<double> widths = fitTableColumns(columns, std::max(0.0, width - 2 * padX));
    std::vector<ColumnSpan> spans;
    spans.reserve(count);
    double x = padX;
    for (size_t c = 0; c < count; ++c) {
        spans.push_back({x, widths[c]});
        x += widths[c];
    }
    bandWidth = shared ? width : std::min(width, x + padX);
    return spans;
}

StripedTableView::Layout& StripedTableView::layoutFor(double width) const {
    // A page lays its content out at more than one width (with room for a
    // scroll bar and without): each keeps its measures.
    const auto known = std::find_if(layouts_.begin(), layouts_.end(), [&](const Layout& l) { return l.width == width; });
    if (known != layouts_.end()) {
        std::rotate(layouts_.begin(), known, known + 1);
        Layout& kept = layouts_.front();
        // Guesses asked for it and then not made (more widths were asked
        // since, and this one seemed let go of): asked again.
        if (!measuring_ && !kept.guessed && *guessesAsked_ - kept.guessAsked >= keptWidths) askGuesses(kept);
        return kept;
    }
    Layout layout;
    layout.width = width;
    layout.columns = columnSpans(width, layout.bandWidth);

    const Metrics titleMetrics(faces_.title), noteMetrics(faces_.note);
    const double inner = std::max(0.0, width - 2 * padX);
    const LaidText title(qstr(table_->title), faces_.title, inner, 0);
    layout.titleWidth = std::min(inner, title.usedWidth());
    // The note stands on the title's first baseline.
    const double ascent = std::max(titleMetrics.ascent, noteMetrics.ascent);
    const double below = std::max(title.height() - titleMetrics.ascent, noteMetrics.lineHeight - noteMetrics.ascent);
    // Whole-pixel bands keep the stripes and lines crisp.
    layout.titleHeight = std::ceil(padY + ascent + below + padY);
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);

    const size_t count = table_->rows.size();
    const bool whole = count <= measuredWhole;
    const bool guessedAway = away_ && !whole;
    if (guessedAway) {
        // A long table's rows are guessed away from the window, at each
        // width: until then each is one line high, and nothing is kept for
        // the rows not measured.
        layout.rows.resetUniform(count, oneLineBand(), width);
        layout.guessed = false;
    } else {
        std::vector<double> heights;
        heights.reserve(count);
        if (measuring_)
            heights.assign(count, oneLineBand());
        else
            for (size_t r = 0; r < count; ++r)
                heights.push_back(whole ? rowHeight(r, layout.columns) : rowGuess(r, layout.columns));
        layout.rows.reset(std::move(heights), width, whole);
    }
    if (!whole) {
        const auto exact = [&](size_t r) { return rowHeight(r, layout.columns); };
        layout.rows.measureWindow(0, reach(), exact);
        layout.rows.measureTail(reach(), exact);
    }
    if (table_->rows.empty()) {
        const LaidText empty(qstr(table_->empty), faces_.emptyText, std::max(0.0, width - 2 * emptyPad), 0);
        layout.emptyHeight = std::ceil(emptyPad + empty.height() + emptyPad);
    }
    if (layouts_.size() >= keptWidths) layouts_.pop_back();
    layouts_.insert(layouts_.begin(), std::move(layout));
    if (guessedAway && !measuring_) askGuesses(layouts_.front());
    return layouts_.front();
}

void StripedTableView::askGuesses(Layout& layout) const {
    const uint64_t asked = ++*guessesAsked_;
    layout.guessAsked = asked;
    auto* self = const_cast<StripedTableView*>(this);
    ReadQueue::runFor(
        self,
        [self, table = table_, quick = quickWidths_, with = guessing(), columns = layout.columns, width = layout.width,
         latest = guessesAsked_, asked]() -> ReadQueue::Then {
            // As many widths asked since as the view keeps: this one is let go of.
            if (*latest - asked >= keptWidths) return {};
            auto rows = std::make_shared<RowHeights>(guessedRows(*table, *quick, with, columns, width));
            return [self, rows, width, asked] { self->adoptGuesses(width, asked, std::move(*rows)); };
        },
        ReadQueue::Lane::pages);
}

void StripedTableView::adoptGuesses(double width, uint64_t asked, RowHeights rows) const {
    // A layout made again since (another table, other measures) asked its own.
    const auto awaited = std::find_if(layouts_.begin(), layouts_.end(), [&](const Layout& l) {
        return l.width == width && !l.guessed && l.guessAsked == asked;
    });
    if (awaited == layouts_.end()) return FreedAway::letGo(std::make_shared<const RowHeights>(std::move(rows)));
    // The rows measured meanwhile keep their measures.
    rows.keepExactOf(awaited->rows);
    awaited->rows = std::move(rows);
    awaited->guessed = true;
    heightChanged();
    const_cast<StripedTableView*>(this)->update();
}

double StripedTableView::reach() const {
    const QScreen* shown = screen();
    return std::max(600.0, shown ? double(shown->size().height()) : 1080.0);
}

void StripedTableView::heightChanged() const {
    if (geometryPending_) return;
    geometryPending_ = true;
    auto* self = const_cast<StripedTableView*>(this);
    QTimer::singleShot(0, self, [self] {
        self->geometryPending_ = false;
        self->updateGeometry();
    });
}

bool StripedTableView::measureNear(Layout& layout, double top, double height) const {
    RowHeights& rows = layout.rows;
    if (rows.count() == 0 || rows.exactCount() == rows.count()) return false;
    const double from = std::max(0.0, top - layout.rowsTop()), to = std::max(0.0, top + height - layout.rowsTop());
    // The bands from the window's top to its foot, before and after.
    const auto foot = [&] {
        const auto last = rows.rowAt(to);
        return last ? rows.top(*last + 1) : rows.total();
    };
    const double total = rows.total(), footBefore = foot();
    const auto exact = [&](size_t r) { return rowHeight(r, layout.columns); };
    if (rows.measureWindow(from, (to - from) * 1.5, exact) == 0) return false;
    if (rows.total() != total) heightChanged();
    return foot() != footBefore;
}

bool StripedTableView::measuring() const {
    return measuring_ || std::any_of(layouts_.begin(), layouts_.end(), [&](const Layout& layout) {
               return !layout.guessed && layout.width == width();
           });
}

size_t StripedTableView::exactRows() const { return layoutFor(width()).rows.exactCount(); }

int StripedTableView::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height())); }

QSize StripedTableView::sizeHint() const {
    const int w = width() > 0 ? width() : 480;
    return {w, heightForWidth(w)};
}

QSize StripedTableView::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

std::optional<int> StripedTableView::rowAt(double y) const {
    const Layout& layout = layoutFor(width());
    if (y < layout.rowsTop()) return std::nullopt;
    const auto row = layout.rows.rowAt(y - layout.rowsTop());
    if (!row) return std::nullopt;
    return int(*row);
}

std::optional<StripedTableView::Cell> StripedTableView::cellAt(const QPointF& point) const {
    const auto row = rowAt(point.y());
    if (!row) return std::nullopt;
    const Layout& layout = layoutFor(width());
    for (size_t c = 0; c < layout.columns.size(); ++c)
        if (point.x() >= layout.columns[c].x && point.x() < layout.columns[c].x + layout.columns[c].width)
            return Cell{*row, int(c)};
    return std::nullopt;
}

QRectF StripedTableView::rowRect(int row) const {
    Layout& layout = layoutFor(width());
    if (row < 0 || size_t(row) >= table_->rows.size()) return {};
    const size_t r = size_t(row);
    if (!layout.rows.isExact(r)) {
        const double total = layout.rows.total();
        layout.rows.setExact(r, rowHeight(r, layout.columns));
        if (layout.rows.total() != total) heightChanged();
    }
    return QRectF(0, layout.rowsTop() + layout.rows.top(r), layout.bandWidth, layout.rows.height(r));
}

std::optional<ShownText> StripedTableView::toolTipAt(const QPointF& point) const {
    const Layout& layout = layoutFor(width());
    if (point.y() < 0 || point.x() < 0 || point.x() >= layout.width) return std::nullopt;
    if (point.y() < layout.titleHeight) {
        const double noteX = padX + layout.titleWidth + titleGap;
        const double noteWidth = layout.width - padX - noteX;
        if (table_->note.empty() || point.x() < noteX || noteWidth <= 0) return std::nullopt;
        return CutTextTip::ifCut(LaidText(qstr(table_->note), faces_.note, noteWidth, 1), table_->note);
    }
    const auto columnAt = [&]() -> std::optional<size_t> {
        for (size_t c = 0; c < layout.columns.size(); ++c)
            if (point.x() >= layout.columns[c].x && point.x() < layout.columns[c].x + layout.columns[c].width) return c;
        return std::nullopt;
    };
    if (point.y() < layout.rowsTop()) {
        const auto c = columnAt();
        if (!c) return std::nullopt;
        const ShownText& title = table_->columns[*c].title;
        if (DraftLabel::width(DraftLabel::caption(title)) <= layout.columns[*c].width) return std::nullopt;
        return title;
    }
    const auto cell = cellAt(point);
    if (!cell) return std::nullopt;
    const auto& cells = table_->rows[size_t(cell->row)];
    const size_t c = size_t(cell->column);
    if (c >= cells.size() || cells[c].empty()) return std::nullopt;
    return CutTextTip::ifCut(
        LaidText(qstr(cells[c]), c == 0 ? faces_.first : faces_.other, layout.columns[c].width, mostLines()), cells[c]);
}

bool StripedTableView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        return CutTextTip::show(*help, this, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void StripedTableView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) layouts_.clear();
    QWidget::changeEvent(event);
}

void StripedTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The least height is the height at the present width: a layout that
    // kept the one asked at an earlier, narrower width would give the page
    // room the rows no longer take, and once that is more than the page's
    // closing stretch can hold, the rest would swell the content around the
    // table (a sentence above it centred far out of view).
    if (event->oldSize().width() != width()) heightChanged();
}

void StripedTableView::paintTitle(QPainter& painter, const Layout& layout) const {
    const double w = layout.width;
    painter.fillRect(QRectF(0, 0, w, layout.titleHeight), Tone::bandFill());
    const Metrics titleMetrics(faces_.title), noteMetrics(faces_.note);
    const double baseline = padY + std::max(titleMetrics.ascent, noteMetrics.ascent);
    const double inner = std::max(0.0, w - 2 * padX);
    LaidText(qstr(table_->title), faces_.title, inner, 0)
        .paint(painter, QPointF(padX, baseline - titleMetrics.ascent), Tone::bandTitle());
    const double noteX = padX + layout.titleWidth + titleGap;
    const double noteWidth = w - padX - noteX;
    if (noteWidth > 0 && !table_->note.empty())
        LaidText(qstr(table_->note), faces_.note, noteWidth, 1)
            .paint(painter, QPointF(noteX, baseline - noteMetrics.ascent), Tone::bandNote());
}

void StripedTableView::paintHeader(QPainter& painter, const Layout& layout) const {
    const double top = layout.titleHeight;
    painter.fillRect(QRectF(0, top, layout.bandWidth, layout.headerHeight), Tone::cell());
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const auto& span = layout.columns[c];
        DraftLabel::paint(painter, QRectF(span.x, top + padY, span.width, DraftLabel::height()),
                          DraftLabel::caption(table_->columns[c].title), Tone::inkFaint());
    }
}

void StripedTableView::paintRow(QPainter& painter, const Layout& layout, size_t row) const {
    const double top = layout.rowsTop() + layout.rows.top(row), bottom = top + layout.rows.height(row);
    if (row % 2 == 1) painter.fillRect(QRectF(0, top, layout.bandWidth, bottom - top), Tone::faded(Tone::cell(), 0.55));
    painter.fillRect(QRectF(0, bottom - 1, layout.bandWidth, 1), Tone::faded(Tone::frameLine(), 0.16));

    const LineMetrics &first = first_, &other = other_, &dashFace = dash_;
    const auto& cells = table_->rows[row];
    double ascent = 0;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        ascent = std::max(ascent, blank ? dashFace.ascent : (c == 0 ? first.ascent : other.ascent));
    }
    const double baseline = top + padY + ascent;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const auto& span = layout.columns[c];
        if (c >= cells.size() || cells[c].empty()) {
            LaidText(dash, faces_.dash, span.width, 1)
                .paint(painter, QPointF(span.x, baseline - dashFace.ascent), Tone::faded(Tone::inkFaint(), 0.6));
            continue;
        }
        const auto range = highlightRange(cells[c].text(), query_);
        const bool firstColumn = c == 0;
        LaidText(qstr(cells[c]), firstColumn ? faces_.first : faces_.other, span.width, mostLines(), range)
            .paint(painter, QPointF(span.x, baseline - (firstColumn ? first.ascent : other.ascent)),
                   firstColumn ? Tone::ink() : Tone::inkContext());
    }
}

void StripedTableView::paintEvent(QPaintEvent* event) {
    Layout& layout = layoutFor(width());
    // The rows on screen are measured before they are painted. Rows above
    // the screen keep their places, so the page stays where it was scrolled;
    // rows on screen that were painted before and moved are painted again.
    const QRect visible = visibleRegion().boundingRect().united(event->rect());
    if (measureNear(layout, visible.top(), visible.height()) && !event->rect().contains(visible)) update(visible);
    QPainter painter(this);
    const QRectF exposed = event->rect();
    if (exposed.top() < layout.titleHeight) paintTitle(painter, layout);
    if (exposed.top() < layout.rowsTop() && exposed.bottom() >= layout.titleHeight) paintHeader(painter, layout);

    if (table_->rows.empty()) {
        const double top = layout.rowsTop();
        LaidText(qstr(table_->empty), faces_.emptyText, std::max(0.0, layout.width - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, top + emptyPad), Tone::inkFaint());
    } else {
        const RowHeights& rows = layout.rows;
        size_t row = rows.rowAt(std::max(0.0, exposed.top() - layout.rowsTop())).value_or(rows.count());
        for (; row < rows.count() && layout.rowsTop() + rows.top(row) <= exposed.bottom(); ++row) paintRow(painter, layout, row);
    }

    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
