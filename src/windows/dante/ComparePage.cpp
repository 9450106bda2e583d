/*
 * Shows how a preset differs from another save, with pickers on top and either a prompt to choose
 * a file or tiles and a table of changes below. Data runs from CompareModel through model_.refresh
 * into showModel, which fills the header and tiles and ends in rowsChanged to reload the table. A
 * category or search works on model_ alone, while turning the age round goes to CompareModel and
 * comes back through comparisonChanged. Column widths are measured by widths_, which may report
 * back later.
 */
#include "windows/dante/ComparePage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "windows/common/MenuItems.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/StatTile.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/CompareCells.h"
#include "windows/dante/TableWidths.h"
#include "windows/dante/PageTable.h"
#include "windows/common/LaidText.h"

namespace rigmere {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A file name from the file, cut in the middle to the label's width.
class MiddleCutLabel : public QLabel {
public:
    // The full text is kept apart from the label's own, which holds the cut one, so widening the
    // label brings the missing letters back.
    void setFullText(const QString& text) {
        full_ = text;
        cut();
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        cut();
    }

private:
    void cut() { setText(elidedLine(full_, font(), std::max(0, width()), Qt::ElideMiddle)); }
    QString full_;
};

// An empty-content notice with one action button under it.
QWidget* noticeWithAction(EmptyState* notice, QPushButton* action) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch(1);
    // With a fixed height, the stretches above and below share the spare room and keep notice and
    // button together in the middle.
    notice->setFixedHeight(190);
    column->addWidget(notice);
    column->addWidget(action, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

}  // namespace

// Lets the table read and sort the model. A table row is a place in shownChanges(), not a change
// number: if that holds 4, 9, 2, row 1 shows change 9.
class ComparePage::Rows : public PageTableRows {
public:
    explicit Rows(ComparePageModel& model) : model_(model), faces_(TableFaces::now()) {}

    int count() const override { return int(model_.rowCount()); }

    // Dereferences model_.rows() unchecked, so it may be called only for rows below count().
    PageCell cell(int at, int column) const override {
        return compareCell(*model_.rows(), model_.shownChanges()[size_t(at)],
                           ComparePageModel::allColumns[size_t(column)], model_.query(), faces_);
    }

    void sort(int column, bool ascending) override {
        model_.sortBy(ComparePageModel::allColumns[size_t(column)], ascending);
    }

private:
    ComparePageModel& model_;
    TableFaces faces_;
};

// A caller's widths are not owned and must outlive the page; without them the page makes its own.
// rows_ and widths_ are set before buildComparison, which hands them to the table.
ComparePage::ComparePage(CompareModel& compare, std::function<void()> choose, const Query& query, Open open,
                         TableWidths* widths, QWidget* parent)
    : QWidget(parent), compare_(compare), chooseFile_(std::move(choose)), model_(compare), open_(std::move(open)) {
    model_.setQuery(query);
    rows_ = std::make_unique<Rows>(model_);
    if (!widths) ownWidths_ = std::make_unique<TableWidths>(this);
    widths_ = widths ? widths : ownWidths_.get();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new PageRule);

    auto* bodyArea = new QWidget;
    stack_ = new QStackedLayout(bodyArea);
    emptyChoose_ = new QPushButton(QStringLiteral("Choose File…"));
    connect(emptyChoose_, &QPushButton::clicked, this, [this] {
        if (chooseFile_) chooseFile_();
    });
    chooseBody_ = noticeWithAction(
        new EmptyState(QStringLiteral("arrow.triangle.branch"), "Compare two saves",
                       "Choose an earlier or later save of this preset. Rigmere lists every device, "
                       "channel name, subscription and setting that differs."),
        emptyChoose_);
    stack_->addWidget(chooseBody_);
    comparison_ = buildComparison();
    stack_->addWidget(comparison_);
    column->addWidget(bodyArea, 1);
    // Comes last, as it writes to widgets from both the header and the comparison.
    showModel();
}

// Deleting the table by hand also takes it out of its parent, so the base class does not delete it
// again.
ComparePage::~ComparePage() {
    // The table reads the rows until it is gone, and the rows go first.
    delete table_;
}

QWidget* ComparePage::body() const { return stack_->currentWidget(); }

QWidget* ComparePage::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(new ToneLabel("Compare with", face(13, Faces::Weight::regular), Tone::inkContext));
    auto* other = new MiddleCutLabel;
    // A file name could contain markup, which QLabel would otherwise detect and render.
    other->setTextFormat(Qt::PlainText);
    other->setMinimumWidth(200);
    other->setMaximumWidth(360);
    other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    other_ = other;
    row->addWidget(other_);
    choose_ = new QPushButton(QStringLiteral("Choose…"));
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (chooseFile_) chooseFile_();
    });
    row->addWidget(choose_);
    age_ = new QComboBox;
    age_->setFixedWidth(220);
    for (const char* choice : ComparePageModel::ageChoices) age_->addItem(QString::fromUtf8(choice));
    // Connected after the choices are added, since the first one added changes the current index.
    // quiet_ holds the handler back while showModel sets the picker, which would otherwise start
    // another comparison.
    connect(age_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (quiet_ || i < 0) return;
        // The page shows the changes the other way once they are compared.
        compare_.setOtherIsOlder(i == 0, [page = QPointer<ComparePage>(this)] {
            if (page) page->comparisonChanged();
        });
    });
    row->addWidget(age_);
    row->addStretch(1);
    category_ = new QComboBox;
    category_->setFixedWidth(170);
    for (const std::string& choice : ComparePageModel::categoryChoices()) category_->addItem(qs(choice));
    connect(category_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (quiet_ || i < 0) return;
        // Index 0 stands for no filter, and the others are shifted by one: index 3 picks
        // allChangeCategories[2]. categoryChoices() must keep that order.
        model_.setCategory(i == 0 ? std::nullopt : std::optional(allChangeCategories[size_t(i - 1)]));
        rowsChanged();
    });
    row->addWidget(category_);
    return header;
}

