#pragma once
#include <QFont>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "util/ShownText.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"

class QMenu;

namespace rigmere {

// A column of a Dante list page's table: its title and width; a column that
// is not fixed takes a share of the room left over.
struct PageColumn {
    QString title;
    int width = 100;
    bool fixed = false;
};

// What one cell shows: the text in its face and tone, the search match
// marked in it, and its tooltip.
struct PageCell {
    ShownText text;
    QFont font;
    Tone::Choice tone = Tone::ink;
    std::optional<Utf16Range> mark;
    ShownText tooltip;
    // A device's title that ends in what tells it from another of its name
    // ("· SB-32 · 2 of 2"): a cell too narrow for it cuts the middle.
    bool keepsEnd = false;
};

// The rows of a page's table, kept by the page's model: counted, worded cell
// by cell as they come into view, and sorted by a header click.
class PageTableRows {
public:
    virtual ~PageTableRows() = default;
    virtual int count() const = 0;
    virtual PageCell cell(int row, int column) const = 0;
    virtual void sort(int column, bool ascending) = 0;
};

// The sortable table of the Dante list pages (patch list, changes): one
// QTableView over the page's rows with no kept selection. Only the cells in
// view are worded and painted, so tens of thousands of rows cost nothing
// until they scroll in. Clicking a header sorts by it, a second click the
// other way; double-click and the context menu go to the page.
class PageTable : public QTableView {
public:
    // The widest cell of each column among the rows shown, as
    // `neededLineWidth` measures it, where the page knows it without the
    // table reading every row (a long table measured once, away from the
    // window); a column it does not know yet counts its title alone.
    using Widest = std::function<std::vector<double>()>;

    // `rows` stays the caller's and must outlive the table; the header shows
    // `sortColumn` ascending, the order the rows come in. Without `widest`
    // the table reads every row's cells itself when the rows change.
    PageTable(std::vector<PageColumn> columns, PageTableRows& rows, int sortColumn, Widest widest = {},
              QWidget* parent = nullptr);
    ~PageTable() override;

    // After the rows changed (a filter, a search): shows them again.
    void reload();
    // After the widest cells the page gives have changed: fits the columns again.
    void columnsMeasured();
    int columnWidthOf(int column) const { return columnWidth(column); }
    // What each column needs, as last measured; and the same measured here
    // from every row's cells, as a table without `widest` does.
    const std::vector<double>& columnNeeds() const { return needed_; }
    std::vector<double> needsOfEveryRow() const;

    // A double-clicked row, and the context menu of a row to fill.
    std::function<void(int row)> activated;
    std::function<void(int row, QMenu& menu)> menuFor;

    // The menu a right-click on `row` would show, for tests and the click itself.
    void fillMenu(int row, QMenu& menu) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Adaptor;
    class CellPainter;
    // What each column's header and widest cell need, measured when the
    // rows change; then the columns fitted to the viewport's width.
    void measureColumns();
    void fitColumns();
    // A column's need: its title with the sort indicator, or its widest cell.
    double needOf(size_t column, double widestCell) const;

    Widest widest_;
    std::vector<double> needed_;

    std::vector<PageColumn> columns_;
    PageTableRows& rows_;
    Adaptor* adaptor_ = nullptr;
};

// The one-point rule between a page's header and its content, in the faint
// rule tone every page draws its dividers in.
class PageRule : public QWidget {
public:
    explicit PageRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere
