#pragma once
#include <QFont>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <QWidget>
#include <optional>
#include <unordered_map>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/common/model/RowHeights.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The striped table every window shows its lists in: a title band, a header
// band, one band per row (every second one shaded) or the empty text, all in
// one painted widget. It does not scroll; the page around it does, and only
// the rows in the exposed part are painted. Its height follows its width
// (cells wrap), so it answers heightForWidth. A long table lays out no text
// to answer it: every row's height is guessed from its characters, and the
// rows are measured exactly when they come near the screen (and the first and
// last screens at once), each once per width; the height it answers moves as
// guesses give way to measures. A table of tens of thousands of rows reads
// its every cell for its column widths away from the window, and guesses its
// rows' heights there at each width: until then its rows are guessed one
// line high, and the window's thread does nothing for each of its rows.
class StripedTableView : public QWidget {
public:
    struct Cell {
        int row = -1;
        int column = -1;
        bool operator==(const Cell&) const = default;
    };

    explicit StripedTableView(QWidget* parent = nullptr);
    explicit StripedTableView(StripedTable table, QWidget* parent = nullptr);
    // A table the page keeps too (a long one made away from the window):
    // shown without a copy.
    explicit StripedTableView(std::shared_ptr<const StripedTable> table, QWidget* parent = nullptr);

    void setTable(StripedTable table);
    void setTable(std::shared_ptr<const StripedTable> table);
    // The same rows with another query marked in them. A table the view
    // shares with its page is not copied for it (a long one would cost the
    // window a wait on each key): the view keeps the query beside it.
    void setQuery(const Query& query);
    // The query marked in the rows: the table's own until another is set.
    const Query& query() const { return query_; }
    const StripedTable& table() const { return *table_; }

    // Hit tests in widget coordinates: the row band under a point (title,
    // header and empty text are no row), and the cell under it.
    std::optional<int> rowAt(double y) const;
    std::optional<Cell> cellAt(const QPointF& point) const;
    // The tooltip at a point: the whole text of a cut cell, header title or
    // note; none where the text shows whole.
    std::optional<ShownText> toolTipAt(const QPointF& point) const;
    // The band of a row, for scrolling to it: the row is measured exactly.
    QRectF rowRect(int row) const;
    // How many rows are measured exactly at the present width; the rest are
    // guesses. For the benchmark and tests.
    size_t exactRows() const;
    // Whether a long table's cells are being measured, or its rows' heights
    // guessed for the layout made at the present width, away from the window
    // (its rows guessed one line high until they are).
    bool measuring() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Faces {
        QFont first, other, dash, title, note, emptyText;
    };
    struct LineMetrics {
        double ascent = 0, lineHeight = 0, advance = 0;
    };
    struct ColumnSpan {
        double x = 0, width = 0;
    };
    // Everything that depends on the width; rebuilt when the width changes.
    struct Layout {
        double width = -1;
        std::vector<ColumnSpan> columns;
        double bandWidth = 0;  // header and rows: the whole width, or only the fixed columns
        double titleHeight = 0, titleWidth = 0, headerHeight = 0, emptyHeight = 0;
        RowHeights rows;  // from the top of the first row
        // A long table's rows: whether their guesses have come from away
        // from the window (until then each is guessed one line high), and
        // which ask for them is awaited.
        bool guessed = true;
        uint64_t guessAsked = 0;
        double rowsTop() const { return titleHeight + headerHeight; }
        double height() const { return rowsTop() + rows.total() + emptyHeight; }
    };

