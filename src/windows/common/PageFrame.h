#pragma once
#include <QWidget>

#include "util/ShownText.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace rigmere {

// The frame of a page: the heading, padded, fixed at the top; a divider; the
// content below it in a vertical scroll view, children stacked 16 points
// apart with 16 points around them. The frame sets no
// background, font or colour of its own.
class PageFrame : public QWidget {
public:
    // Takes the heading; add content with addContent, in order.
    explicit PageFrame(QWidget* heading, QWidget* parent = nullptr);

    void addContent(QWidget* child);
    // Removes (and deletes) every content child, for a page whose own
    // controls change what it shows.
    void clearContent();

    QWidget* heading() const { return heading_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* body() const { return body_; }

private:
    QWidget* heading_;
    QScrollArea* scroll_;
    QWidget* body_;
    QVBoxLayout* stack_;
};

// The usual heading: the title (24 points, one line, cut with an ellipsis
// when the page is narrower) over a subtitle that wraps.
class PageTitle : public QWidget {
public:
    PageTitle(const ShownText& title, const ShownText& subtitle, QWidget* parent = nullptr);

    // The title as it is shown at the present width.
    QString shownTitle() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elideTitle();
    QString title_;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
};

// A note paragraph on a page, wrapping, in the secondary ink or the warning tone.
class PageNote : public QWidget {
public:
    explicit PageNote(const ShownText& text, bool warn = false, QWidget* parent = nullptr);

private:
    QLabel* label_;
};

}  // namespace rigmere
