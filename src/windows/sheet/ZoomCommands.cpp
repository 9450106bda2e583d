#include "windows/sheet/ZoomCommands.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace rigmere {

ZoomCommands::ZoomCommands(QWidget* window) : QObject(window), window_(window) {
    zoomIn_ = make(tr("Zoom In"), {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                   &ZoomActions::zoomIn);
    zoomOut_ = make(tr("Zoom Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &ZoomActions::zoomOut);
    actual_ = make(tr("Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, &ZoomActions::actual);
    fit_ = make(tr("Zoom to Fit"), {QKeySequence(Qt::CTRL | Qt::Key_9)}, &ZoomActions::fit);
    fitSelection_ = make(tr("Zoom to Selection"), {QKeySequence(Qt::CTRL | Qt::Key_6)}, &ZoomActions::fitSelection);
    connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
    refresh();
}

QAction* ZoomCommands::make(const QString& text, QList<QKeySequence> keys,
                            std::function<void()> ZoomActions::*action) {
    auto* a = new QAction(text, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, action] {
        if (auto actions = target(); actions && ((*actions).*action)) ((*actions).*action)();
    });
    return a;
}

QList<QAction*> ZoomCommands::actions() const { return {zoomIn_, zoomOut_, actual_, fit_, fitSelection_}; }

std::optional<ZoomActions> ZoomCommands::target() const {
    if (!window_) return std::nullopt;
    for (QWidget* w = window_->focusWidget(); w && w != window_->parentWidget(); w = w->parentWidget())
        if (auto* source = dynamic_cast<ZoomActionsSource*>(w); source && w->isVisible())
            if (auto actions = source->zoomActions()) return actions;
    for (QWidget* w : window_->findChildren<QWidget*>())
        if (auto* source = dynamic_cast<ZoomActionsSource*>(w); source && w->isVisibleTo(window_))
            if (auto actions = source->zoomActions()) return actions;
    return std::nullopt;
}

void ZoomCommands::refresh() {
    const bool enabled = target().has_value();
    for (QAction* a : actions()) a->setEnabled(enabled);
}

}  // namespace rigmere
