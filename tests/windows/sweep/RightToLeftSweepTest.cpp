// Every page of every window family places and marks names that run right
// to left as it does names that run left to right: a value or cell starts at
// its column's start whatever the direction of the name in it, the search
// highlight covers the glyphs of the characters that matched, where the
// name's direction put them, and a name of two directions that wraps reads
// in its order on every line. The pages are those the render mode
// photographs (PageWalk.h), with a search typed in each search field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../../drawing/ReadingOrder.h"
#include "../../fixtures/sweep/RightToLeftNames.h"
#include "PageWalk.h"
#include "ShownTexts.h"
#include "TextOnlyPaintEngine.h"
#include "windows/common/Tone.h"

namespace rigmere::test {
namespace rtlsweep {

using walk::Family;

bool holdsRightToLeft(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const auto d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL;
    });
}

// A device that keeps the text items painted on it, each with what places
// its glyphs, and the boxes filled in the search highlight.
class MarkRecorder : public QPaintDevice {
public:
    struct Item {
        QString text;
        QFont font;
        bool rightToLeft = false;
        QPointF origin;  // the run's left end on its baseline, in the painter's coordinates
        QTransform toDevice;
        QRectF box;  // the run's line box on the device
    };

    explicit MarkRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Item>& items() const { return engine_.items; }
    const std::vector<QRectF>& marks() const { return engine_.marks; }

protected:
    int metric(PaintDeviceMetric metric) const override { return textOnlyMetric(metric, size_); }

private:
    class Engine : public TextOnlyPaintEngine {
    public:
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font());
            const QRectF line(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.height());
            const QTransform toDevice = painter()->deviceTransform();
            items.push_back({item.text(), item.font(), item.renderFlags().testFlag(QTextItem::RightToLeft), p, toDevice,
                             toDevice.mapRect(line)});
        }
        void drawRects(const QRectF* rects, int count) override {
            if (painter()->brush().style() != Qt::SolidPattern || painter()->brush().color() != Tone::highlight()) return;
            for (int i = 0; i < count; ++i) marks.push_back(painter()->deviceTransform().mapRect(rects[i]));
        }
        void drawRects(const QRect* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                const QRectF r(rects[i]);
                drawRects(&r, 1);
            }
        }
        std::vector<Item> items;
        std::vector<QRectF> marks;
    };
    QSize size_;
    mutable Engine engine_;
};

struct Span {
    double left, right;
};

// Where the glyphs of each occurrence of `query` in a painted run stand on
// the device: a run is of one direction, so its characters stand one after
// another from its left end, or from its right end when it runs right to left.
std::vector<Span> matchedGlyphs(const MarkRecorder::Item& item, const QString& query) {
    std::vector<Span> out;
    const QFontMetricsF metrics(item.font);
    const double whole = metrics.horizontalAdvance(item.text);
    for (qsizetype at = item.text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = item.text.indexOf(query, at + 1, Qt::CaseInsensitive)) {
        double from = metrics.horizontalAdvance(item.text.left(at));
        double to = metrics.horizontalAdvance(item.text.left(at + query.size()));
        if (item.rightToLeft) std::tie(from, to) = std::pair(whole - to, whole - from);
        const QPointF a = item.toDevice.map(QPointF(item.origin.x() + from, item.origin.y()));
        const QPointF b = item.toDevice.map(QPointF(item.origin.x() + to, item.origin.y()));
        out.push_back({std::min(a.x(), b.x()), std::max(a.x(), b.x())});
    }
    return out;
}

std::string utf8(const QString& text) { return text.toStdString(); }

class Faults {
public:
    void add(const std::string& where, const std::string& what) {
        if (seen_.insert(where + what).second) out_ << where << ": " << what << "\n";
        ++count_;
    }
    size_t count() const { return count_; }
    std::string report() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::set<std::string> seen_;
    size_t count_ = 0;
};