    // What measuring a table gives: by row and column each cell's quick
    // one-line width (-1: none), and by column the width it keeps (floor),
    // the least it gives up to and what its widest cell needs on one line.
    struct Measures {
        std::vector<float> widths;
        std::vector<double> floors, least, needs;
    };
    // What measuring takes of the view, copied so that it runs on any thread.
    struct Measuring {
        QFont first, other;
        std::shared_ptr<const LatinWidth> quickFirst, quickOther;
        double firstAdvance = 0, otherAdvance = 0;
        std::vector<double> titleWidths;  // by column: its header title whole, with the gap after it
    };
    Measuring measuringFaces() const;
    // Measures a new table: a short one at once, a long one away from the window.
    void measureTable();
    void adopt(Measures measures);
    // The width of each fixed column: its given width, or more when its
    // header title or the longest word of one of its cells needs it; the
    // least any column can have (title and words), down to which a fixed
    // column gives up room it does not fill when another column's text is
    // cut; and what each column's widest cell needs on one line.
    static Measures measure(const StripedTable& table, const Measuring& with);
    // What a column's widest cell needs on one line.
    static double sharedNeed(const StripedTable& table, const std::vector<float>& widths, const Measuring& with,
                             size_t column);
    // What guessing a row's band takes of the view, copied so that it runs on any thread.
    struct Guessing {
        LineMetrics first, other, dash;
        int mostLines = 1;
    };
    Guessing guessing() const { return {first_, other_, dash_, mostLines()}; }
    // A row's band guessed from its cells' quick widths or characters.
    static double guessedBand(const StripedTable& table, const std::vector<float>& quick, const Guessing& with,
                              size_t row, const std::vector<ColumnSpan>& columns);
    // Every row's guessed band at a width, with their running sums.
    static RowHeights guessedRows(const StripedTable& table, const std::vector<float>& quick, const Guessing& with,
                                  const std::vector<ColumnSpan>& columns, double width);
    // A row's band from how many lines each of its cells takes.
    template <typename Lines>
    static double band(const StripedTable::Row& cells, const std::vector<ColumnSpan>& columns, const Guessing& with,
                       Lines&& lines);
    // A long table's rows guessed at the layout's width, away from the window.
    void askGuesses(Layout& layout) const;
    void adoptGuesses(double width, uint64_t asked, RowHeights rows) const;
    // A row's band when each of its cells is one line.
    double oneLineBand() const;
    // The layout at a width, the last used first; a reference valid until a
    // layout at another width is asked for.
    Layout& layoutFor(double width) const;
    std::vector<ColumnSpan> columnSpans(double width, double& bandWidth) const;
    // A row's band: laid out exactly, or guessed from its characters.
    double rowHeight(size_t row, const std::vector<ColumnSpan>& columns) const;
    double rowGuess(size_t row, const std::vector<ColumnSpan>& columns) const;
    // The most lines a cell shows: a tall screen of them when the table wraps.
    int mostLines() const;
    int linesOf(size_t row, size_t column, double width) const;
    // Measures exactly the rows shown in [top, top + height) of the widget
    // and half as far again below; true when a row's band in that span moved
    // or changed.
    bool measureNear(Layout& layout, double top, double height) const;
    // The height of the screen: the first and last rows are measured over
    // this much, so the table shows its ends at their own heights.
    double reach() const;
    // After rows turned from guesses into measures: the height changes, and
    // the page around is told once the present event is done.
    void heightChanged() const;
    double cellWidth(size_t row, size_t column) const;
    void paintTitle(QPainter& painter, const Layout& layout) const;
    void paintHeader(QPainter& painter, const Layout& layout) const;
    void paintRow(QPainter& painter, const Layout& layout, size_t row) const;

    std::shared_ptr<const StripedTable> table_;
    // The table when it is the view's own (given by value, or a shared one
    // whose query changed): the same as `table_`.
    std::shared_ptr<StripedTable> owned_;
    Query query_;
    Faces faces_;
    LineMetrics first_, other_, dash_;
    // Quick widths in the first column's face and in the others', for
    // estimating cell widths without shaping them.
    std::vector<std::shared_ptr<const LatinWidth>> latinWidth_;
    // One-line widths of the cells by row and column (row * columns +
    // column): an estimate from the character advances (Latin text; -1:
    // none). Shared with the guesses made away from the window, so never
    // changed once made; empty while a long table is being measured.
    std::shared_ptr<const std::vector<float>> quickWidths_ = std::make_shared<const std::vector<float>>();
    // The same measured, for the cells whose estimate was too close to the
    // column's width to decide.
    mutable std::unordered_map<size_t, float> measuredWidths_;
    std::vector<double> columnFloors_;  // by column; 0 for the shared ones
    std::vector<double> columnLeast_;
    std::vector<double> columnNeeds_;  // by column: the widest cell on one line, or the title
    mutable std::vector<Layout> layouts_;
    mutable bool geometryPending_ = false;
    // The table is long: measured, and its rows guessed, away from the window.
    bool away_ = false;
    // A long table's measures are being made: its rows are guessed one line high.
    bool measuring_ = false;
    // The latest table handed in: measures made for an earlier one are dropped.
    std::shared_ptr<std::atomic<uint64_t>> measureAsked_ = std::make_shared<std::atomic<uint64_t>>(0);
    // The latest guesses asked: those asked for a width let go of since are not made.
    std::shared_ptr<std::atomic<uint64_t>> guessesAsked_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace rigmere
