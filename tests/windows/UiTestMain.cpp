#include <gtest/gtest.h>

#include <QApplication>

#include "windows/common/KitStyle.h"

// Window tests run on Qt's offscreen platform unless told otherwise, so they
// neither need nor touch a display, in the look the application gives itself.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rigmere::installKitLook();
    return RUN_ALL_TESTS();
}