// Each highlight on the page covers only glyphs of characters that matched
// the query, and every matched glyph it reaches whole. Returns the marks seen.
size_t checkMarks(Faults& faults, const std::string& where, QWidget& root, const QString& query) {
    MarkRecorder recorder(root.size().expandedTo({1, 1}));
    root.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    constexpr double slack = 1.5;
    for (const QRectF& mark : recorder.marks()) {
        if (mark.width() < 0.5) continue;
        std::vector<Span> matched;
        QStringList beside;
        for (const MarkRecorder::Item& item : recorder.items()) {
            const double middle = item.box.center().y();
            if (middle < mark.top() || middle > mark.bottom()) continue;
            if (item.box.right() < mark.left() - slack || item.box.left() > mark.right() + slack) continue;
            beside << item.text;
            for (const Span& s : matchedGlyphs(item, query)) matched.push_back(s);
        }
        if (beside.isEmpty()) continue;  // a mark whose text is cut away or scrolled out of view
        // Walk the mark from its left end through the matched glyphs.
        std::sort(matched.begin(), matched.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        double reached = mark.left();
        for (const Span& s : matched)
            if (s.left <= reached + slack && s.right > reached) reached = s.right;
        // The widget that painted the mark, to say where it stands.
        const QWidget* under = root.childAt(mark.center().toPoint());
        while (under && under != &root && !under->inherits("QAbstractScrollArea") &&
               className(*under).rfind("rigmere::", 0) != 0)
            under = under->parentWidget();
        const std::string in = " in " + (under ? className(*under) : std::string("the page"));
        const std::string text = utf8(beside.join(QStringLiteral(" | ")));
        if (reached + slack < mark.right())
            faults.add(where + in, "the mark " + std::to_string(int(mark.left())) + ".." + std::to_string(int(mark.right())) +
                                  " covers glyphs that did not match \"" + utf8(query) + "\" in \"" + text + "\"");
        // A matched glyph run the mark reaches is covered whole.
        for (const Span& s : matched)
            if (s.right > mark.left() + slack && s.left < mark.right() - slack &&
                (s.left < mark.left() - slack || s.right > mark.right() + slack)) {
                const bool otherMark = std::any_of(recorder.marks().begin(), recorder.marks().end(), [&](const QRectF& m) {
                    return &m != &mark && m.left() <= s.left + slack && m.right() >= s.right - slack;
                });
                if (!otherMark)
                    faults.add(where + in, "the mark " + std::to_string(int(mark.left())) + ".." +
                                          std::to_string(int(mark.right())) + " covers part of the match of \"" +
                                          utf8(query) + "\" in \"" + text + "\"");
            }
    }
    return recorder.marks().size();
}

// A label whose text holds a right-to-left name starts its text at its left
// edge, as it would a left-to-right one, unless it is centred or set right.
// Returns the labels checked.
size_t checkLabels(Faults& faults, const std::string& where, QWidget& root) {
    size_t checked = 0;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&root) || !holdsRightToLeft(label->text())) continue;
        const Qt::Alignment a = label->alignment();
        if (a & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) continue;
        const std::vector<PaintedText> painted = paintedTexts(*label);
        if (painted.empty()) continue;
        ++checked;
        double left = painted.front().box.left();
        for (const PaintedText& piece : painted) left = std::min(left, piece.box.left());
        const double start = label->contentsRect().left() + label->margin() + std::max(0, label->indent()) +
                             QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 + 2;
        if (left > start)
            faults.add(where, className(*label) + " \"" + utf8(label->text()) + "\" starts at " +
                                  std::to_string(int(left)) + ", not at its left edge " +
                                  std::to_string(label->contentsRect().left()));
    }
    return checked;
}

// A table or list cell whose text holds a right-to-left name starts its
// text at the cell's left, as a left-to-right one does, unless the cell is
// centred or set right. Returns the cells checked.
size_t checkCells(Faults& faults, const std::string& where, QWidget& root) {
    size_t checked = 0;
    for (QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(&root) || !view->model() || qobject_cast<QHeaderView*>(view)) continue;
        const QAbstractItemModel& model = *view->model();
        std::vector<std::pair<QModelIndex, QRect>> cells;
        for (int r = 0; r < model.rowCount() && r < 200; ++r)
            for (int c = 0; c < model.columnCount(); ++c) {
                const QModelIndex index = model.index(r, c);
                const QRect rect = view->visualRect(index);
                if (rect.isEmpty() || !view->viewport()->rect().contains(rect.topLeft())) continue;
                if (!holdsRightToLeft(index.data(Qt::DisplayRole).toString())) continue;
                const int align = index.data(Qt::TextAlignmentRole).toInt();
                if (align & (Qt::AlignRight | Qt::AlignHCenter)) continue;
                cells.push_back({index, rect});
            }
        if (cells.empty()) continue;
        const std::vector<PaintedText> painted = paintedTexts(*view->viewport());
        for (const auto& [index, rect] : cells) {
            double left = rect.right();
            bool any = false;
            for (const PaintedText& piece : painted)
                if (rect.contains(piece.box.center().toPoint())) {
                    left = std::min(left, piece.box.left());
                    any = true;
                }
            if (!any) continue;
            ++checked;
            // The cell's padding, at most a short word's width.
            if (left > rect.left() + 16)
                faults.add(where + " in " + className(*view),
                           "the cell \"" + utf8(index.data(Qt::DisplayRole).toString()) + "\" starts at " +
                               std::to_string(int(left)) + ", not at its left edge " + std::to_string(rect.left()));
        }
    }
    return checked;
}

