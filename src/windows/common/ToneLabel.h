#pragma once
#include <QLabel>

#include "windows/common/Tone.h"

namespace rigmere {

// A label of plain text (never read as markup: texts come from files) in a
// face and a tone that follows the appearance.
class ToneLabel : public QLabel {
public:
    ToneLabel(const QString& text, const QFont& font, Tone::Choice tone, double opacity = 1.0, QWidget* parent = nullptr);

    void setTone(Tone::Choice tone, double opacity = 1.0);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTone();
    Tone::Choice tone_;
    double opacity_;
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
