#pragma once
#include "util/Sentence.h"
#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/common/Tone.h"

namespace rigmere {

// One column of a Dante list table: its heading, its width (fixed, or a
// least width the user may widen) and whether clicking the heading sorts.
struct DanteColumn {
    QString title;
    int width = 120;
    bool fixed = false;
};

// How one cell shows: its text, face, tone, tooltip and whether the page's
// search match is marked in it.
struct DanteCell {
    ShownText text;
    QFont font;
    Tone::Choice tone = Tone::ink;
    bool highlight = false;
    ShownText tooltip;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The rows of a Dante list table: the page model words each cell on demand,
// so a table of thousands of rows builds nothing per row.
class DanteTableModel : public QAbstractTableModel {
public:
    using Cell = std::function<DanteCell(int row, int column)>;

    explicit DanteTableModel(std::vector<DanteColumn> columns, QObject* parent = nullptr);

    // New rows: the count and the way to word them.
    void setRows(int count, Cell cell);
    const std::vector<DanteColumn>& columns() const { return columns_; }
    DanteCell cell(int row, int column) const { return cell_(row, column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<DanteColumn> columns_;
    int count_ = 0;
    Cell cell_;
};

// The table of the Dante list pages: one view over a DanteTableModel, the
// query's first match marked in the cells that take it, sorted by the page
// (a heading click is handed to `sortClicked`), the row menu and the
// double-click given by the page.
class DanteTableView : public QTableView {
public:
    explicit DanteTableView(DanteTableModel* model, QWidget* parent = nullptr);

    DanteTableModel* tableModel() const { return model_; }
    void setQuery(Query query);
    const Query& query() const { return query_; }
    // Shows the sort order's leading column in the header.
    void showSort(int column, bool ascending);

    std::function<void(int column)> sortClicked;
    // The row a menu or double-click is about; the page words the menu item.
    std::function<std::optional<Sentence>(int row)> menuItem;
    std::function<void(int row)> menuChosen;
    std::function<void(int row)> activated;

    // The menu a right-click on a row would show, for tests: its one item or none.
    std::optional<Sentence> menuFor(int row) const { return menuItem ? menuItem(row) : std::nullopt; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Delegate;
    void applyTones();
    // What each column's header and widest cell need, measured when the
    // rows change; then the columns fitted to the viewport's width.
    void measureColumns();
    void fitColumns();

    std::vector<double> needed_;

    DanteTableModel* model_;
    Query query_;
};

}  // namespace rigmere
