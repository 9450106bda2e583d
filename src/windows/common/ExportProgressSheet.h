#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;
class QTimer;

namespace rigmere {

class ExportJob;
class ToneLabel;

// The sheet at the top of a window that shows the exports the window
// started: one card per export, with its name, a bar (done of total once a
// report knows its pages), a line saying where it is, and Cancel. Escape in
// the window cancels the newest. The sheet takes no keyboard and blocks
// nothing, so the window's pages stay in use while it shows. A card shows
// only once its export has run for a moment, and goes when it ends; the
// sheet goes with its window, leaving the exports to finish.
class ExportProgressSheet : public QWidget {
public:
    // How long an export runs before its card shows: a list that is written
    // at once shows no sheet.
    static constexpr int showAfterMs = 300;

    // Shows `job` on `window`'s sheet, made the first time.
    static void follow(QWidget* window, ExportJob* job, const std::string& fileName);
    // `window`'s sheet, if it has one.
    static ExportProgressSheet* of(QWidget* window);

    // The cards shown now, the newest last.
    std::vector<QWidget*> shownCards() const;
    // Cancels the newest export shown that can still stop.
    void cancelNewest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Card;
    explicit ExportProgressSheet(QWidget* window);
    void refresh();
    void place();

    std::vector<QPointer<Card>> cards_;
    QTimer* ticks_;
    int tick_ = 0;
};

}  // namespace rigmere
