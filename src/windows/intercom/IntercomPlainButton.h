#pragma once
#include <QAbstractButton>

#include "util/ShownText.h"
#include "windows/common/Tone.h"

namespace rigmere {

// A button drawn as nothing but its text, in one face and tone: the links
// of a page. The text is a file's own, so it is never read as a shortcut
// mark; an underline shows while it has the keyboard focus.
class IntercomPlainButton : public QAbstractButton {
public:
    IntercomPlainButton(const ShownText& text, const QFont& font, Tone::Choice tone, QWidget* parent = nullptr);

    const QString& shownText() const { return shown_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString shown_;
    Tone::Choice tone_;
};

}  // namespace rigmere
