#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

#include "windows/sheet/model/ZoomActions.h"

class QAction;
class QWidget;

namespace rigmere {

// The window's five zoom commands, for its menu: Zoom In (Ctrl+=, also
// Ctrl++), Zoom Out (Ctrl+-), Actual Size (Ctrl+0), Zoom to Fit (Ctrl+9) and
// Zoom to Selection (Ctrl+6). They are the only owner of these shortcuts.
// Each acts on the pane the window shows: the ZoomActionsSource that holds
// the focus, or else the first visible one in the window. They are enabled
// only while such a pane offers actions; enablement follows focus changes,
// and the window calls refresh() when it changes page or opens its menu.
class ZoomCommands : public QObject {
    Q_OBJECT
public:
    explicit ZoomCommands(QWidget* window);

    QAction* zoomIn() const { return zoomIn_; }
    QAction* zoomOut() const { return zoomOut_; }
    QAction* actualSize() const { return actual_; }
    QAction* zoomToFit() const { return fit_; }
    QAction* zoomToSelection() const { return fitSelection_; }
    // In menu order.
    QList<QAction*> actions() const;

    // The actions of the pane the commands act on now, if any.
    std::optional<ZoomActions> target() const;
    void refresh();

private:
    QAction* make(const QString& text, QList<QKeySequence> keys, std::function<void()> ZoomActions::*action);

    QPointer<QWidget> window_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* actual_;
    QAction* fit_;
    QAction* fitSelection_;
};

}  // namespace rigmere
