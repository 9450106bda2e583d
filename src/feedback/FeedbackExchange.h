#pragma once
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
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
// only the time-out means offline. The clock runs out when the session's
// time-out passes with no byte sent or received.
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
    static FeedbackExchange* start(const FeedbackSession& session, QNetworkRequest request, const QByteArray& method,
                                   const std::optional<QByteArray>& body, Done done);

    // Ends the exchange; `done` then gets the cancellation error.
    void cancel();

    // The application is ending: every exchange under way is dropped without
    // an answer.
    static void endAll();

    ~FeedbackExchange() override;

private:
    explicit FeedbackExchange(Done done);
    void readSome();
    void finish();
    Answer classify();

    Done done_;
    QNetworkReply* reply_ = nullptr;
    QTimer* clock_ = nullptr;
    QByteArray body_;
    bool timedOut_ = false;
    bool cancelled_ = false;
    bool bodyCut_ = false;
    bool finished_ = false;
};

}  // namespace rigmere
