#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

// The exchanges run on Qt's event loop. With no session bus the reporter
// token stays in this process's memory, as it does wherever no keyring is
// reachable, so the tests never touch a real keyring, even when run by hand;
// nor the user's own feedback folder or settings.
int main(int argc, char** argv) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    unsetenv("KELVANE_FEEDBACK_HOME");
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    QTemporaryDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
