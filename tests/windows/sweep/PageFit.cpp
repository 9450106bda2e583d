/*
 * Inspects a live widget tree for layout faults and for tips that outgrow their bounds, and
 * returns what it finds as a list instead of asserting. The geometry checks gather the widgets on
 * show, bring their boxes into the coordinates of `root` and compare them there. Text drawn over
 * text can't be read from widget geometry, so each widget is also rendered into a recording paint
 * device that keeps only where its text lands. Nothing is kept between calls. The page has to be
 * shown and laid out beforehand, because hidden and empty widgets below the root are passed over.
 */
#include "PageFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <set>
#include <typeinfo>

#include "PageRoutes.h"
#include "TextOnlyPaintEngine.h"
#include "windows/common/CutTextTip.h"

namespace rigmere::test::fit {

namespace {

// Gives the object's dynamic class, since typeid looks through a reference to a polymorphic type.
// The demangler allocates its result with malloc, hence std::free as the deleter; when demangling
// fails, the raw type name is returned.
std::string demangled(const QObject& object) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

QString textOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) return box->currentText();
    return {};
}

// The text is cut to 40 characters. Two widgets of one class with the same text get the same
// description, which matters where it serves as a key in unboundedTips.
std::string where(const QWidget& widget) {
    std::string out = demangled(widget);
    if (const QString text = textOf(widget); !text.isEmpty()) out += " \"" + text.left(40).toStdString() + "\"";
    return out;
}

// The rectangle of `widget` in `root`'s coordinates.
QRect inRoot(const QWidget& widget, const QWidget& root) {
    // mapTo needs `root` to be the widget itself or one of its ancestors. The size is the full
    // one, not clipped by anything above.
    return QRect(widget.mapTo(&root, QPoint(0, 0)), widget.size());
}

// The walk starts at the widget itself, so an area that pans is excused along with all it holds.
// It stops before `root`, which is never put to `pans`.
bool insidePan(const QWidget& widget, const QWidget& root, const Pans& pans) {
    for (const QWidget* up = &widget; up && up != &root; up = up->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up); area && pans(*area)) return true;
    return false;
}

// Within what a scroll area scrolls, where lying past the view's edge is
// what scrolling is for (sidewaysScrolling looks at the area instead).
bool insideScrolledContent(const QWidget& widget, const QWidget& root) {
    // Starts at the parent and looks for a viewport, not just an area: the viewport itself and an
    // area's scroll bars don't count as scrolled content.
    for (const QWidget* up = widget.parentWidget(); up && up != &root; up = up->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget()); area && area->viewport() == up)
            return true;
    return false;
}

// The widgets a layout places, through the layouts nested in it.
void placed(const QLayout& layout, std::vector<QWidget*>& out) {
    // Spacers yield neither a widget nor a layout and drop out. A placed widget's own layout is
    // not entered; overlappingWidgets comes to that widget as a holder in its own right.
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (!item) continue;
        if (QWidget* widget = item->widget()) out.push_back(widget);
        else if (QLayout* inner = item->layout()) placed(*inner, out);
    }
}

// `root` is always in the list, even when hidden or empty. Children that are windows of their own
// are left out, as they don't take up room on the page.
std::vector<QWidget*> shownWidgets(QWidget& root) {
    std::vector<QWidget*> out{&root};
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (widget->isVisible() && !widget->isWindow() && !widget->size().isEmpty()) out.push_back(widget);
    return out;
}

// "&amp;" must be replaced last. "&amp;lt;" stands for the text "&lt;"; with the ampersand undone
// first, it would go on to become "<".
QString unescaped(QString line) {
    line.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    line.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    line.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    line.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return line;
}

// A "&" that starts none of the escapes markup() writes.
bool strayAmpersand(const QString& line) {
    // "a &amp; b" passes, "a & b" does not. Every ampersand is tried, not just the first.
    for (qsizetype at = line.indexOf(QLatin1Char('&')); at >= 0; at = line.indexOf(QLatin1Char('&'), at + 1)) {
        const QString rest = line.mid(at);
        if (!rest.startsWith(QStringLiteral("&lt;")) && !rest.startsWith(QStringLiteral("&gt;")) &&
            !rest.startsWith(QStringLiteral("&quot;")) && !rest.startsWith(QStringLiteral("&amp;")))
            return true;
    }
    return false;
}

// A paint device that draws nothing and keeps where each text item went:
// its box (ascent to descent, its advance wide) within what the painter's
// clip lets show.
class TextBoxes final : public QPaintDevice {
public:
    struct Box {
        QString text;
        QRectF rect;
    };

