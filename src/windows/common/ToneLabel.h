#pragma once
#include <QLabel>

#include "util/ShownText.h"
#include "windows/common/Tone.h"

namespace rigmere {

// A label of plain text (never read as markup: texts come from files) in a
// face and a tone that follows the appearance. Its text is a ShownText, set
// here and through setText alone, so a name in it has taken its step.
class ToneLabel : public QLabel {
public:
    ToneLabel(const ShownText& text, const QFont& font, Tone::Choice tone, double opacity = 1.0, QWidget* parent = nullptr);

    // Replaces the text (the kit's own setText, which would take any string,
    // is hidden).
    void setText(const ShownText& text);
    // The text as it was set, whole: what a tip of a cut label gives.
    const ShownText& wholeText() const { return whole_; }

    void setTone(Tone::Choice tone, double opacity = 1.0);

    // How a text too long for the label's width is shown (plain text only):
    // cut with "…" on one line (titles of long names, which never widen
    // their page), or wrapped, breaking inside a word when the word alone
    // is wider than the label, so no unbroken word takes the layout's width
    // from its neighbours (each line centred when the label's alignment
    // says so). text() stays the whole text either way.
    enum class Fit { qt, elide, wrapAnywhere };
    void setFit(Fit fit);
    Fit fit() const { return fit_; }
    // A wrapped label's most lines, the last cut with "…" when text remains
    // (0: as many as the text needs).
    void setMaxLines(int lines);
    // The text as painted at the current width: with the "…" when elided.
    QString shownText() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTone();
    ShownText whole_;
    Tone::Choice tone_;
    double opacity_;
    Fit fit_ = Fit::qt;
    int maxLines_ = 0;
};

// The thin separator line between a page's heading and its body, or
// upright between two panes, in the faint rule tone.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    QSize sizeHint() const override { return orientation_ == Qt::Horizontal ? QSize(0, 1) : QSize(1, 0); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation orientation_;
};

}  // namespace rigmere
