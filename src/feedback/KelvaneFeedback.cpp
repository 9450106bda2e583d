#include "feedback/KelvaneFeedback.h"

#include <QCoreApplication>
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

Config Config::rigmere() {
    return Config("rigmere", "Rigmere");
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
