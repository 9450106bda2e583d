#pragma once
#include <QSslConfiguration>
#include <chrono>
#include <cstdint>

class QNetworkAccessManager;

namespace rigmere {

// What every exchange with the feedback service goes through: the network
// access manager, the TLS settings and the time an exchange may go without
// sending or receiving a byte.
// Peers are always verified, whatever `tls` says.
struct FeedbackSession {
    static constexpr std::chrono::milliseconds standardTimeout{30'000};
    // An answer is a small JSON object; nothing the service says needs more.
    static constexpr int64_t answerLimit = 1 << 20;

    // Null: the process's own manager, made on first use on the main thread;
    // it keeps no cookies and follows no redirects.
    QNetworkAccessManager* network = nullptr;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    std::chrono::milliseconds timeout = standardTimeout;

    // The session every client gets unless it is given another. Tests point
    // it at their own server's certificate and a short time-out.
    static FeedbackSession shared();
    static void setShared(FeedbackSession session);

    // `network`, or the process's own manager.
    QNetworkAccessManager* manager() const;
};

}  // namespace rigmere
