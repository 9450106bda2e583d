#include "windows/shell/Application.h"

#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "drawing/GuiApplication.h"
#include "windows/common/Appearance.h"
#include "windows/common/Icons.h"
#include "windows/common/KitStyle.h"
#include "windows/common/Quitting.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/QuitSignals.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/ShellParts.h"

namespace rigmere::shell {

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void runToTheEnd(const std::function<void()>& finishFeedback) {
    Quitting::lastsToTheEnd();
    const int status = QApplication::exec();
    // The windows are as the user left them; a send under way is still worth its wait.
    if (finishFeedback) finishFeedback();
    // On X11 what the user copied lives in this process: only the
    // application's own end offers it to a clipboard manager, so that it can
    // still be pasted once we are gone. That end takes longer, so it is taken
    // only when the clipboard is ours.
    if (QGuiApplication::clipboard()->ownsClipboard()) delete qApp;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
}

void runApplication(const char* programName, const std::vector<std::string>& operands, Dispatch dispatch) {
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    // A display named but not there (a closed session, a wrong DISPLAY) is
    // Qt's fatal error: the same error line and code as the drawing modes
    // give it, instead of an abort with Qt's advice. Once the platform is
    // up, Qt's messages go where they always go.
    installCommandLineMessageHandler();
    // On the heap: the run's end deletes it only to hand the clipboard on.
    new QApplication(argc, argv);
    qInstallMessageHandler(nullptr);
    QCoreApplication::setOrganizationName(QStringLiteral("Rigmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Rigmere"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIGMERE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("rigmere"));
    QApplication::setWindowIcon(Icons::applicationIcon());
    // The last window closing ends the run, as on every Linux desktop; a new
    // start shows the welcome window.
    QApplication::setQuitOnLastWindowClosed(true);
    // The palette guess reads the platform's colours before the kit's look
    // replaces Qt's style.
    Appearance::guessFromPalette();
    installKitLook();

    ShellParts parts = builtInParts(dispatch);
    if (parts.startFeedback) parts.startFeedback();
    const std::function<void()> finishFeedback = parts.finishFeedback;
    // Every document noted is written at once: nothing is left to write at the end.
    RecentDocumentsStore recents;
    DocumentController controller(std::move(dispatch), std::move(parts), recents);
    // A logout or `kill` quits as the Quit command does.
    QuitSignals quitOnSignals;
    if (operands.empty())
        controller.showWelcome();
    else
        controller.openAtStart(operands);
    runToTheEnd(finishFeedback);
}

}  // namespace rigmere::shell
