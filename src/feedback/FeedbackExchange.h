#pragma once
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackSession.h"

class QNetworkReply;
class QTimer;

namespace rigmere {

// One HTTP exchange with the feedback service, from sending the request to
// holding the whole answer, and what it came to: an HTTP answer, offline, or
// an error passed on unchanged. It runs its own clock, because the network
// layer reports its own time-out and a caller's cancel as the same error and
// only the time-out means offline.
//
// The network layer counts a body byte as sent once the system has taken
// it, and the system takes megabytes at once into its send buffer, so the
// clock has two parts. Until the whole body is handed over, the exchange is
// cut when too long passes without a byte handed over: the system takes more
// only as earlier bytes leave, so a link that moves keeps it going. It wakes
// the writer only once a third of its send buffer is free, so on a link at
// the session's floor rate a write may wait that third's time at that rate;
// the time-out comes on top. Once the body is handed over (at once, for a
// request without one), the whole answer must be in within the time-out plus
// the time the bytes the system may still hold would take at the floor rate:
// the body's size, at most the system's send buffer ceiling. Neither part
// waits for a trickling answer.
//
// When the application ends, every exchange is closed at once and ends as
// offline (see closeAll).
class FeedbackExchange : public QObject {
public:
    struct Answer {
        enum class Kind { http, offline, error };

        Kind kind = Kind::offline;
        // http: the status code, 0 when the answer was not an HTTP answer.
        int status = 0;
        QByteArray body;
        // http: the body ran past the answer limit and was not read whole.
        bool bodyCut = false;
        // error: what went wrong.
        FeedbackTransportError error;
    };
    using Done = std::function<void(const Answer&)>;

    // Sends `request` with `method` ("GET", "POST" or "DELETE") and `body`
    // (none for GET and DELETE). `done` is called exactly once, from the
    // event loop, never from within this call or from `cancel`.
    //
    // `actsOnArrival`: the request does its work at the service as soon as it
    // arrives (a report's submit), so that once sent it cannot be taken back.
    static FeedbackExchange* start(const FeedbackSession& session, QNetworkRequest request, const QByteArray& method,
                                   const std::optional<QByteArray>& body, Done done, bool actsOnArrival = false);

    // Ends the exchange; `done` then gets the cancellation error.
    void cancel();

    // The application is ending: every exchange under way is dropped without
    // an answer.
    static void endAll();

    // The application is ending. Every exchange under way is closed now and
    // ends as offline, its connection reset so that nothing more of it
    // reaches the service, and every exchange started from now on ends so at
    // once. Only one that acts on arrival is first given `grace` for its
    // answer, since the service may have acted on it already.
    static void closeAll(std::chrono::milliseconds grace);
    static bool closing();
    // Exchanges may start again: a test process ends its sends more than
    // once.
    static void reopen();

    // The longest a body of `bodyBytes` may go without a byte handed to the
    // network before the exchange is cut (see above).
    static std::chrono::milliseconds progressAllowance(const FeedbackSession& session, int64_t bodyBytes);
    // The longest the answer is waited for once a body of `bodyBytes` has
    // been handed to the network (see above).
    static std::chrono::milliseconds answerAllowance(const FeedbackSession& session, int64_t bodyBytes);
    // The most body bytes the system may hold after taking them: its send
    // buffer ceiling and the network layer's own buffer.
    static int64_t heldBytesCeiling();
    // The most a connection's send buffer grows to on its own; nothing when
    // the system does not say.
    static std::optional<int64_t> sendBufferCeiling();

    ~FeedbackExchange() override;

private:
    FeedbackExchange(const FeedbackSession& session, Done done);
    void close();
    void bodyProgressed(qint64 sent);
    void bodyHandedOver(int64_t bytes);
    void readSome();
    void finish();
    void answerLater(const Answer& answer);
    Answer classify();

    Done done_;
    FeedbackSession session_;
    QNetworkReply* reply_ = nullptr;
    QTimer* clock_ = nullptr;
    QByteArray body_;
    // Cut by its clock or by the application's end: offline.
    bool timedOut_ = false;
    bool actsOnArrival_ = false;
    bool cancelled_ = false;
    bool bodyCut_ = false;
    bool finished_ = false;
    int64_t bodyBytes_ = 0;
    bool handedOver_ = false;
    // Why the service's certificate was not trusted, when it was not: the
    // handshake then failed on purpose, and the machine is not offline.
    QString certificateRefusal_;
};

}  // namespace rigmere
