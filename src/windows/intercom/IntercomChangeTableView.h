#pragma once
#include <QFont>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/common/model/RowHeights.h"
#include "windows/intercom/model/IntercomComparePageModel.h"

namespace rigmere {

// The table of changes on the compare page, painted in one widget: a header
// band, one band per change shown (the stripes as the page model gives
// them), or the line that no change matches. The page around it scrolls;
// only the rows in the exposed part are laid out and painted. A long table
// lays out no text to answer its height: every row's height is guessed
// from its characters, and the rows are measured exactly when they come
// near the screen (and the first and last screens at once), each once per
// width. A row's "What" cell is a link when the row has a target.
class IntercomChangeTableView : public QWidget {
public:
    static constexpr int columnCount = 7;
    enum Column { change, part, dept, what, field, before, after };

    using Row = IntercomComparePageModel::Row;

    // What a row's height is guessed from at any width, a cell at a time:
    // its width on one line by its face's quick widths (text outside the
    // Latin letters by its characters at the face's mean advance) and its
    // own line breaks. A long table's guesses are made with its rows, away
    // from the window; the heights at a width then cost a division a cell.
    struct CellGuess {
        float oneLine = 0;
        uint16_t breaks = 0;
        bool empty = true;
    };
    using RowGuess = std::array<CellGuess, columnCount>;
    // The guesses of a table's faces: a value that may be used on any thread.
    class Guesser {
    public:
        // Gives up (with what it has) once `overtaken` says so.
        std::vector<RowGuess> guesses(const std::vector<Row>& rows, const std::function<bool()>& overtaken = {}) const;
        RowGuess guess(const Row& row) const;

    private:
        friend class IntercomChangeTableView;
        std::array<std::shared_ptr<const LatinWidth>, columnCount> latin_;
        std::array<double, columnCount> advance_{};
    };

    explicit IntercomChangeTableView(QWidget* parent = nullptr);

    // The rows' guesses are made here.
    void setRows(std::vector<Row> rows, Query query);
    // With the guesses `guesser()` made of the same rows.
    void setRows(std::vector<Row> rows, Query query, std::vector<RowGuess> guesses);
    const Guesser& guesser() const { return guesser_; }
    const std::vector<IntercomComparePageModel::Row>& rows() const { return rows_; }
    // Called with a row's target when its "What" cell is clicked.
    std::function<void(const IntercomItem&)> open;

    // Hit tests in widget coordinates.
    std::optional<int> rowAt(double y) const;
    std::optional<IntercomItem> linkAt(const QPointF& point) const;
    QRectF cellRect(int row, Column column) const;
    // How many rows are measured exactly at the present width; the rest are
    // guesses. For the benchmark and tests.
    size_t exactRows() const;
    // The whole text of a cell cut at its most lines; none where it shows whole.
    std::optional<ShownText> toolTipAt(const QPointF& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout {
        double width = -1;
        std::array<double, columnCount> x{}, w{};
        double headerHeight = 0, emptyHeight = 0;
        RowHeights rows;  // from the top of the first row
        double height() const { return headerHeight + rows.total() + emptyHeight; }
    };
    struct Face {
        QFont font;
        double ascent = 0, lineHeight = 0, advance = 0;
        int maxLines = 0;  // 0: no limit
    };

    // The layout at a width, the last used first; a reference valid until a
    // layout at another width is asked for.
    Layout& layoutFor(double width) const;
    // A row's band: laid out exactly, or guessed from its characters.
    double rowHeight(size_t row, const Layout& layout, bool exact = true) const;
    int linesOf(const ShownText& text, int column, double width) const;
    int guessedLinesOf(const CellGuess& guess, int column, double width) const;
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
    static const ShownText& textOf(const IntercomComparePageModel::Row& row, int column, ShownText& scratch);
    void paintRow(QPainter& painter, const Layout& layout, size_t row) const;

    std::vector<Row> rows_;
    std::vector<RowGuess> guesses_;  // one per row
    Query query_;
    std::array<Face, columnCount> faces_;
    Face dash_;
    QFont emptyFont_;
    // Quick widths per column face, to tell one-line cells without laying
    // them out and to guess the rows' heights.
    Guesser guesser_;
    // The layouts of the last few widths asked (a page asks with room for a
    // scroll bar and without), the last used first.
    mutable std::vector<Layout> layouts_;
    mutable bool geometryPending_ = false;
};

}  // namespace rigmere
