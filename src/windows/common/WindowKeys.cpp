#include "windows/common/WindowKeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace rigmere::WindowKeys {

void install(QWidget* window, std::function<void()> close) {
    auto* closeKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), window);
    QObject::connect(closeKey, &QShortcut::activated, window, std::move(close));
    auto* quitKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), window);
    QObject::connect(quitKey, &QShortcut::activated, qApp, &quit);
}

void quit() {
    // Not QCoreApplication::quit(), which closes every window first, one by
    // one, each repainting those under it as it goes: the run ends as it
    // stands, and the process with it (shell::runToTheEnd).
    QCoreApplication::exit(0);
}

}  // namespace rigmere::WindowKeys
