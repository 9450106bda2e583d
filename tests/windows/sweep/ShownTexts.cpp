/*
 * Reads a widget tree's texts in two ways. One renders the tree onto a paint device whose engine
 * keeps each text item drawn, with its direction and its box on the device, so it yields what is
 * in view. The other asks the widgets, their actions and their item models for the strings they
 * hold, shown or not, and labels each with the place it was found. Both start from a root widget
 * and return plain lists, and the C++ class name of a widget heads the label of a held text.
 */
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <cstdlib>
#include <cxxabi.h>
#include <set>
#include <typeinfo>

#include "TextOnlyPaintEngine.h"

namespace rigmere::test {

class TextRecorder::Engine final : public TextOnlyPaintEngine {
public:
    // The point is the run's left end on its baseline, so the box's top is the baseline less the
    // ascent: a baseline at 20 with an ascent of 12 gives a top of 8. Mapping by the device
    // transform puts the runs of nested widgets into one coordinate system, where they can be
    // compared.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font());
        const QRectF line(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.lineSpacing());
        texts.push_back({item.text(), item.renderFlags().testFlag(QTextItem::RightToLeft),
                         painter()->deviceTransform().mapRect(line)});
    }

    std::vector<PaintedText> texts;
};

TextRecorder::TextRecorder(QSize size, int dpi) : size_(size), dpi_(dpi), engine_(std::make_unique<Engine>()) {}

// Defined here, where Engine is complete, because the unique_ptr needs the whole type to delete
// it.
TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const { return engine_.get(); }

const std::vector<PaintedText>& TextRecorder::texts() const { return engine_->texts; }

int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // Whole-number millimetres from 25.4 to the inch, kept as 254 over 10: 1184 pixels at 96
        // dpi give 300736 / 960, so 313. A dpi of zero would divide by zero.
        case PdmWidthMM: return size_.width() * 254 / (dpi_ * 10);
        case PdmHeightMM: return size_.height() * 254 / (dpi_ * 10);
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        // The ratio of 1 in Qt's fixed-point scale; it has to agree with the plain ratio above.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

std::vector<PaintedText> paintedTexts(QWidget& root) {
    // A widget without size still gets a device of one pixel by one. The widget's own dpi keeps
    // font sizes on the recorder in step with its layout.
    TextRecorder recorder(root.size().expandedTo({1, 1}), root.logicalDpiY());
    root.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return recorder.texts();
}

std::string className(const QObject& object) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so a subclass without
    // Q_OBJECT is still told from its base.
    const char* mangled = typeid(object).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates with malloc, so free releases the buffer, after the name was copied
    // out of it. On failure the pointer is null, which free accepts, and the mangled name stands.
    std::free(readable);
    return name;
}

namespace {

class Reader {
public:
    Reader(std::vector<HeldText>& out, int maxRows) : out_(out), maxRows_(maxRows) {}

    void widget(QWidget& w) {
        const std::string name = className(w);
        // A window's own title is the desktop's to show, as the names in it
        // are read (the copies sweep checks it); a widget's within a window
        // is ours.
        if (!w.isWindow()) add(name + " window title", w.windowTitle());
        add(name + " tip", w.toolTip());
        add(name + " status tip", w.statusTip());
        add(name + " what's this", w.whatsThis());
        add(name + " accessible name", w.accessibleName());
        add(name + " accessible description", w.accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(&w)) add(name + " text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(&w)) add(name + " text", button->text());
        if (auto* field = qobject_cast<QLineEdit*>(&w)) {
            add(name + " text", field->text());
            add(name + " placeholder", field->placeholderText());
        }
        if (auto* box = qobject_cast<QGroupBox*>(&w)) add(name + " title", box->title());
        if (auto* edit = qobject_cast<QTextEdit*>(&w)) add(name + " text", edit->toPlainText());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(&w)) add(name + " text", edit->toPlainText());
        if (auto* tabs = qobject_cast<QTabBar*>(&w))
            for (int i = 0; i < tabs->count(); ++i) {
                add(name + " tab " + std::to_string(i), tabs->tabText(i));
                add(name + " tab " + std::to_string(i) + " tip", tabs->tabToolTip(i));
            }
        if (auto* menu = qobject_cast<QMenu*>(&w)) add(name + " title", menu->title());
        if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            add(name + " text", combo->currentText());
            model(name, combo->model());
        }
        // A header view is itself an item view on its table's model; reading it too could claim
        // the model's rows under the header's name.
        if (auto* view = qobject_cast<QAbstractItemView*>(&w); view && !qobject_cast<QHeaderView*>(view))
            model(name, view->model());
        actions(name, w.actions());
    }

private:
    void add(const std::string& where, const QString& text) {
        if (!text.isEmpty()) out_.push_back({where, text});
    }

    void actions(const std::string& owner, const QList<QAction*>& list) {
        for (QAction* action : list) {
            // Marked before its menu is entered, so an action reachable by several widgets or
            // menus is read once, under the first owner met, and a menu that leads back to itself
            // ends.
            if (!actionsSeen_.insert(action).second) continue;
            add(owner + " action", action->text());
            add(owner + " action tip", action->toolTip());
            add(owner + " action status tip", action->statusTip());
            if (QMenu* menu = action->menu()) {
                add(owner + " menu", menu->title());
                actions(owner + " menu", menu->actions());
            }
        }
    }

    void model(const std::string& owner, const QAbstractItemModel* m) {
        // Views sharing a model yield its texts once, under the first view visited.
        if (!m || !modelsSeen_.insert(m).second) return;
        for (int c = 0; c < m->columnCount(); ++c) {
            add(owner + " header " + std::to_string(c), m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            add(owner + " header " + std::to_string(c) + " tip",
                m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        int rows = 0;
        rowsOf(owner, *m, QModelIndex(), rows);
    }

    void rowsOf(const std::string& owner, const QAbstractItemModel& m, const QModelIndex& parent, int& rows) {
        // The row count is passed by reference through the recursion, so the limit spans the whole
        // tree and not each level. In a flat model of 400 rows with a limit of 300, row 299 is the
        // last one read.
        for (int r = 0; r < m.rowCount(parent) && rows < maxRows_; ++r, ++rows) {
            for (int c = 0; c < m.columnCount(parent); ++c) {
                const QModelIndex index = m.index(r, c, parent);
                const std::string where = owner + " row " + std::to_string(rows) + " column " + std::to_string(c);
                add(where, index.data(Qt::DisplayRole).toString());
                add(where + " tip", index.data(Qt::ToolTipRole).toString());
                add(where + " status tip", index.data(Qt::StatusTipRole).toString());
                add(where + " accessible", index.data(Qt::AccessibleTextRole).toString());
            }
            // Children are looked for under column 0 alone, where Qt's tree models by convention
            // hang them.
            const QModelIndex first = m.index(r, 0, parent);
            if (m.hasChildren(first)) rowsOf(owner, m, first, rows);
        }
    }

    std::vector<HeldText>& out_;
    int maxRows_;
    std::set<const QAction*> actionsSeen_;
    std::set<const QAbstractItemModel*> modelsSeen_;
};

}  // namespace

std::vector<HeldText> heldTexts(QWidget& root, int maxRows) {
    std::vector<HeldText> out;
    Reader reader(out, maxRows);
    // findChildren leaves out the root itself, so it is read first. One Reader serves the whole
    // tree, since its sets of seen actions and models must span all widgets.
    reader.widget(root);
    for (QWidget* child : root.findChildren<QWidget*>()) reader.widget(*child);
    return out;
}

}  // namespace rigmere::test