QWidget* ComparePage::buildComparison() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tiles_ = new QWidget;
    auto* tileRow = new QHBoxLayout(tiles_);
    tileRow->setContentsMargins(16, 10, 16, 10);
    tileRow->setSpacing(10);
    column->addWidget(tiles_);
    names_ = new ToneLabel(ShownText(), face(12, Faces::Weight::regular), Tone::inkContext);
    names_->setTextFormat(Qt::PlainText);
    names_->setContentsMargins(16, 0, 16, 8);
    column->addWidget(names_);
    column->addWidget(new PageRule);

    auto* changes = new QWidget;
    changesStack_ = new QStackedLayout(changes);
    noDifferences_ = new EmptyState(QStringLiteral("checkmark.circle"), "No differences",
                                    "The two files describe the same patch.");
    changesStack_->addWidget(noDifferences_);
    // The order must follow ComparePageModel::allColumns, because cells and sorting turn a column
    // number into a Column by index.
    std::vector<PageColumn> columns{{QStringLiteral("Category"), 100, true}, {QStringLiteral("Change"), 70, true},
                                    {QStringLiteral("Device"), 140, false},  {QStringLiteral("Channel"), 60, true},
                                    {QStringLiteral("Field"), 120, false},   {QStringLiteral("Before"), 150, false},
                                    {QStringLiteral("After"), 150, false}};
    std::vector<bool> grows;
    // Worked out before columns is moved into the table. Device, Field, Before and After may grow.
    for (const PageColumn& each : columns) grows.push_back(!each.fixed);
    // The columns fit the widest cells of the rows shown; a long comparison's
    // are measured away from the window, its rows shown meanwhile.
    auto widest = [this, grows] {
        const std::shared_ptr<const CompareRows>& rows = model_.rows();
        // The lambdas capture the shared pointer by value, so the compared rows stay alive while
        // they are measured, even if the model moves on to another comparison.
        const TableWidths::CellMaker cells = [rows] {
            return [rows](uint32_t change, size_t column, const TableFaces& faces) {
                // Takes a default Query rather than the page's, so the widths do not depend on the
                // current search.
                return compareCell(*rows, change, ComparePageModel::allColumns[column], Query(), faces);
            };
        };
        // Without a comparison rows is null and the count is 0.
        return widths_->widest(rows, rows ? rows->changes().size() : 0, cells, model_.shownChanges(), grows,
                               [page = QPointer<ComparePage>(this)] {
                                   if (page && page->table_) page->table_->columnsMeasured();
                               });
    };
    table_ = new PageTable(std::move(columns), *rows_, 2, std::move(widest));
    table_->activated = [this](int row) {
        if (auto device = model_.deviceAt(size_t(row)); device && open_) open_(*device);
    };
    table_->menuFor = [this](int row, QMenu& menu) {
        const auto device = model_.deviceAt(size_t(row));
        const auto title = model_.menuItem(size_t(row));
        if (!device || !title) return;
        QAction* action = addMenuItem(menu, Sentence::worded(*title));
        // Copies the device into the action, because the local one is gone by the time the user
        // picks the item.
        connect(action, &QAction::triggered, this, [this, item = *device] {
            if (open_) open_(item);
        });
    };
    changesStack_->addWidget(table_);
    column->addWidget(changes, 1);
    return box;
}

void ComparePage::setQuery(const Query& query) {
    model_.setQuery(query);
    rowsChanged();
}

// The model is refreshed first, since showModel reads from it alone.
void ComparePage::comparisonChanged() {
    model_.refresh(compare_);
    showModel();
}

void ComparePage::showModel() {
    quiet_ = true;
    // Set before the text, which is cut by the label's current font.
    other_->setFont(face(13, model_.hasOther() ? Faces::Weight::medium : Faces::Weight::regular));
    static_cast<MiddleCutLabel*>(other_)->setFullText(qs(model_.otherName()));
    age_->setCurrentIndex(model_.otherIsOlder() ? 0 : 1);
    age_->setEnabled(model_.pickersEnabled());
    category_->setEnabled(model_.pickersEnabled());
    quiet_ = false;

    if (model_.body() == ComparePageModel::Body::chooseFile) {
        // Returns with the tiles, names and table untouched, as they are off view.
        stack_->setCurrentWidget(chooseBody_);
        return;
    }
    auto* tileRow = static_cast<QHBoxLayout*>(tiles_->layout());
    // takeAt gives up the layout item but not its widget, so both are deleted. The stretch at the
    // end has a null widget, which delete accepts.
    while (QLayoutItem* item = tileRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& tile : model_.tiles())
        tileRow->addWidget(new StatTile(tile.value, tile.caption, tile.warn, false), 0, Qt::AlignVCenter);
    tileRow->addStretch(1);
    names_->setText(model_.namesLine());
    stack_->setCurrentWidget(comparison_);
    rowsChanged();
}

void ComparePage::rowsChanged() {
    // A category or a search that keeps nothing shows an empty table; only a
    // comparison without changes shows the notice.
    changesStack_->setCurrentWidget(model_.body() == ComparePageModel::Body::noDifferences
                                        ? static_cast<QWidget*>(noDifferences_)
                                        : static_cast<QWidget*>(table_));
    // Reloads even behind the notice, so the table does not keep the rows of the comparison
    // before.
    table_->reload();
}

}  // namespace rigmere
