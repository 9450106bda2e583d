#include "drawing/Composer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "drawing/Ink.h"

namespace rigmere {
namespace {

constexpr double kPortraitWidth = 612;
constexpr double kPortraitHeight = 792;

// Where the pieces a text keeps whole stand in it as a style shows it.
std::vector<TextCut::Span> wholeSpans(const QString& shown, const std::vector<std::string>& pieces,
                                      const TextStyle& style) {
    std::vector<TextCut::Span> spans;
    for (const std::string& piece : pieces) {
        if (piece.empty()) continue;
        const QString found = displayText(piece, style);
        for (qsizetype at = shown.indexOf(found); at >= 0 && !found.isEmpty(); at = shown.indexOf(found, at + found.size()))
            spans.push_back({at, found.size()});
    }
    std::sort(spans.begin(), spans.end(), [](const TextCut::Span& a, const TextCut::Span& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    return spans;
}

double sum(const std::vector<double>& values, size_t from = 0, size_t count = SIZE_MAX) {
    const size_t end = std::min(values.size(), count == SIZE_MAX ? values.size() : from + count);
    double total = 0;
    for (size_t i = from; i < end; ++i) total += values[i];
    return total;
}

}  // namespace

// One text flowing down the pages in its own column, for blocks too tall for
// any page, which are cut between lines instead of running off the sheet.
struct Composer::Flow {
    std::string_view text;
    TextStyle style;
    double x = 0;
    double width = 0;
    std::vector<double> lines;
    size_t next = 0;   // first line not yet placed
    size_t take = 0;   // lines placed on the current page
    double height = 0; // their height
    QString shown;     // the text as drawn, made once for all its pages
    std::vector<std::string> whole;  // its pieces kept whole

    bool done() const { return next >= lines.size(); }
};

Composer::Composer(PdfCanvas* canvas, ReportMeta meta, int totalPages, const TextEngine& engine)
    : canvas_(canvas), meta_(std::move(meta)), totalPages_(totalPages), engine_(engine) {}

QPainter* Composer::painter() const { return canvas_ ? &canvas_->painter() : nullptr; }

bool Composer::keepsLines() const { return recording_ && recording_->keepLines; }

void Composer::record(RecordedItem::Kind kind, const QRectF& rect, const QString& text, const QColor& color,
                      double lineWidth) {
    if (recording_) recording_->items.push_back({kind, pageNumber_, rect, text, color, lineWidth});
}

// MARK: pages

void Composer::beginPage(std::optional<bool> landscape) {
    if (pageOpen_) pageOpen_ = false;  // the canvas closes a page when it opens the next
    ++pageNumber_;
    if (progress_) progress_->reach(pageNumber_);
    pageOpen_ = true;
    const bool wide = landscape.value_or(landscapeByDefault_);
    pageSize_ = wide ? QSizeF(kPortraitHeight, kPortraitWidth) : QSizeF(kPortraitWidth, kPortraitHeight);
    if (canvas_) canvas_->beginPage(pageSize_);
    record(RecordedItem::Kind::page, QRectF(QPointF(0, 0), pageSize_));

    const double w = pageSize_.width();
    const double h = pageSize_.height();
    const double cw = contentWidth();
    fill(QRectF(0, 0, w, h), Ink::paper());
    text(meta_.reportTitle, TextStyle::running(), QRectF(42, 30, cw * 0.5, 12));
    text(meta_.subject, TextStyle::runningRight(), QRectF(42 + cw * 0.5, 30, cw * 0.5, 12));
    hline(44, std::nullopt, std::nullopt, Ink::rule(), 0.6);
    hline(h - 40, std::nullopt, std::nullopt, Ink::rule(), 0.6);

    text("Rigmere " + meta_.appVersion + " \u00B7 generated " + meta_.generated, TextStyle::footer(),
         QRectF(42, h - 35, cw * 0.34, 12));
    text(meta_.fileName, TextStyle::footerCenter(), QRectF(42 + cw * 0.3, h - 35, cw * 0.4, 12));
    std::string pageText = "Page " + std::to_string(pageNumber_);
    if (totalPages_ >= 1) pageText += " of " + std::to_string(totalPages_);
    text(pageText, TextStyle::footerRight(), QRectF(42 + cw * 0.76, h - 35, cw * 0.24, 12));
    y_ = contentTop();
}

int Composer::finish() {
    pageOpen_ = false;
    return pageNumber_;
}

void Composer::ensure(double height) {
    if (!pageOpen_ || y_ + height > contentBottom()) beginPage();
}

void Composer::breakUnlessNearTop() {
    if (!pageOpen_ || y_ > 210) beginPage();
}

// MARK: primitives

void Composer::fill(const QRectF& rect, const QColor& color) {
    record(RecordedItem::Kind::fill, rect, {}, color);
    if (QPainter* p = painter()) p->fillRect(rect, color);
}

void Composer::hline(double y, std::optional<double> x0, std::optional<double> x1, const QColor& color,
                     double width) {
    const double from = x0.value_or(marginLeft());
    const double to = x1.value_or(pageSize_.width() - marginRight());
    record(RecordedItem::Kind::line, QRectF(from, y, to - from, 0), {}, color, width);
    if (QPainter* p = painter()) {
        QPen pen(color, width);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(QPointF(from, y), QPointF(to, y));
    }
}

void Composer::roundedRect(const QRectF& rect, double radius, std::optional<QColor> fillColor,
                           std::optional<QColor> strokeColor, double lineWidth) {
    record(RecordedItem::Kind::shape, rect, {}, fillColor ? *fillColor : strokeColor.value_or(QColor()), lineWidth);
    QPainter* p = painter();
    if (!p) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(fillColor ? QBrush(*fillColor) : QBrush(Qt::NoBrush));
    p->setPen(strokeColor ? QPen(*strokeColor, lineWidth) : QPen(Qt::NoPen));
    p->drawRoundedRect(rect, radius, radius);
    p->restore();
}

void Composer::dot(const QRectF& square, const QColor& color) {
    record(RecordedItem::Kind::shape, square, {}, color);
    QPainter* p = painter();
    if (!p) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(color);
    p->setPen(Qt::NoPen);
    p->drawEllipse(square);
    p->restore();
}

void Composer::text(std::string_view utf8, const TextStyle& style, const QRectF& rect,
                    const std::vector<std::string>& whole) {
    if (utf8.empty() || (!canvas_ && !recording_)) return;
    QString shown = displayText(utf8, style);
    const QFont font = trackedFont(style);
    QPainter* p = painter();
    if (style.singleLine) {
        shown = engine_.elide(shown, font, rect.width());
        const LineMetrics m = engine_.measureLine(shown, font);
        double x = rect.left();
        if (style.align == TextAlign::center)
            x = rect.center().x() - m.width / 2;
        else if (style.align == TextAlign::right)
            x = rect.right() - m.width;
        record(RecordedItem::Kind::text, QRectF(x, rect.top(), m.width, rect.height()), shown, style.color);
        if (keepsLines()) recording_->items.back().lines = {shown};
        if (p) {
            const QPen before = p->pen();
            p->setPen(style.color);
            engine_.drawLine(*p, shown, font, QPointF(x, rect.top() + m.ascent));
            p->setPen(before);
        }
        return;
    }
    const std::vector<TextCut::Span> spans = wholeSpans(shown, whole, style);
    record(RecordedItem::Kind::text, rect, shown, style.color);
    if (keepsLines())
        recording_->items.back().lines = engine_.wrappedLines(shown, font, style.align, rect.width(), spans);
    if (p) {
        const QPen before = p->pen();
        p->setPen(style.color);
        engine_.drawWrapped(*p, shown, font, style.align, rect, 0, -1, spans);
        p->setPen(before);
    }
}

std::vector<double> Composer::lines(std::string_view utf8, const TextStyle& style, double width,
                                    const std::vector<std::string>& whole) const {
    if (utf8.empty()) return {};
    const QString shown = displayText(utf8, style);
    return engine_.wrapLines(shown, trackedFont(style), style.align, std::max(width, 1.0),
                             wholeSpans(shown, whole, style));
}

double Composer::measure(std::string_view utf8, const TextStyle& style, double width,
                         const std::vector<std::string>& whole) const {
    if (utf8.empty()) return 0;
    return std::ceil(sum(lines(utf8, style, width, whole)) - 1e-9) + 1;
}

void Composer::textLines(const QString& shown, const TextStyle& style, const QRectF& rect, size_t first,
                         size_t count, const std::vector<TextCut::Span>& whole) {
    if (shown.isEmpty() || count == 0 || (!canvas_ && !recording_)) return;
    record(RecordedItem::Kind::text, rect, shown, style.color);
    if (keepsLines()) {
        std::vector<QString> all = engine_.wrappedLines(shown, trackedFont(style), style.align, rect.width(), whole);
        const size_t end = std::min(all.size(), first + count);
        recording_->items.back().lines.assign(all.begin() + long(std::min(first, end)), all.begin() + long(end));
    }
    if (QPainter* p = painter()) {
        const QPen before = p->pen();
        p->setPen(style.color);
        engine_.drawWrapped(*p, shown, trackedFont(style), style.align, rect, int(first), int(count), whole);
        p->setPen(before);
    }
}

// Places on the current page, from `top`, as many further lines of each flow
// as fit above `bottom`. Returns the tallest share. At least one line goes
// somewhere, so a caller that pages on until every flow is done never loops.
double Composer::placeLines(std::vector<Flow>& flows, double top, double bottom) {
    double tallest = 0;
    bool any = false;
    for (Flow& f : flows) {
        f.take = 0;
        f.height = 0;
        while (f.next + f.take < f.lines.size() && top + f.height + f.lines[f.next + f.take] <= bottom) {
            f.height += f.lines[f.next + f.take];
            ++f.take;
        }
        any = any || f.take > 0;
    }
    if (!any) {
        for (Flow& f : flows) {
            if (f.done()) continue;
            f.take = 1;
            f.height = f.lines[f.next];
        }
    }
    for (const Flow& f : flows) tallest = std::max(tallest, f.height);
    return tallest;
}

void Composer::drawPlacedLines(std::vector<Flow>& flows, double top, double height) {
    for (Flow& f : flows) {
        if (f.take == 0) continue;
        if ((canvas_ || recording_) && f.shown.isNull()) f.shown = displayText(f.text, f.style);
        textLines(f.shown, f.style, QRectF(f.x, top, f.width, height + 2), f.next, f.take,
                  wholeSpans(f.shown, f.whole, f.style));
        f.next += f.take;
    }
}

bool Composer::allPlaced(const std::vector<Flow>& flows) {
    return std::all_of(flows.begin(), flows.end(), [](const Flow& f) { return f.done(); });
}

// MARK: blocks

void Composer::titleBlock(std::string_view title, std::string_view subtitle) {
    ensure(60);
    const double cw = contentWidth();
    const double h = measure(title, TextStyle::title(), cw) + 4;
    text(title, TextStyle::title(), QRectF(42, y_, cw, h));
    y_ += h;
    if (!subtitle.empty()) {
        const double h2 = measure(subtitle, TextStyle::subtitle(), cw) + 2;
        text(subtitle, TextStyle::subtitle(), QRectF(42, y_, cw, h2));
        y_ += h2;
    }
    y_ += 8;
}

void Composer::facts(const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (pairs.empty()) return;
    ensure(56);
    const double cw = contentWidth();
    fill(QRectF(42, y_, cw, 46), Ink::band());
    const double cell = cw / double(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const double x = 42 + double(i) * cell;
        text(pairs[i].first, TextStyle::factNumber(), QRectF(x + 10, y_ + 7, cell - 14, 20));
        text(pairs[i].second, TextStyle::factLabel(), QRectF(x + 10, y_ + 26, cell - 14, 20));
        if (i > 0) {
            record(RecordedItem::Kind::line, QRectF(x, y_ + 8, 0, 30), {}, Ink::hair(), 0.6);
            if (QPainter* p = painter()) {
                QPen pen(Ink::hair(), 0.6);
                pen.setCapStyle(Qt::FlatCap);
                p->setPen(pen);
                p->drawLine(QPointF(x, y_ + 8), QPointF(x, y_ + 38));
            }
        }
    }
    y_ += 58;
}

namespace {

// A heading's title has one line: wrapped, the lines past its box would be
// left out with no "…", and with them what tells a device from another of
// its name. Cut, it keeps that.
TextStyle oneLine(TextStyle style) {
    style.singleLine = true;
    return style;
}

}  // namespace

void Composer::sectionBand(std::string_view title, std::string_view note, double keepWith) {
    ensure(18 + keepWith);
    const double cw = contentWidth();
    fill(QRectF(42, y_, cw, 18), Ink::band());
    text(title, oneLine(TextStyle::band()), QRectF(48, y_ + 3.5, cw * 0.65, 18));
    sideNote(note, QRectF(42 + cw * 0.5 - 6, y_ + 5, cw * 0.5, 18), title, TextStyle::band(), 48, cw * 0.65);
    y_ += 23;
}

// The note of a band or sub-heading stays on the heading's one line: a
// note wider than its box takes the room to its left up to the title's end,
// and only a note wider than that is cut with "…". A second line would fall
// below the band and be lost.
void Composer::sideNote(std::string_view note, const QRectF& box, std::string_view title, const TextStyle& titleStyle,
                        double titleLeft, double titleWidth) {
    if (note.empty() || (!canvas_ && !recording_)) return;
    TextStyle style = TextStyle::bandNote();
    style.singleLine = true;
    QRectF rect = box;
    const double need = engine_.measureLine(displayText(note, style), trackedFont(style)).width;
    if (need > box.width()) {
        double titleRight = titleLeft;
        if (!title.empty())
            titleRight += std::min(engine_.measureLine(displayText(title, titleStyle), trackedFont(titleStyle)).width,
                                   titleWidth);
        rect.setLeft(std::min(box.left(), std::max(titleRight + 12, box.right() - need)));
    }
    text(note, style, rect);
}

void Composer::subhead(std::string_view title, std::string_view note, double keepWith) {
    ensure(13 + keepWith);
    const double cw = contentWidth();
    text(title, oneLine(TextStyle::subhead()), QRectF(42, y_, cw * 0.65, 13));
    sideNote(note, QRectF(42 + cw * 0.5, y_ + 1, cw * 0.5, 13), title, TextStyle::subhead(), 42, cw * 0.65);
    y_ += 13;
    hline(y_, std::nullopt, std::nullopt, Ink::rule(), 0.6);
    y_ += 4;
}

void Composer::paragraph(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return;
    const double cw = contentWidth();
    const double h = measure(utf8, style, cw);
    ensure(std::min(h, 60.0));
    if (h > contentBottom() - contentTop()) {
        // Taller than any page: drawn whole it would run off the sheet.
        flowText(utf8, style, 42, cw);
        y_ += 1 + 5;
        return;
    }
    text(utf8, style, QRectF(42, y_, cw, h + 2));
    y_ += h + 5;
}

void Composer::flowText(std::string_view utf8, const TextStyle& style, double x, double width) {
    std::vector<Flow> flows{{utf8, style, x, width, lines(utf8, style, width)}};
    if (flows.front().lines.empty()) return;
    while (true) {
        const double top = y_;
        const double height = placeLines(flows, top, contentBottom());
        drawPlacedLines(flows, top, height);
        y_ = top + height;
        if (allPlaced(flows)) break;
        beginPage();
    }
}

void Composer::keyValues(const std::vector<std::pair<std::string, std::string>>& pairs, int columns) {
    if (pairs.empty()) return;
    const size_t c = size_t(std::max(columns, 1));
    const double cw = contentWidth();
    const double column = cw / double(c);
    const double textWidth = column - 10;
    static const std::string dash = "\u2014";
    for (size_t start = 0; start < pairs.size(); start += c) {
        const size_t count = std::min(c, pairs.size() - start);
        auto valueOf = [&](size_t j) -> std::string_view {
            const std::string& v = pairs[start + j].second;
            return v.empty() ? std::string_view(dash) : std::string_view(v);
        };
        double hv = 0;
        for (size_t j = 0; j < count; ++j) hv = std::max(hv, measure(valueOf(j), TextStyle::kvValue(), textWidth));
        const double rowHeight = hv + 13;
        if (rowHeight > contentBottom() - contentTop()) {
            // Taller than any page: the values go on down the next pages.
            std::vector<Flow> flows;
            double firstLine = 0;
            for (size_t j = 0; j < count; ++j) {
                flows.push_back({valueOf(j), TextStyle::kvValue(), 42 + double(j) * column, textWidth,
                                 lines(valueOf(j), TextStyle::kvValue(), textWidth)});
                if (!flows.back().lines.empty()) firstLine = std::max(firstLine, flows.back().lines.front());
            }
            if (!pageOpen_ || y_ + 9 + firstLine + 4 > contentBottom()) beginPage();
            for (size_t j = 0; j < count; ++j)
                text(pairs[start + j].first, TextStyle::kvKey(), QRectF(42 + double(j) * column, y_, textWidth, 9));
            double top = y_ + 9;
            while (true) {
                const double height = placeLines(flows, top, contentBottom() - 4);
                drawPlacedLines(flows, top, height);
                y_ = top + height + 4;
                if (allPlaced(flows)) break;
                beginPage();
                top = y_;
            }
            continue;
        }
        if (!pageOpen_ || y_ + rowHeight > contentBottom()) beginPage();
        for (size_t j = 0; j < count; ++j) {
            const double x = 42 + double(j) * column;
            text(pairs[start + j].first, TextStyle::kvKey(), QRectF(x, y_, textWidth, 9));
            text(valueOf(j), TextStyle::kvValue(), QRectF(x, y_ + 9, textWidth, hv + 2));
        }
        y_ += rowHeight;
    }
    y_ += 4;
}

// MARK: tables

double Composer::headerHeight(const std::vector<Column>& columns, const std::vector<double>& widths) const {
    if (columns.empty()) return 13;
    double tallest = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        tallest = std::max(tallest, measure(columns[i].title, TextStyle::colHead(), widths[i] - 2 * padH));
    return tallest + 5;
}

void Composer::drawHeader(const std::vector<Column>& columns, const std::vector<double>& widths) {
    const double hh = headerHeight(columns, widths);
    double x = 42;
    for (size_t i = 0; i < columns.size(); ++i) {
        text(columns[i].title, TextStyle::colHead().with(columns[i].align),
             QRectF(x + padH, y_ + 2, widths[i] - 2 * padH, hh));
        x += widths[i];
    }
    y_ += hh;
    hline(y_, std::nullopt, std::nullopt, Ink::rule(), 0.7);
    y_ += 1;
}

// The narrowest a cell's column may be for what the cell keeps on one line
// (a model, a type, a tell with the word before it) to fit one; 0 where it
// keeps nothing so.
double Composer::leastWidth(const Cell& cell, const TextStyle& style) const {
    if (cell.text.empty()) return 0;
    if (cell.whole.empty() && cell.text.find("\u00B7") == std::string::npos) return 0;
    const QString shown = displayText(cell.text, style);
    const QFont font = trackedFont(style);
    double widest = 0;
    for (const TextCut::Span& unit : TextCut::keptOnOneLine(shown, wholeSpans(shown, cell.whole, style)))
        widest = std::max(widest, engine_.measureLine(shown.mid(unit.start, unit.length), font).width);
    return widest > 0 ? std::ceil(widest) + 1 + 2 * padH : 0;
}

namespace {

// The shared columns' widths when each is at least its `least` (fixed ones
// are none): those held at their least, the others sharing what is left by
// their flex; none when the room cannot hold every least.
std::optional<std::vector<double>> sharedAtLeast(const std::vector<Column>& columns, const std::vector<double>& least,
                                                 double rest) {
    std::vector<bool> held(columns.size(), false);
    while (true) {
        double left = rest, open = 0;
        for (size_t j = 0; j < columns.size(); ++j) {
            if (columns[j].width) continue;
            if (held[j]) left -= least[j];
            else open += columns[j].flex;
        }
        if (left < -1e-9) return std::nullopt;
        bool changed = false;
        for (size_t j = 0; j < columns.size(); ++j) {
            if (columns[j].width || held[j]) continue;
            if ((open > 0 ? left * columns[j].flex / open : 0) < least[j]) held[j] = changed = true;
        }
        if (changed) continue;
        std::vector<double> widths(columns.size(), 0);
        for (size_t j = 0; j < columns.size(); ++j)
            if (columns[j].width) widths[j] = *columns[j].width;
            else widths[j] = held[j] ? least[j] : open > 0 ? left * columns[j].flex / open : 0;
        return widths;
    }
}

}  // namespace

// The width a cell's column needs for the widest word of the cell.
double Composer::widestWord(const Cell& cell, const TextStyle& style) const {
    if (cell.text.empty()) return 0;
    const QString shown = displayText(cell.text, style);
    const QFont font = trackedFont(style);
    double widest = 0;
    // A line breaks at a blank and after a hyphen.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= shown.size(); ++i) {
        const bool blank = i == shown.size() || shown[i] == QLatin1Char(' ');
        if (!blank && shown[i] != QLatin1Char('-')) continue;
        const qsizetype end = blank ? i : i + 1;
        if (end > start) widest = std::max(widest, engine_.measureLine(shown.mid(start, end - start), font).width);
        start = i + 1;
    }
    return widest > 0 ? std::ceil(widest) + 1 + 2 * padH : 0;
}

// Fixed columns keep their width; the others share the rest by their flex.
// A shared column too narrow for what a cell of it keeps on one line takes
// that width from the others, each of which keeps half its share, and all
// of it where its own cells ask for that. Where the page cannot give every column all it
// asks, each gets what it asks up to one width, the widest the page allows:
// the narrower of what cells keep whole are kept so first.
std::vector<double> Composer::columnWidths(const std::vector<Column>& columns,
                                           const std::vector<std::vector<Cell>>& rows) const {
    double fixed = 0;
    double shares = 0;
    for (const Column& c : columns) {
        if (c.width)
            fixed += *c.width;
        else
            shares += c.flex;
    }
    const double rest = std::max(0.0, contentWidth() - fixed);
    std::vector<double> widths;
    widths.reserve(columns.size());
    for (const Column& c : columns) widths.push_back(c.width ? *c.width : shares > 0 ? rest * c.flex / shares : 0);
    if (shares <= 0) return widths;
    std::vector<double> asked(columns.size(), 0);
    bool wider = false;
    for (size_t j = 0; j < columns.size(); ++j) {
        if (columns[j].width) continue;
        for (const std::vector<Cell>& row : rows)
            if (j < row.size()) asked[j] = std::max(asked[j], leastWidth(row[j], row[j].style().with(columns[j].align)));
        wider = wider || asked[j] > widths[j];
    }
    if (!wider) return widths;
    // A column that gives way keeps what its widest word needs, up to its
    // share: a word is broken only where it is wider than that.
    std::vector<double> word(columns.size(), 0);
    for (size_t j = 0; j < columns.size(); ++j) {
        if (columns[j].width) continue;
        for (const std::vector<Cell>& row : rows)
            if (j < row.size()) word[j] = std::max(word[j], widestWord(row[j], row[j].style().with(columns[j].align)));
    }
    const auto upTo = [&](double most) {
        std::vector<double> least(columns.size(), 0);
        for (size_t j = 0; j < columns.size(); ++j)
            if (!columns[j].width)
                least[j] = std::max({std::min(asked[j], most), std::min(std::max(asked[j], word[j]), widths[j]),
                                     widths[j] / 2});
        return sharedAtLeast(columns, least, rest);
    };
    if (auto all = upTo(rest)) return *all;
    // The widest width every column may ask up to, found by halving.
    double low = 0, high = rest;
    std::vector<double> best = widths;
    for (int step = 0; step < 24 && high - low > 0.25; ++step) {
        const double mid = (low + high) / 2;
        if (auto fitted = upTo(mid)) {
            best = *fitted;
            low = mid;
        } else {
            high = mid;
        }
    }
    return best;
}

void Composer::table(const std::vector<Column>& columns, const std::vector<std::vector<Cell>>& rows, bool zebra,
                     std::string_view emptyText) {
    if (rows.empty()) {
        if (!emptyText.empty()) paragraph(emptyText, TextStyle::bodyMuted());
        return;
    }
    const std::vector<double> widths = columnWidths(columns, rows);
    const double hh = headerHeight(columns, widths);
    if (!pageOpen_ || y_ + hh + 25 > contentBottom()) beginPage();
    drawHeader(columns, widths);

    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<Cell>& row = rows[i];
        const size_t cells = std::min(row.size(), columns.size());
        const bool shaded = zebra && i % 2 == 1;
        double tallest = 0;
        for (size_t j = 0; j < cells; ++j)
            tallest = std::max(tallest, measure(row[j].text, row[j].style().with(columns[j].align),
                                                widths[j] - 2 * padH, row[j].whole));
        const double rowHeight = cells == 0 ? minRow : std::max(tallest + 2 * padV, minRow);

        if (rowHeight > contentBottom() - contentTop() - hh - 1) {
            splitTableRow(columns, widths, row, shaded);
            continue;
        }
        if (y_ + rowHeight > contentBottom()) {
            beginPage();
            drawHeader(columns, widths);
        }
        if (shaded) fill(QRectF(42, y_, contentWidth(), rowHeight), Ink::zebra());
        double x = 42;
        for (size_t j = 0; j < cells; ++j) {
            text(row[j].text, row[j].style().with(columns[j].align),
                 QRectF(x + padH, y_ + padV, widths[j] - 2 * padH, rowHeight - padV), row[j].whole);
            x += widths[j];
        }
        y_ += rowHeight;
        hline(y_, std::nullopt, std::nullopt, Ink::hair(), 0.4);
    }
    y_ += 6;
}

// A row taller than a page under its header goes on down the next pages,
// each part shaded and ruled like a row of its own, under a repeated header.
void Composer::splitTableRow(const std::vector<Column>& columns, const std::vector<double>& widths,
                             const std::vector<Cell>& row, bool shaded) {
    const size_t cells = std::min(row.size(), columns.size());
    std::vector<Flow> flows;
    double firstLine = 0;
    double x = 42;
    for (size_t j = 0; j < cells; ++j) {
        const TextStyle style = row[j].style().with(columns[j].align);
        Flow flow{row[j].text, style, x + padH, widths[j] - 2 * padH,
                  lines(row[j].text, style, widths[j] - 2 * padH, row[j].whole)};
        flow.whole = row[j].whole;
        flows.push_back(std::move(flow));
        if (!flows.back().lines.empty()) firstLine = std::max(firstLine, flows.back().lines.front());
        x += widths[j];
    }
    if (y_ + std::max(firstLine + 2 * padV, minRow) > contentBottom()) {
        beginPage();
        drawHeader(columns, widths);
    }
    while (true) {
        const double top = y_ + padV;
        const double height = placeLines(flows, top, contentBottom() - padV);
        const double rowHeight = std::max(height + 2 * padV, minRow);
        if (shaded) fill(QRectF(42, y_, contentWidth(), rowHeight), Ink::zebra());
        drawPlacedLines(flows, top, height);
        y_ += rowHeight;
        hline(y_, std::nullopt, std::nullopt, Ink::hair(), 0.4);
        if (allPlaced(flows)) break;
        beginPage();
        drawHeader(columns, widths);
    }
}

}  // namespace rigmere
