// A window closes from the event loop, never from under a menu the user is
// in: a click waiting for that menu would be dropped with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "windows/common/CloseLater.h"

using namespace rigmere;

namespace {

// Returns once the event loop has handled what was posted before the call.
bool settled() {
    bool reached = false;
    QMetaObject::invokeMethod(qApp, [&] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return reached; }, 20000);
}

QWidget* shownWindow() {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(300, 200);
    window->show();
    return window;
}

QMenu* openMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Quit"));
    menu->popup(parent->mapToGlobal(QPoint(10, 10)));
    return menu;
}

bool gone(const QPointer<QWidget>& window) { return !window || !window->isVisible(); }

}  // namespace

// The window's menu, and a submenu of it, open: the close waits for both.
TEST(CloseLater, AWindowWaitsForItsOpenMenu) {
    QPointer<QWidget> window = shownWindow();
    QMenu* menu = openMenu(window);
    QMenu* submenu = openMenu(menu);
    ASSERT_EQ(QApplication::activePopupWidget(), submenu);

    closeLater(window);
    ASSERT_TRUE(settled());
    ASSERT_FALSE(gone(window)) << "closed under its open menu";
    submenu->close();
    ASSERT_TRUE(settled());
    ASSERT_FALSE(gone(window)) << "closed under its menu, a submenu of which had closed";
    menu->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone(window); }, 20000)) << "the window stayed once its menu closed";
}

// What does not wait: a popup that closes itself (a popover), and a window
// while another window's menu is open.
TEST(CloseLater, APopupOrAWindowWithoutAMenuOpenClosesAtOnce) {
    QPointer<QWidget> other = shownWindow();
    QPointer<QWidget> window = shownWindow();
    openMenu(other);
    closeLater(window);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(gone(window)) << "a window waited for another window's menu";

    auto* popover = new QFrame(other, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->resize(100, 100);
    popover->show();
    QPointer<QWidget> shown = popover;
    ASSERT_EQ(QApplication::activePopupWidget(), popover);
    closeLater(popover);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(gone(shown)) << "a popover waited for itself";
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