    // Widened to at least 1 by 1, so that the device never has an empty size.
    explicit TextBoxes(QSize size) : size_(size.expandedTo({1, 1})) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Box>& boxes() const { return engine_.boxes; }

protected:
    int metric(PaintDeviceMetric metric) const override { return textOnlyMetric(metric, size_); }

private:
    class Engine final : public TextOnlyPaintEngine {
    public:
        // `at` lies on the baseline, so the box starts one ascent above it: baseline 20, ascent 12
        // and descent 4 give a box from 8 to 24. The clip is in the painter's logical coordinates
        // and has to be applied before the transform maps the box to the device's.
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            if (item.text().trimmed().isEmpty()) return;
            QRectF rect(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            if (painter()->hasClipping()) rect = rect.intersected(painter()->clipBoundingRect());
            rect = painter()->combinedTransform().mapRect(rect);
            if (!rect.isEmpty()) boxes.push_back({item.text(), rect});
        }
        std::vector<Box> boxes;
    };
    QSize size_;
    // Mutable because paintEngine() is const yet has to hand out an engine that painting changes.
    mutable Engine engine_;
};

}  // namespace

std::vector<Finding> overlappingTexts(QWidget& root, const Pans& pans) {
    std::vector<Finding> found;
    for (QWidget* widget : shownWidgets(root)) {
        if (insidePan(*widget, root, pans)) continue;
        // What of the widget shows: its box within every widget above it.
        QRect shown = inRoot(*widget, root);
        for (const QWidget* up = widget->parentWidget(); up && up != &root; up = up->parentWidget())
            shown = shown.intersected(inRoot(*up, root));
        if (shown.isEmpty()) continue;
        TextBoxes boxes(widget->size());
        // Empty render flags leave out DrawChildren, so a child's text is not recorded with its
        // parent's. Only texts painted by the same widget are compared.
        widget->render(&boxes, QPoint(), QRegion(), QWidget::RenderFlags());
        // The recorded boxes are in the widget's own coordinates, so the visible part is moved
        // there from those of `root`.
        const QRectF visible = QRectF(shown).translated(-QPointF(widget->mapTo(&root, QPoint(0, 0))));
        std::vector<TextBoxes::Box> texts;
        for (TextBoxes::Box box : boxes.boxes()) {
            box.rect = box.rect.intersected(visible);
            if (!box.rect.isEmpty()) texts.push_back(box);
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF a = texts[i].rect, b = texts[j].rect;
                // On one line: the boxes share most of the shorter one's height.
                const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                // For heights 16 and 12, at least 6 points must be shared. Lines set closely under
                // one another overlap less than that and pass; boxes wholly apart give a negative
                // value and pass too.
                if (shared < 0.5 * std::min(a.height(), b.height())) continue;
                const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
                // A text from 0 to 60 and one starting at 50 cross by 10 and are reported; one
                // starting at 59.5 is let be.
                if (across <= 1) continue;
                found.push_back({where(*widget), "\"" + texts[i].text.left(30).toStdString() + "\" and \"" +
                                                     texts[j].text.left(30).toStdString() + "\" drawn over each other across " +
                                                     std::to_string(int(across)) + " points"});
            }
    }
    return found;
}

std::vector<Finding> sidewaysScrolling(QWidget& root, const Pans& pans) {
    std::vector<Finding> found;
    // findChildren returns descendants only, so `root` is not examined even if it is a scroll
    // area.
    for (QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->size().isEmpty() || insidePan(*area, root, pans)) continue;
        const QScrollBar* bar = area->horizontalScrollBar();
        // The range is what tells, not the bar's visibility: an area whose bar is hidden can still
        // have somewhere to scroll.
        if (bar->maximum() > bar->minimum()) {
            found.push_back({where(*area) + " in " + where(*area->parentWidget()) + " " + std::to_string(area->width()) + " wide", "scrolls sideways by " + std::to_string(bar->maximum() - bar->minimum()) +
                                               (bar->isVisible() ? " points, with a bar" : " points, without a bar")});
            // Keeps one area from being reported a second time by the width test below.
            continue;
        }
        const auto* scroll = qobject_cast<const QScrollArea*>(area);
        // Reached when the bar has no range. A held widget of 640 in a viewport of 600 is reported
        // as 40 points wider.
        if (scroll && scroll->widget() && scroll->widget()->width() > scroll->viewport()->width())
            found.push_back({where(*area), "holds content " +
                                               std::to_string(scroll->widget()->width() - scroll->viewport()->width()) +
                                               " points wider than its view"});
    }
    return found;
}

std::vector<Finding> overlappingWidgets(QWidget& root) {
    std::vector<Finding> found;
    for (QWidget* holder : shownWidgets(root)) {
        if (!holder->layout()) continue;
        std::vector<QWidget*> items;
        placed(*holder->layout(), items);
        // A hidden item is not drawn, so its leftover geometry must not count as an overlap.
        std::erase_if(items, [&](QWidget* w) { return !w->isVisible() || w->isWindow() || w->size().isEmpty(); });
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                const QRect common = inRoot(*items[i], root).intersected(inRoot(*items[j], root));
                // Both directions must exceed one point, so neighbours that share an edge or a
                // single row of points pass.
                if (common.width() > 1 && common.height() > 1)
                    found.push_back({where(*items[i]), "drawn over by " + where(*items[j]) + " across " +
                                                           std::to_string(common.width()) + " × " +
                                                           std::to_string(common.height()) + " points"});
            }
    }
    return found;
}

