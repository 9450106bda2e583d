#pragma once
#include <QSslConfiguration>
#include <chrono>
#include <cstdint>

class QNetworkAccessManager;

namespace rigmere {

// What every exchange with the feedback service goes through: the network
// access manager, the TLS settings and the exchange's clock (see
// FeedbackExchange). Peers are always verified, whatever `tls` says.
struct FeedbackSession {
    static constexpr std::chrono::milliseconds standardTimeout{30'000};
    // Slow enough for a venue's shared link: 2.5 MB still in the system's
    // send buffer are given 76 s on top of the time-out, and a write waiting
    // for a third of a 4 MiB send buffer to leave is given 43 s.
    static constexpr int64_t standardFloorRate = 32 * 1024;
    // An answer is a small JSON object; nothing the service says needs more.
    static constexpr int64_t answerLimit = 1 << 20;

    // Null: the process's own manager, made on first use on the main thread;
    // it keeps no cookies and follows no redirects.
    QNetworkAccessManager* network = nullptr;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The time a request may go without handing a byte of its body to the
    // network, and the time its answer is given once the body is handed
    // over, each on top of what the floor rate allows the system's send
    // buffer (see FeedbackExchange).
    std::chrono::milliseconds timeout = standardTimeout;
    // Bytes per second: the slowest link the exchange waits for while the
    // system still holds body bytes it has taken but not sent, or takes no
    // more of them until a third of its buffer is free.
    int64_t floorRate = standardFloorRate;

    // The session every client gets unless it is given another. Tests point
    // it at their own server's certificate and a short time-out.
    static FeedbackSession shared();
    static void setShared(FeedbackSession session);

    // `network`, or the process's own manager.
    QNetworkAccessManager* manager() const;
};

}  // namespace rigmere
