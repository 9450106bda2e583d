/*
 * Lists the search hits as one virtual list that is painted line by line, without a widget for
 * each. The constructor searches once, records the sections that have hits and counts their lines;
 * after that kindOf and line turn a row number into a caption, hit, message or margin. Rows
 * measures and paints through the same layout code, so heights and drawing agree. A click maps its
 * row the same way, sets the navigator's focus for a channel hit and then opens the device.
 */
#include "windows/dante/SearchPage.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/DraftLabel.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/GroundList.h"
#include "windows/common/Icons.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

namespace {

constexpr double pad = 16, sectionGap = 18, captionGap = 6, rowPadX = 12, rowPadY = 7, arrowSize = 10;

QFont small() { return face(11, Faces::Weight::regular); }

// Gives the match as a UTF-16 range, the units Qt's strings count in, or nothing when the text has
// no match.
std::optional<Utf16Range> markOf(const std::string& text, const Query& query) {
    const Highlight h = hl(text, query);
    if (!h.match) return std::nullopt;
    return utf16Range(text, *h.match);
}

}  // namespace

// Reads its lines from the page by reference, so the page must outlive it. The line heights are
// measured once here, so that an estimate for a hit needs no font work.
class SearchPage::Rows : public VirtualListRows {
public:
    explicit Rows(const SearchPage& page)
        : page_(page),
          nameLine_(QFontMetricsF(face(13, Faces::Weight::medium)).height()),
          textLine_(QFontMetricsF(face(13, Faces::Weight::regular)).height()),
          channelLine_(QFontMetricsF(ChannelFonts::channel()).height()),
          channelMediumLine_(QFontMetricsF(ChannelFonts::channelMedium()).height()),
          smallLine_(QFontMetricsF(small()).height()) {}

    int count() const override { return int(page_.lineCount()); }

    double height(int row, double width) const override { return layout(row, width, nullptr, QRectF()); }

    // One letter can match a hundred thousand channels: only the lines near
    // the screen are laid out, the others guessed a line of each text tall.
    bool estimates() const override { return true; }
    // Mirrors the heights that layout adds up, as if no text wrapped, so a change to the spacing
    // there belongs here too. With a name line of 16 and a small line of 13, a device is guessed
    // at 14 + 16 + 1 + 13 = 44.
    double estimate(int row, double width) const override {
        const auto [kind, hit] = page_.kindOf(size_t(row));
        const SearchTable& table = *page_.table_;
        const SearchHits& hits = page_.hits_;
        // The first line of a channel hit holds two texts side by side, so the taller counts, and
        // hitContent leaves 2 below it.
        const double first = std::max(channelMediumLine_, smallLine_) + 2;
        switch (kind) {
            case Line::Kind::margin:
            case Line::Kind::caption: return layout(row, width, nullptr, QRectF());  // no text laid out
            case Line::Kind::noMatch: return pad + textLine_;
            case Line::Kind::device: return 2 * rowPadY + nameLine_ + 1 + smallLine_;
            case Line::Kind::tx:
                // An unpatched channel has one line less, so this test has to agree with the check
                // for empty feeds in hitContent.
                if (!table.feedsAnything(hits.txHits.channel(hit))) return 2 * rowPadY + first + smallLine_;
                return 2 * rowPadY + first + channelLine_ + 2 + smallLine_;
            case Line::Kind::rx:
                if (!table.isSubscribed(hits.rxHits.channel(hit))) return 2 * rowPadY + first + smallLine_;
                return 2 * rowPadY + first + std::max(channelLine_, smallLine_);
        }
        return 0;
    }