std::vector<Finding> cutAtTheSide(QWidget& root, const Pans& pans) {
    std::vector<Finding> found;
    // Only the outermost widget that runs past its holder: what it holds is
    // cut with it.
    std::set<const QWidget*> cut;
    // The test for a cut ancestor below works only if a holder comes up before what it holds.
    for (QWidget* widget : shownWidgets(root)) {
        if (widget == &root || insidePan(*widget, root, pans) || insideScrolledContent(*widget, root)) continue;
        bool under = false;
        for (const QWidget* up = widget->parentWidget(); up && !under; up = up->parentWidget()) under = cut.count(up) > 0;
        if (under) continue;
        // What holds it: the parent as far as every widget above shows it.
        QRect room = root.rect();
        for (const QWidget* up = widget->parentWidget(); up && up != &root; up = up->parentWidget())
            room = room.intersected(inRoot(*up, root));
        const QRect box = inRoot(*widget, root);
        // A point of slack is given on either side. With room up to 599, a box at 500 that is 110
        // wide ends at 609 and is 10 points past. Both edges use QRect's inclusive right(), so the
        // difference is exact.
        if (box.right() > room.right() + 1 || box.left() < room.left() - 1) {
            cut.insert(widget);
            found.push_back({where(*widget), std::to_string(std::max(box.right() - room.right(), room.left() - box.left())) +
                                                 " points of it past the side of what holds it"});
        }
    }
    return found;
}

// Returns the first reason that applies: the wrapper, then the number of lines, then markup and
// width line by line, and last the total of characters. The limits come from CutTextTip, so the
// check follows any change to them.
std::optional<std::string> unboundedTip(const QString& tip) {
    if (tip.isEmpty()) return std::nullopt;
    const QString head = QStringLiteral("<p style=\"white-space:pre\">"), tail = QStringLiteral("</p>");
    if (!tip.startsWith(head) || !tip.endsWith(tail))
        return "not the cut-text tip: \"" + tip.left(80).toStdString() + "\"";
    const QStringList lines = tip.mid(head.size(), tip.size() - head.size() - tail.size()).split(QStringLiteral("<br>"));
    if (lines.size() > CutTextTip::mostLines) return std::to_string(lines.size()) + " lines";
    const QFontMetricsF metrics(QToolTip::font());
    // A line may fill the wrap width and still carry an ellipsis (U+2026); the last point allows
    // for rounding.
    const double widest = CutTextTip::wrapWidth + metrics.horizontalAdvance(QChar(0x2026)) + 1;
    qsizetype characters = 0;
    for (const QString& line : lines) {
        // The breaks went with the split, so an angle bracket still here is markup that was not
        // escaped.
        if (line.contains(QLatin1Char('<')) || line.contains(QLatin1Char('>')) || strayAmpersand(line))
            return "markup in a line: \"" + line.left(80).toStdString() + "\"";
        // Width and count are taken from the text as it shows: "&lt;" is one character, not four.
        const QString plain = unescaped(line);
        characters += plain.size();
        if (metrics.horizontalAdvance(plain) > widest)
            return "a line " + std::to_string(int(metrics.horizontalAdvance(plain))) + " points wide";
    }
    if (characters > CutTextTip::mostCharacters + 1) return std::to_string(characters) + " characters";
    return std::nullopt;
}

std::vector<Finding> unboundedTips(QWidget& root, int step, std::vector<QString>* shown) {
    std::vector<Finding> found;
    // Place and reason together form the key, so a fault repeated over many rows of a table is
    // listed once.
    std::set<std::string> seen;
    const auto check = [&](const std::string& place, const QString& tip) {
        if (const auto why = unboundedTip(tip); why && seen.insert(place + *why).second) found.push_back({place, *why});
    };
    for (QWidget* widget : shownWidgets(root)) {
        check(where(*widget) + " tip", widget->toolTip());
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (!view || !view->model()) continue;
        const QAbstractItemModel& model = *view->model();
        // At most 300 rows directly under the view's root index are read, which bounds the time
        // spent on a long model; rows nested below those are not visited.
        for (int row = 0; row < std::min(model.rowCount(view->rootIndex()), 300); ++row)
            for (int column = 0; column < model.columnCount(view->rootIndex()); ++column)
                check(where(*widget) + " item tip", model.index(row, column, view->rootIndex()).data(Qt::ToolTipRole).toString());
    }
    // What the widgets show when asked, which no property holds: painted
    // tables, lists and drawings answer the pointer with a tip of their own.
    routes::restingTips(root, step, [&](QWidget& under, QWidget&) {
        // The text is read inside the callback, from QToolTip's global state, so it belongs to the
        // tip on show at that moment.
        check(where(under) + " shown tip", QToolTip::text());
        // Takes each tip handed over, bounded or not and repeats included, so a caller can tell
        // whether any tips came up at all.
        if (shown) shown->push_back(QToolTip::text());
    });
    return found;
}

// Each finding starts with a line break, so the result can follow a message directly; no findings
// give an empty string.
std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += "\n  " + f.where + ": " + f.what;
    return out;
}

}  // namespace rigmere::test::fit
