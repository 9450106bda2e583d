#pragma once
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/ComposerRecording.h"
#include "drawing/PdfCanvas.h"
#include "drawing/ReportTypes.h"
#include "drawing/TextEngine.h"
#include "drawing/TextStyle.h"
#include "util/WorkProgress.h"

class QPainter;

namespace rigmere {

// Lays a report out from the top of each page down, opening pages with their
// running header and footer and breaking them when a block does not fit. One
// composer serves one pass of one report: without a canvas (the counting
// pass) nothing is drawn, yet every page break, height and cursor move is the
// same as in the drawing pass, because all of them come from measuring alone.
//
// Report subsystems add block operations as free functions taking a
// Composer&. They keep the cursor discipline: make room (ensure), draw
// relative to y(), marginLeft() and contentWidth(), then advance y.
class Composer {
public:
    Composer(PdfCanvas* canvas, ReportMeta meta, int totalPages, const TextEngine& engine = TextEngine::shared());

    // Drawing context: absent in the counting pass.
    PdfCanvas* ctx() const { return canvas_; }
    // The canvas's painter, or null in the counting pass.
    QPainter* painter() const;
    const ReportMeta& meta() const { return meta_; }
    int totalPages() const { return totalPages_; }
    const TextEngine& engine() const { return engine_; }

    QSizeF pageSize() const { return pageSize_; }
    void setPageSize(QSizeF size) { pageSize_ = size; }
    bool landscapeByDefault() const { return landscapeByDefault_; }
    void setLandscapeByDefault(bool landscape) { landscapeByDefault_ = landscape; }
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    int pageNumber() const { return pageNumber_; }
    void setPageNumber(int number) { pageNumber_ = number; }
    bool pageOpen() const { return pageOpen_; }

    static constexpr double marginLeft() { return 42; }
    static constexpr double marginRight() { return 42; }
    static constexpr double contentTop() { return 60; }
    double contentBottom() const { return pageSize_.height() - 52; }
    double contentWidth() const { return pageSize_.width() - marginLeft() - marginRight(); }

    // Tests read what was drawn (or would have been) from a recording.
    void setRecording(ComposerRecording* recording) { recording_ = recording; }
    // Each page begun is reported there, and a cancelled report stops as
    // the next page begins (WorkCancelled).
    void setProgress(WorkProgress* progress) { progress_ = progress; }

    void beginPage(std::optional<bool> landscape = std::nullopt);
    int finish();
    void ensure(double height);
    void breakUnlessNearTop();
    void spacer(double height) { y_ += height; }

    void fill(const QRectF& rect, const QColor& color);
    void hline(double y, std::optional<double> x0, std::optional<double> x1, const QColor& color, double width);
    // A rounded rectangle, filled and/or outlined; a dot filling a square.
    // Like every drawing call, nothing is drawn in the counting pass.
    void roundedRect(const QRectF& rect, double radius, std::optional<QColor> fillColor,
                     std::optional<QColor> strokeColor, double lineWidth = 0);
    void dot(const QRectF& square, const QColor& color);
    // `whole`: pieces of the text its lines break only where a line cannot
    // hold them (a model, a type).
    void text(std::string_view text, const TextStyle& style, const QRectF& rect,
              const std::vector<std::string>& whole = {});
    double measure(std::string_view text, const TextStyle& style, double width,
                   const std::vector<std::string>& whole = {}) const;

    void titleBlock(std::string_view title, std::string_view subtitle = {});
    void facts(const std::vector<std::pair<std::string, std::string>>& facts);
    void sectionBand(std::string_view title, std::string_view note = {}, double keepWith = 40);
    void subhead(std::string_view title, std::string_view note = {}, double keepWith = 30);
    void paragraph(std::string_view text, const TextStyle& style = TextStyle::body());
    // A wrapped text from the cursor down in its own column, going on to the
    // next pages between lines; the cursor ends below its last line. For
    // blocks that may be taller than any page.
    void flowText(std::string_view text, const TextStyle& style, double x, double width);
    void keyValues(const std::vector<std::pair<std::string, std::string>>& pairs, int columns = 3);
    void table(const std::vector<Column>& columns, const std::vector<std::vector<Cell>>& rows, bool zebra = true,
               std::string_view emptyText = {});

private:
    static constexpr double padH = 4;
    static constexpr double padV = 2.5;
    static constexpr double minRow = 12.5;

    void sideNote(std::string_view note, const QRectF& box, std::string_view title, const TextStyle& titleStyle,
                  double titleLeft, double titleWidth);
    void record(RecordedItem::Kind kind, const QRectF& rect, const QString& text = {}, const QColor& color = {},
                double lineWidth = 0);
    bool keepsLines() const;
    struct Flow;

    // Wrapped lines of a text as measure() sees them.
    std::vector<double> lines(std::string_view text, const TextStyle& style, double width,
                              const std::vector<std::string>& whole = {}) const;
    // Draws lines [first, first + count) of a wrapped text with the first at rect's top.
    void textLines(const QString& shown, const TextStyle& style, const QRectF& rect, size_t first, size_t count,
                   const std::vector<TextCut::Span>& whole);
    double placeLines(std::vector<Flow>& flows, double top, double bottom);
    void drawPlacedLines(std::vector<Flow>& flows, double top, double height);
    static bool allPlaced(const std::vector<Flow>& flows);
    void splitTableRow(const std::vector<Column>& columns, const std::vector<double>& widths,
                       const std::vector<Cell>& row, bool shaded);
    std::vector<double> columnWidths(const std::vector<Column>& columns,
                                     const std::vector<std::vector<Cell>>& rows) const;
    double leastWidth(const Cell& cell, const TextStyle& style) const;
    double widestWord(const Cell& cell, const TextStyle& style) const;
    double headerHeight(const std::vector<Column>& columns, const std::vector<double>& widths) const;
    void drawHeader(const std::vector<Column>& columns, const std::vector<double>& widths);

    PdfCanvas* canvas_;
    ReportMeta meta_;
    int totalPages_;
    const TextEngine& engine_;
    ComposerRecording* recording_ = nullptr;
    WorkProgress* progress_ = nullptr;
    QSizeF pageSize_{612, 792};
    bool landscapeByDefault_ = false;
    double y_ = 0;
    int pageNumber_ = 0;
    bool pageOpen_ = false;
};

}  // namespace rigmere
