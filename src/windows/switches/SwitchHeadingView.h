#pragma once
#include <QWidget>

#include "windows/switches/model/SwitchHeading.h"

class QLabel;

namespace rigmere {

// The heading row of a switch page: the title (one line, cut when the page
// is narrower, its tooltip then giving it whole) over the subtitle, which wraps; at the right, on the title's
// baseline, the facts in a frame 420 points wide, when there are any.
class SwitchHeadingView : public QWidget {
public:
    explicit SwitchHeadingView(SwitchHeading heading, QWidget* parent = nullptr);

    const SwitchHeading& heading() const { return heading_; }
    QLabel* factsLabel() const { return facts_; }
    QString shownTitle() const;
    // The title's tooltip markup: the whole title while it is cut, empty
    // while it shows whole.
    QString titleToolTip() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideTitle();

    SwitchHeading heading_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* facts_ = nullptr;
};

}  // namespace rigmere
