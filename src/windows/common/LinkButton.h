#pragma once
#include <QAbstractButton>

#include "util/ShownText.h"

namespace rigmere {

// A button drawn as a link: its text alone, in the accent ink (faint when
// disabled), with no chrome. The text is painted as it is, never read for a
// mnemonic.
class LinkButton : public QAbstractButton {
public:
    LinkButton(const ShownText& text, const QFont& font, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rigmere
