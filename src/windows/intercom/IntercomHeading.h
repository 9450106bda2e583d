#pragma once
#include <QWidget>

#include "util/ShownText.h"

class QLabel;

namespace rigmere {

class ToneLabel;

// The heading row of an intercom list page: the title (22 points, one line,
// cut when the page is narrower) over its description, which wraps; at the
// right, on the title's first baseline, the counts in a frame of the page's
// own width, aligned to its trailing edge.
class IntercomHeading : public QWidget {
public:
    IntercomHeading(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent = nullptr);

    void setCounts(const ShownText& counts);
    QString counts() const;
    QString subtitle() const;
    QLabel* countsLabel() const;

private:
    ToneLabel* titleLabel_;
    ToneLabel* subtitle_;
    ToneLabel* counts_;
};

}  // namespace rigmere
