/*
 * Draws a device's settings as one painted list. The constructor flattens the model's sections
 * into a flat vector of lines, and the Rows adapter turns a line's index into a height or a
 * painting, both through one layout function. Rows holds no data of its own: it reads the view's
 * sections and lines by reference, so both are complete before the list is given its rows.
 */
#include "windows/dante/DeviceDetailsView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "windows/common/Faces.h"
#include "windows/common/GroundList.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/VirtualList.h"

namespace rigmere {

namespace {

constexpr double pad = 20, maxFormWidth = 760, headerGap = 18, headerBelow = 6, rowPadX = 12, rowPadY = 7,
                 columnGap = 16;

QFont body() { return face(13, Faces::Weight::regular); }
QFont headerFace() { return face(12, Faces::Weight::semibold); }

}  // namespace

class DeviceDetailsView::Rows : public VirtualListRows {
public:
    explicit Rows(const DeviceDetailsView& view) : view_(view) {}

    int count() const override { return int(view_.lines_.size()); }
    // Measuring is the paint pass with a null painter, so a row's height and its drawing agree for
    // the same width. The empty rectangle is never read, because layout touches it only behind a
    // painter test.
    double height(int row, double width) const override { return layout(row, width, nullptr, QRectF()); }
    void paint(QPainter& painter, int row, const QRectF& rect, bool) const override {
        painter.fillRect(rect, Tone::ground());
        layout(row, rect.width(), &painter, rect);
    }

private:
    // The form's column: centred, at most maxFormWidth wide.
    static std::pair<double, double> formSpan(double width) {
        // At width 1000 the form is 760 wide and starts at 120; at 400 it is 360 wide and starts
        // at 20. The floor of 80 wins on very narrow widths: at 90 the form still starts at 20 and
        // runs past the right edge.
        const double inner = std::max(80.0, std::min(maxFormWidth, width - 2 * pad));
        return {std::max(pad, (width - inner) / 2), inner};
    }

    // Returns the line's height and, when given a painter, also draws it. Keep every change of
    // spacing inside the shared arithmetic, or lines will overlap or leave gaps.
    double layout(int at, double width, QPainter* painter, const QRectF& rect) const {
        const Line& line = view_.lines_[size_t(at)];
        const auto [left, inner] = formSpan(width);
        const auto& section = view_.sections_[std::min(line.section, view_.sections_.size() - 1)];
        switch (line.kind) {
            case Line::Kind::margin: return pad;
            case Line::Kind::header: {
                // The first header keeps the page margin above it, later ones the gap between
                // groups.
                const double top = at == 0 ? pad : headerGap;
                LaidText text(shownText(section.header), headerFace(), inner - rowPadX, 0);
                if (painter) text.paint(*painter, QPointF(rect.left() + left + rowPadX, rect.top() + top), Tone::inkContext());
                return top + text.height() + headerBelow;
            }
            case Line::Kind::placeholder: {
                LaidText text(shownText(section.placeholder), body(), inner - 2 * rowPadX, 0);
                const double h = text.height() + 2 * rowPadY;
                if (painter) {
                    // The cell goes down before the text, since its fill would cover it.
                    box(*painter, QRectF(rect.left() + left, rect.top(), inner, h), line);
                    text.paint(*painter, QPointF(rect.left() + left + rowPadX, rect.top() + rowPadY), Tone::inkFaint());
                }
                return h;
            }
            case Line::Kind::row: {
                const auto& row = section.rows[line.row];
                const double content = inner - 2 * rowPadX;
                // The label keeps its natural width up to two fifths of the
                // row; the value takes the rest, set against the right edge.
                LaidText label(shownText(row.label), body(), std::min(content * 0.4, textWidth(shownText(row.label), body()) + 1), 0);
                // With a form 760 wide the content is 736, so a label may take at most 294.4. One
                // that uses 100 leaves the value 736 - 100 - 16 = 620. The floor of 40 keeps a
                // usable width on a narrow form.
                const double valueWidth = std::max(40.0, content - label.usedWidth() - columnGap);
                LaidText value(shownText(row.value), body(), valueWidth, 0);
                // Label and value wrap on their own, and the taller one sets the row's height.
                const double h = std::max(label.height(), value.height()) + 2 * rowPadY;
                if (painter) {
                    const QRectF frame(rect.left() + left, rect.top(), inner, h);
                    box(*painter, frame, line);
                    label.paint(*painter, QPointF(frame.left() + rowPadX, frame.top() + rowPadY), Tone::ink());
                    value.paint(*painter, QPointF(frame.right() - rowPadX - value.usedWidth(), frame.top() + rowPadY),
                                Tone::inkContext());
                }
                return h;
            }
        }
        return 0;
    }

    // The group's cell and frame around a line, with a rule between rows.
    static void box(QPainter& painter, const QRectF& frame, const Line& line) {
        // Frames of neighbouring lines touch, so their side edges join into one box around the
        // group. The top edge is drawn for the first line alone, the full bottom edge for the
        // last; lines between get an inset, fainter rule.
        painter.fillRect(frame, Tone::cell());
        const QColor border = Tone::faded(Tone::frameLine(), 0.6);
        painter.fillRect(QRectF(frame.left(), frame.top(), 1, frame.height()), border);
        painter.fillRect(QRectF(frame.right() - 1, frame.top(), 1, frame.height()), border);
        if (line.first) painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 1), border);
        if (line.last)
            painter.fillRect(QRectF(frame.left(), frame.bottom() - 1, frame.width(), 1), border);
        else
            painter.fillRect(QRectF(frame.left() + rowPadX, frame.bottom() - 1, frame.width() - 2 * rowPadX, 1),
                             Tone::faded(Tone::frameLine(), 0.25));
    }

    const DeviceDetailsView& view_;
};

DeviceDetailsView::DeviceDetailsView(const PresetIndex& index, const Device& device, QWidget* parent)
    : QWidget(parent), sections_(DeviceDetailsModel::sections(index, device)) {
    // A section with three rows gives a header and three lines, an empty one a header and a
    // placeholder; with the closing margin that makes seven. The placeholder is both first and
    // last, so it gets a closed box.
    for (size_t s = 0; s < sections_.size(); ++s) {
        const auto& section = sections_[s];
        lines_.push_back({Line::Kind::header, s, 0, false, false});
        if (section.rows.empty()) {
            lines_.push_back({Line::Kind::placeholder, s, 0, true, true});
            continue;
        }
        for (size_t r = 0; r < section.rows.size(); ++r)
            lines_.push_back({Line::Kind::row, s, r, r == 0, r + 1 == section.rows.size()});
    }
    lines_.push_back({Line::Kind::margin, 0, 0, false, false});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Made after the lines are filled, because count() reads them. The view keeps ownership and
    // the list gets the bare pointer.
    rows_ = std::make_unique<Rows>(*this);
    list_ = new GroundList;
    list_->setFrameShape(QFrame::NoFrame);
    list_->setRows(rows_.get());
    // Nothing on the form is chosen or opened.
    list_->onSelect = [this](int) { list_->setSelectedRow(std::nullopt); };
    column->addWidget(list_);
}

// Defined here because deleting the unique_ptr needs the complete Rows type, which the header only
// declares.
DeviceDetailsView::~DeviceDetailsView() = default;

}  // namespace rigmere
