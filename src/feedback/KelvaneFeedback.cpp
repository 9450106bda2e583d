#include "feedback/KelvaneFeedback.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

#include "feedback/FeedbackSender.h"
#include "feedback/FeedbackStore.h"

namespace rigmere::KelvaneFeedback {

namespace {

void cycle(const Config& config) {
    FeedbackSender sender(config, FeedbackStore::standard(), true);
    sender.flush([config](const std::vector<int64_t>&) {
        QTimer::singleShot(resendInterval, QCoreApplication::instance(), [config] { cycle(config); });
    });
}

}  // namespace

QUrl Config::defaultServer() {
    return QUrl(QStringLiteral("https://feedback.kelvane.example"));
}

QUrl Config::configuredServer(const QSettings& settings) {
    QString address = settings.value(QStringLiteral("Feedback/server")).toString().trimmed();
    // An address the client cannot use is kept as set: sending then tells
    // the user why, where falling back would queue reports without a word.
    return address.isEmpty() ? defaultServer() : QUrl(address, QUrl::StrictMode);
}

Config Config::rigmere() {
    // The application's own settings file, the one its recent documents are
    // kept in.
    QSettings settings(QStringLiteral("Rigmere"), QStringLiteral("Rigmere"));
    return Config("rigmere", "Rigmere", configuredServer(settings));
}

void start(const Config& config) {
    static bool started = false;
    if (started) return;
    started = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [config] {
        // What a process that ended while queuing left behind goes first, so
        // that no screenshot stays on disk in a folder nothing would send.
        FeedbackStore::standard().removeLeftovers();
        cycle(config);
    });
}

}  // namespace rigmere::KelvaneFeedback
