#include <gtest/gtest.h>

#include <QApplication>

// Window tests run on Qt's offscreen platform unless told otherwise, so they
// neither need nor touch a display.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
