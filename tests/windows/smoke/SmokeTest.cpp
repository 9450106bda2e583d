/*
 * Shows a main window on the X server, then reads its title back over Qt's own xcb connection and
 * checks the size of a grab of it. The connection comes from qApp, so main builds the QApplication
 * before it runs the tests.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <string>

#include "windows/common/KitStyle.h"

// Real windows on a real X server (the suite runs under xvfb-run on the xcb
// platform): what the offscreen tests cannot prove.

namespace {

xcb_connection_t* connection() {
    // The interface is null on any platform but xcb, so the result is null there too.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The window's title as the X server holds it, for any window manager to read.
std::string serverTitle(xcb_window_t window) {
    xcb_connection_t* c = connection();
    const xcb_atom_t name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title.
    auto cookie = xcb_get_property(c, 0, window, name, utf8, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string title;
    if (reply) {
        // Property data has no terminating null, so the length must come from the reply.
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

}  // namespace

TEST(RealWindowSmoke, TopLevelWindowIsMappedWithItsTitle) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // An assertion, because serverTitle passes the connection to xcb unchecked.
    ASSERT_NE(connection(), nullptr);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rigmere — Bühne"));
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(serverTitle(xcb_window_t(window.winId())), "Rigmere — Bühne");
    const QImage shot = window.grab().toImage();
    // The image is measured in device pixels: at a ratio of 2, a 400 by 300 window gives 800 by
    // 600.
    EXPECT_EQ(shot.size(), window.size() * shot.devicePixelRatio());
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    rigmere::installKitLook();
    return RUN_ALL_TESTS();
}