    void paint(QPainter& painter, int row, const QRectF& rect, bool) const override {
        painter.fillRect(rect, Tone::ground());
        layout(row, rect.width(), &painter, rect);
    }

private:
    // Measures the line at `width` and, given a painter, paints it in `rect`.
    double layout(int row, double width, QPainter* painter, const QRectF& rect) const {
        const Line line = page_.line(size_t(row));
        // The floor of 40 takes over below a width of 72, so text still gets room to be laid out.
        // At a width of 500 this gives 468.
        const double inner = std::max(40.0, width - 2 * pad);
        switch (line.kind) {
            case Line::Kind::margin: return pad;
            case Line::Kind::caption: {
                // The caption in row 0 starts 16 down, like the page's edge; later ones start 18
                // down, to part them from the section above.
                const double top = row == 0 ? pad : sectionGap;
                if (painter)
                    DraftLabel::paint(*painter, QRectF(rect.left() + pad, rect.top() + top, inner, DraftLabel::height()),
                                      DraftLabel::caption(line.text), Tone::inkFaint());
                return top + DraftLabel::height() + captionGap;
            }
            case Line::Kind::noMatch: {
                LaidText text(shownText(line.text), face(13, Faces::Weight::regular), inner, 0);
                if (painter) text.paint(*painter, QPointF(rect.left() + pad, rect.top() + pad), Tone::inkFaint());
                return pad + text.height();
            }
            default: break;
        }
        // A hit row: framed cell, content, arrow, rule.
        const double contentWidth = std::max(20.0, inner - 2 * rowPadX - arrowSize - 8);
        // The height is not known until the content is laid out, so only the left edge of this box
        // is used.
        const QRectF box(rect.left() + pad, rect.top(), inner, 0);
        const QPointF at(box.left() + rowPadX, rect.top() + rowPadY);
        // This also fills the cell when painting, so it must come before frame; the other way
        // round the fill would cover the border lines.
        const double content = hitContent(line, contentWidth, painter, at);
        const double h = content + 2 * rowPadY;
        if (painter) frame(*painter, QRectF(box.left(), rect.top(), inner, h), line);
        return h;
    }

