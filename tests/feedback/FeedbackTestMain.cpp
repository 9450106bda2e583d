#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

// OpenSSL frees a thread's random-generator state from that thread's exit
// handlers, which may still be running in Qt's HTTP thread when the process
// ends; the leak checker would then report memory on its way to being freed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}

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
