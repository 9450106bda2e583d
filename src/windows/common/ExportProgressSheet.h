#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTimer;

namespace rigmere {

class ExportJob;
class ToneLabel;

// The sheet at the top of a window that shows the exports the window
// started: one card per export, stacked, the newest lowest, each with its
// name, a bar (done of total once a report knows its pages), a line saying
// where it is, and Cancel. A card shows only once its export has run for a
// moment and then stays long enough to be read (ExportCardTiming); a
// cancelled export's card goes at once. The sheet takes no keyboard and
// blocks nothing, so the window's pages stay in use while it shows. Tab
// reaches each card's Cancel; Escape cancels the card the keyboard is on,
// else the newest, but only a press nothing open used first: a text field,
// a drop-down list, a menu, a completer, a panel, and a tip showing (which
// it closes). A window whose export runs on stays on screen with its card:
// closing it (Ctrl+W, its close button) closes it once the export has put
// its file in place, or has failed and its alert been answered, or at once
// when the user cancels the export; the card shows at once and says so. Quitting stops the exports and leaves
// the windows as they are.
class ExportProgressSheet : public QWidget {
public:
    // Milliseconds of a steady clock; tests give their own.
    using Clock = std::function<int64_t()>;
    static void useClock(Clock clock);

    // Shows `job` on `window`'s sheet, made the first time.
    static void follow(QWidget* window, ExportJob* job, const std::string& fileName);
    // `window`'s sheet, if it has one.
    static ExportProgressSheet* of(QWidget* window);

    // The cards shown now, the oldest first.
    std::vector<QWidget*> shownCards() const;
    // Cancels the export of the card that holds the keyboard, else the
    // newest shown that can still stop.
    void cancelMeant();
    // Looks at every card again now, as the sheet does ten times a second.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Card;
    explicit ExportProgressSheet(QWidget* window);
    void place();
    void watchKeys();
    // Whether an export of the sheet runs on toward its file.
    bool holdsWindow() const;
    // Closes the window whose close was held, once nothing holds it.
    void closeWhenDone();
    // An Escape that reached the window itself: no widget on the way used it.
    bool escapeAtWindow(QObject* watched, QEvent* event) const;
    Card* meantCard() const;

    std::vector<QPointer<Card>> cards_;
    // The top-level window whose unused key presses the sheet sees.
    QPointer<QWidget> keysOf_;
    QTimer* ticks_;
    int tick_ = 0;
    // The user asked to close the window while an export held it.
    bool closeAsked_ = false;
};

}  // namespace rigmere