    void frame(QPainter& painter, const QRectF& box, const Line& line) const {
        // The cell goes under the content, so it is painted first by the
        // caller's fill; here only the lines and the arrow.
        painter.setPen(Qt::NoPen);
        const QColor border = Tone::faded(Tone::frameLine(), 0.6);
        painter.fillRect(QRectF(box.left(), box.top(), 1, box.height()), border);
        painter.fillRect(QRectF(box.right() - 1, box.top(), 1, box.height()), border);
        // Each row draws its own sides, the first adds the top edge and the last the strong bottom
        // edge, so a section looks like one box. The rows between get a fainter rule, drawn 1 in
        // from each side to stay clear of the edges.
        if (line.firstInSection) painter.fillRect(QRectF(box.left(), box.top(), box.width(), 1), border);
        if (line.lastInSection) painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), border);
        else painter.fillRect(QRectF(box.left() + 1, box.bottom() - 1, box.width() - 2, 1), Tone::faded(Tone::frameLine(), 0.25));
        // Made for the device's pixel ratio, so the arrow stays sharp on dense screens. In a box
        // 44 high it starts 17 down, which centres its 10.
        const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.forward"), arrowSize, Tone::inkFaint(),
                                            painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(box.right() - rowPadX - arrowSize, box.center().y() - arrowSize / 2), arrow);
    }

    // Lays a line of two texts side by side, `gap` apart, centred vertically.
    double pair(const LaidText& a, const LaidText& b, double gap, QPainter* painter, QPointF at, const QColor& ca,
                const QColor& cb) const {
        // The shorter text moves down by half the difference: with heights of 16 and 12, the
        // second starts 2 lower.
        const double h = std::max(a.height(), b.height());
        if (painter) {
            a.paint(*painter, QPointF(at.x(), at.y() + (h - a.height()) / 2), ca);
            // Starts after the width that the first text really used, not the width it was
            // allowed.
            b.paint(*painter, QPointF(at.x() + a.usedWidth() + gap, at.y() + (h - b.height()) / 2), cb);
        }
        return h;
    }

    // Returns the height of the content and, given a painter, also paints it. To fill the cell
    // first it needs that height, so it calls itself once without a painter; that inner call skips
    // this block and goes no deeper. A painted row is therefore laid out twice.
    double hitContent(const Line& line, double width, QPainter* painter, QPointF at) const {
        if (painter) {
            // The cell under the content, the row's full box.
            const double h = hitContent(line, width, nullptr, at);
            // Steps back over the padding already in `at` and adds what layout took off the width:
            // 426 + 24 + 10 + 8 gives the full 468 again.
            painter->fillRect(QRectF(at.x() - rowPadX, at.y() - rowPadY, width + 2 * rowPadX + arrowSize + 8,
                                     h + 2 * rowPadY),
                              Tone::cell());
        }
        const Query& query = page_.query_;
        const SearchHits& hits = page_.hits_;
        switch (line.kind) {
            case Line::Kind::device: {
                const Device& device = *hits.devices[line.hit].device;
                const ShownText title = SearchHits::deviceTitle(device);
                // The match is looked for in the very title that is laid out, so its range fits
                // the text.
                LaidText name(shownText(title), face(13, Faces::Weight::medium), width, 1, markOf(title.text(), query));
                LaidText detail(shownText(SearchHits::deviceDetail(page_.index_, device)), small(), width);
                if (painter) {
                    name.paint(*painter, at, Tone::ink());
                    detail.paint(*painter, QPointF(at.x(), at.y() + name.height() + 1), Tone::inkFaint());
                }
                return name.height() + 1 + detail.height();
            }
            case Line::Kind::tx: {
                const auto& hit = hits.txHits[line.hit];
                const ShownText title = SearchHits::txTitle(hit);
                // The label may take 60 percent of the width, and the place gets what the label
                // leaves: of 426, a label using 200 leaves 426 - 200 - 8 = 218. The floor of 20
                // keeps that width positive.
                LaidText label(shownText(title), ChannelFonts::channelMedium(), width * 0.6, 1, markOf(title.text(), query));
                LaidText place(shownText(SearchHits::txPlace(hit)), small(), std::max(20.0, width - label.usedWidth() - 8));
                // From here y is the height used so far, counted from the top of the content.
                double y = pair(label, place, 8, painter, at, Tone::ink(), Tone::inkFaint()) + 2;
                if (hit.feeds.empty()) {
                    LaidText none(shownText(ShownText(SearchHits::notPatched)), small(), width);
                    if (painter) none.paint(*painter, QPointF(at.x(), at.y() + y), Tone::mute());
                    return y + none.height();
                }
                LaidText to(shownText(SearchHits::destinations(hit)), ChannelFonts::channel(), width, 2);
                if (painter) to.paint(*painter, QPointF(at.x(), at.y() + y), Tone::inkContext());
                y += to.height() + 2;
                LaidText count(shownText(SearchHits::destinationCount(hit)), small(), width);
                if (painter) count.paint(*painter, QPointF(at.x(), at.y() + y), Tone::inkFaint());
                return y + count.height();
            }
            case Line::Kind::rx: {
                const auto& hit = hits.rxHits[line.hit];
                const ShownText title = SearchHits::rxTitle(hit);
                LaidText name(shownText(title), ChannelFonts::channelMedium(), width * 0.6, 1, markOf(title.text(), query));
                LaidText place(shownText(SearchHits::rxPlace(hit)), small(), std::max(20.0, width - name.usedWidth() - 8));
                double y = pair(name, place, 8, painter, at, Tone::ink(), Tone::inkFaint()) + 2;
                // Without a subscription there is no source to name, so the row ends with this one
                // small line, as estimate expects.
                if (!hit.rx->isSubscribed()) {
                    LaidText none(shownText(ShownText(SearchHits::notSubscribed)), small(), width);
                    if (painter) none.paint(*painter, QPointF(at.x(), at.y() + y), Tone::mute());
                    return y + none.height();
                }
                LaidText source(shownText(SearchHits::rxSource(hit)), ChannelFonts::channel(), width * 0.7);
                LaidText problem(shownText(SearchHits::rxProblem(hit)), small(), std::max(20.0, width - source.usedWidth() - 6));
                // The second pair is painted y further down, while its own height is added to y
                // for the total.
                return y + pair(source, problem, 6, painter, QPointF(at.x(), at.y() + y), Tone::inkContext(), Tone::warn());
            }
            // Captions, the message and the margin are finished in layout and do not get here.
            default: return 0;
        }
    }

    const SearchPage& page_;
    double nameLine_, textLine_, channelLine_, channelMediumLine_, smallLine_;
};