// A name of two directions that a view wraps reads in its order on every
// line: the view lays it out once as one paragraph and then breaks it. Counts
// the views where one of the names was painted wrapped.
size_t checkWrappedOrder(Faults& faults, const std::string& where, QWidget& root) {
    RunRecorder recorder(root.size().expandedTo({1, 1}), root.logicalDpiY(), false);
    root.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    size_t wrapped = 0;
    for (const char* name : {sweepfixture::rtl::latinFirst, sweepfixture::rtl::hebrewFirst}) {
        const QString shown = QString::fromUtf8(name);
        // A role's first word is its department, which a list of roles
        // writes before its name too: the order is read from the words after.
        for (const std::string& fault : outOfOrder(recorder.runs(), shown, 3, 1))
            faults.add(where, "\"" + utf8(shown) + "\" wraps out of order: " + fault);
        // Wrapped: its second word and its last painted on lines of their own.
        const QStringList words = wordsOf(shown);
        std::set<long> firsts, lasts;
        for (const DrawnRun& run : recorder.runs()) {
            const QStringList held = wordsOf(run.text);
            if (held.contains(words[1])) firsts.insert(std::lround(run.baseline));
            if (held.contains(words.back())) lasts.insert(std::lround(run.baseline));
        }
        if (!firsts.empty() && !lasts.empty() && firsts != lasts) ++wrapped;
    }
    return wrapped;
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<walk::Fixture> rightToLeftFixtures(const std::string& dir) {
    namespace rtl = sweepfixture::rtl;
    const rtl::DanteFiles dante = rtl::danteFiles();
    write(dir + "/support.zip", dante.support);
    write(dir + "/older.json", dante.older);
    const rtl::IntercomFiles intercom = rtl::intercomFiles();
    write(dir + "/snapshot.zip", intercom.snapshot);
    std::filesystem::create_directories(dir + "/rig");
    for (const rtl::SwitchFile& file : rtl::rig()) write(dir + "/rig/" + file.name, file.text);
    return {
        {Family::dante, dir + "/support.zip", dir + "/older.json", std::nullopt, {}, std::nullopt},
        {Family::intercom, dir + "/snapshot.zip", std::nullopt, std::nullopt, intercom.notes, std::nullopt},
        {Family::switches, dir + "/rig", std::nullopt, std::nullopt, {}, std::nullopt},
    };
}


TEST(RightToLeftSweep, EveryPagePlacesAndMarksRightToLeftNamesAsLeftToRightOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString queries[] = {QString::fromUtf8(sweepfixture::rtl::stage), QString::fromUtf8(sweepfixture::rtl::foh)};
    Faults faults;
    size_t labels = 0, cells = 0, searched = 0, wrapped = 0;
    std::map<QString, size_t> marks;
    for (const walk::Fixture& fixture : rightToLeftFixtures(dir.path().toStdString())) {
        const std::string family = walk::familyName(fixture.family);
        walk::walk(fixture, walk::Frame{}, [&](const walk::Visit& visit) {
            const std::string shot = family + " " + visit.shot;
            labels += checkLabels(faults, shot, *visit.root);
            cells += checkCells(faults, shot, *visit.root);
            wrapped += checkWrappedOrder(faults, shot, *visit.root);
            for (QLineEdit* field : visit.root->findChildren<QLineEdit*>()) {
                if (!field->isVisibleTo(visit.root) || field->isReadOnly() || !field->isClearButtonEnabled()) continue;
                for (const QString& query : queries) {
                    field->setFocus();
                    field->selectAll();
                    field->insert(query);
                    walk::settle();
                    ++searched;
                    const std::string where = shot + " searched \"" + utf8(query) + "\"";
                    marks[query] += checkMarks(faults, where, *visit.root, query);
                    labels += checkLabels(faults, where, *visit.root);
                }
                field->clear();
                walk::settle();
            }
        });
    }
    // Labels and cells holding such names were read, searches typed, and
    // each query marked somewhere.
    EXPECT_GT(labels, 0u);
    EXPECT_GT(cells, 0u);
    EXPECT_GT(wrapped, 0u);
    EXPECT_GT(searched, 0u);
    for (const QString& query : queries) EXPECT_GT(marks[query], 0u) << utf8(query);
    EXPECT_EQ(faults.count(), 0u) << faults.report();
}

}  // namespace rtlsweep
}  // namespace rigmere::test
