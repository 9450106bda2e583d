#pragma once
#include <QColor>
#include <QLabel>
#include <functional>

namespace rigmere::shell {

// A plain-text label in a window tone. The tone is read again whenever the
// application's palette changes, so the label follows the appearance.
class ToneLabel : public QLabel {
public:
    using ToneOf = std::function<QColor()>;

    ToneLabel(const QString& text, const QFont& font, ToneOf tone, QWidget* parent = nullptr);

    void setTone(ToneOf tone);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTone();

    ToneOf tone_;
    bool applying_ = false;
};

// A drafted caption: the text upper-cased, in the semibold mono face with
// one point of letter spacing, on one line.
class CaptionLabel : public ToneLabel {
public:
    explicit CaptionLabel(const QString& text, double size = 8.5, ToneOf tone = {}, QWidget* parent = nullptr);
};

}  // namespace rigmere::shell