// index_ is bound through the member table_, which is declared before it; the parameter is already
// empty after the move.
SearchPage::SearchPage(std::shared_ptr<const SearchTable> table, const Query& query, Navigator& nav, Open open,
                       OpenItem openItem, QWidget* parent)
    : QWidget(parent),
      table_(std::move(table)),
      index_(table_->index()),
      query_(query),
      nav_(nav),
      open_(std::move(open)),
      openItem_(std::move(openItem)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With nothing to search for, no list is made: list() stays null, and with a line count of 0
    // click turns every row away.
    if (query_.isEmpty()) {
        column->addWidget(new EmptyState(QStringLiteral("magnifyingglass"), SearchHits::emptyTitle, SearchHits::emptyText));
        return;
    }
    hits_ = SearchHits::find(*table_, query_);
    // This order is the order on screen, and a kind without hits gets no caption. Two devices, no
    // transmit and three receive channels give 3 + 4 lines, and the margin makes 8.
    for (Section section : {Section{"Devices", Line::Kind::device, hits_.devices.size()},
                            Section{"Transmit channels", Line::Kind::tx, hits_.txHits.size()},
                            Section{"Receive channels", Line::Kind::rx, hits_.rxHits.size()}})
        if (section.count > 0) {
            sections_.push_back(section);
            lineCount_ += 1 + section.count;
        }
    if (hits_.empty()) ++lineCount_;  // the no-match line
    ++lineCount_;                      // the bottom margin

    // Made after the lines are counted, since the list learns its length from lineCount.
    rows_ = std::make_unique<Rows>(*this);
    list_ = new GroundList;
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setRows(rows_.get());
    // The selection is cleared first, so a click leaves no row marked. The click comes last
    // because it runs the window's callback, which may change what is shown.
    list_->onSelect = [this](int row) {
        list_->setSelectedRow(std::nullopt);
        click(row);
    };
    column->addWidget(list_);
}

// Defined here because the unique_ptr needs the complete Rows class to delete it.
SearchPage::~SearchPage() = default;

// Walks the sections, each one caption and its hits long, so the cost does not grow with the
// number of hits. With two devices and three receive channels, row 0 is a caption, row 2 is device
// 1, row 3 the next caption, row 5 receive hit 1 and row 7 the margin.
std::pair<SearchPage::Line::Kind, size_t> SearchPage::kindOf(size_t row) const {
    size_t first = 0;  // the row of the section's caption
    for (const Section& section : sections_) {
        if (row == first) return {Line::Kind::caption, 0};
        // Here the row is past `first`, so the subtraction cannot wrap below zero.
        if (row <= first + section.count) return {section.kind, row - first - 1};
        first += 1 + section.count;
    }
    // Without hits there are no sections and `first` is still 0: row 0 is the message and row 1
    // the margin.
    if (hits_.empty() && row == first) return {Line::Kind::noMatch, 0};
    return {Line::Kind::margin, 0};
}

SearchPage::Line SearchPage::line(size_t row) const {
    const auto [kind, hit] = kindOf(row);
    switch (kind) {
        case Line::Kind::caption:
            // kindOf does not say which section a caption belongs to, so the same sum of captions
            // and hits is walked again to find it.
            for (size_t i = 0, first = 0; i < sections_.size(); first += 1 + sections_[i].count, ++i)
                if (first == row)
                    return {kind, 0, false, false,
                            SearchHits::sectionTitle(sections_[i].title, sections_[i].count)};
            break;
        case Line::Kind::noMatch: return {kind, 0, false, false, SearchHits::noMatch(query_)};
        case Line::Kind::margin: return {kind, 0, false, false, {}};
        default: {
            // Each kind has at most one section, so the kind is enough to find the count. A
            // section's only hit is both its first and its last.
            size_t count = 0;
            for (const Section& section : sections_)
                if (section.kind == kind) count = section.count;
            return {kind, hit, hit == 0, hit + 1 == count, {}};
        }
    }
    return {Line::Kind::margin, 0, false, false, {}};
}

// open_ is called without a check, so a caller that gives no openItem has to give a working
// `open`.
void SearchPage::openDevice(const Device& device) {
    if (openItem_) openItem_(DanteWindowModel::itemOf(index_, device));
    else open_(device.name);
}

void SearchPage::click(int row) {
    if (row < 0 || size_t(row) >= lineCount_) return;
    const Line line = this->line(size_t(row));
    switch (line.kind) {
        case Line::Kind::device: openDevice(*hits_.devices[line.hit].device); break;
        case Line::Kind::tx: {
            const auto& hit = hits_.txHits[line.hit];
            // Set before the device is opened, so the focus is already there for whatever the
            // callback shows. A device hit leaves the focus as it was.
            nav_.focus = SearchHits::focus(hit);
            openDevice(*hit.record);
            break;
        }
        case Line::Kind::rx: {
            const auto& hit = hits_.rxHits[line.hit];
            nav_.focus = SearchHits::focus(hit);
            openDevice(*hit.record);
            break;
        }
        default: break;
    }
}

}  // namespace rigmere
