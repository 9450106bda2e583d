#include "drawing/GuiApplication.h"

#include <gtest/gtest.h>

using namespace rigmere;

// The error line a fatal Qt message becomes: Qt's first sentence with the
// warning that named the cause, and none of its advice or plugin list.
TEST(GuiApplication, FatalSentenceSaysQtsReasonAndItsCause) {
    const QString noPlatform = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
        "application may fix this problem.\n\nAvailable platform plugins are: offscreen, xcb.\n");
    const struct {
        QString fatal, warning;
        std::string sentence;
    } cases[] = {
        {noPlatform, QStringLiteral("could not connect to display :4242"),
         "This application failed to start because no Qt platform plugin could be initialized: could not connect "
         "to display :4242."},
        {noPlatform, QString(),
         "This application failed to start because no Qt platform plugin could be initialized."},
        {QStringLiteral("Out of memory"), QString(), "Out of memory."},
        {QStringLiteral("  \n"), QString(), "Qt stopped without a reason."},
    };
    for (const auto& c : cases) EXPECT_EQ(fatalSentence(c.fatal, c.warning), c.sentence) << c.fatal.toStdString();
}
