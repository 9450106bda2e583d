#pragma once
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

#include "windows/sheet/model/ZoomActions.h"

class QWidget;

namespace rigmere {

// What the window's zoom menu acts on: the zoomable pane the window shows.
// A pane says when it comes on screen, when it leaves it and when it is
// destroyed (paneShown, paneHidden), and the commands of its window keep a
// pointer to it; the pane shown last answers. Nothing here walks the window's
// widgets: the menus ask on every focus change, and a focus change can come
// from inside a dialog that is being destroyed, its children half gone.
class ZoomCommands : public QObject {
    Q_OBJECT
public:
    explicit ZoomCommands(QWidget* window);
    ~ZoomCommands() override;

    // The actions of the pane the commands act on now, if it offers any.
    std::optional<ZoomActions> target() const;

    // A zoomable pane has come on screen, or its offer may have changed (a
    // sheet was hosted): it becomes what its window's commands act on.
    static void paneShown(QWidget* pane, ZoomActionsSource& source);
    // The pane has left the screen or is being destroyed; it must say so
    // from its own destructor, before its widgets go.
    static void paneHidden(QWidget* pane);

Q_SIGNALS:
    // The pane acted on, or its offer, may have changed.
    void targetChanged();

private:
    struct Pane {
        QPointer<QWidget> widget;
        ZoomActionsSource* source;
    };

    QPointer<QWidget> window_;
    std::vector<Pane> shown_;  // in the order they came on screen
};

}  // namespace rigmere
