#pragma once
#include <QWidget>

class QLabel;

namespace rigmere {

// The heading row of an intercom list page: the title (22 points, one line,
// cut when the page is narrower) over its description, which wraps; at the
// right, on the title's first baseline, the counts in a frame of the page's
// own width, aligned to its trailing edge.
class IntercomHeading : public QWidget {
public:
    IntercomHeading(const QString& title, const QString& subtitle, double countsWidth, QWidget* parent = nullptr);

    void setCounts(const QString& counts);
    QString counts() const;
    QString subtitle() const;
    QLabel* countsLabel() const { return counts_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    QLabel* titleLabel_;
    QLabel* subtitle_;
    QLabel* counts_;
};

}  // namespace rigmere
