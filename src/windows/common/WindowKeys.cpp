/*
 * Ties Ctrl+W to the caller's function and Ctrl+Q to the application's quit request, through
 * shortcuts that are the window's children and so go when it is destroyed.
 */
#include "windows/common/WindowKeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "windows/common/Quitting.h"

namespace rigmere::WindowKeys {

void install(QWidget* window, std::function<void()> close) {
    auto* closeKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), window);
    QObject::connect(closeKey, &QShortcut::activated, window, std::move(close));
    auto* quitKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), window);
    QObject::connect(quitKey, &QShortcut::activated, qApp, &Quitting::request);
}

}  // namespace rigmere::WindowKeys
