#include <gtest/gtest.h>

#ifdef RIGMERE_WINDOWS
#include <QApplication>
#elif defined(RIGMERE_APP_TESTS_DRAW)
#include "drawing/GuiApplication.h"
#endif

// The PDF modes draw with Qt. One GUI application serves every test, as it
// serves one command in the program, and is shut down before the process ends.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifdef RIGMERE_WINDOWS
    // The render modes photograph widgets, which need the widget application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#elif defined(RIGMERE_APP_TESTS_DRAW)
    auto app = rigmere::makeHeadlessGuiApplication(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
