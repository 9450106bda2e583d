#pragma once
#include <QAbstractButton>

namespace rigmere {

// A button drawn as a link: its text alone, in the accent ink (faint when
// disabled), with no chrome. The text is painted as it is, never read for a
// mnemonic.
class LinkButton : public QAbstractButton {
public:
    LinkButton(const QString& text, const QFont& font, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rigmere
