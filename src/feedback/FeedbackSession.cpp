#include "feedback/FeedbackSession.h"

#include "feedback/FeedbackExchange.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <optional>

namespace rigmere {

namespace {

// Reports must not carry anything a previous answer planted.
class KeepNothingCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

std::optional<FeedbackSession>& sharedSession() {
    static std::optional<FeedbackSession> session;
    return session;
}

QPointer<QNetworkAccessManager>& ownManager() {
    static QPointer<QNetworkAccessManager> own;
    return own;
}

// Runs while the application still stands, which the manager's end needs:
// its HTTP thread closes cached TLS connections through Qt's TLS backend.
// Exchanges still under way go first, so that the thread is not left waiting
// on one of their replies (TLS events reach a reply by a blocking call into
// the main thread, which no longer runs an event loop), and whatever the
// thread already sent this way is delivered before the manager waits for it.
void shutDown() {
    FeedbackExchange::endAll();
    QCoreApplication::sendPostedEvents();
    delete ownManager().data();
}

}  // namespace

FeedbackSession FeedbackSession::shared() {
    if (!sharedSession()) sharedSession() = FeedbackSession{};
    return *sharedSession();
}

void FeedbackSession::setShared(FeedbackSession session) {
    sharedSession() = std::move(session);
}

QNetworkAccessManager* FeedbackSession::manager() const {
    if (network) return network;
    QPointer<QNetworkAccessManager>& own = ownManager();
    if (!own) {
        own = new QNetworkAccessManager();
        qAddPostRoutine(shutDown);
        own->setCookieJar(new KeepNothingCookieJar(own));
        own->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return own;
}

}  // namespace rigmere
