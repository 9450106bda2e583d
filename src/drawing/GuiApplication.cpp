#include "drawing/GuiApplication.h"

#include <cstdlib>
#include <unistd.h>

#include "util/TerminalText.h"

namespace rigmere {

std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(int& argc, char** argv) {
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

QString& lastWarning() {
    static QString warning;
    return warning;
}

void commandLineMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) lastWarning() = message;
    if (type != QtFatalMsg) return;
    // Qt's sentence can quote a name (a platform plugin's, a display's) from
    // the environment: it is written out as the command line's lines are.
    const std::string line = text::terminalText("error: " + fatalSentence(message, lastWarning())) + "\n";
    // Qt aborts once the handler returns; the process ends here instead.
    for (size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    std::_Exit(1);
}

}  // namespace

std::string fatalSentence(const QString& fatal, const QString& warning) {
    QString sentence = fatal.simplified();
    // Qt's advice after its first sentence ("Reinstalling the application
    // may fix this problem", the list of plugins) does not fit this case.
    if (const qsizetype end = sentence.indexOf(QStringLiteral(". ")); end >= 0) sentence.truncate(end);
    while (sentence.endsWith(QLatin1Char('.'))) sentence.chop(1);
    const QString cause = warning.simplified();
    if (!cause.isEmpty() && cause != sentence) sentence += QStringLiteral(": ") + cause;
    if (sentence.isEmpty()) sentence = QStringLiteral("Qt stopped without a reason");
    if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
    return sentence.toStdString();
}

void installCommandLineMessageHandler() {
    lastWarning().clear();
    qInstallMessageHandler(commandLineMessage);
}

}  // namespace rigmere
