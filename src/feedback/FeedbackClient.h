#pragma once
#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "feedback/FeedbackAuth.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackReport.h"
#include "feedback/FeedbackSession.h"

namespace rigmere {

class FeedbackExchange;

// A request under way; cancelling it makes its callback get the
// cancellation error (a FeedbackTransportError with cause `cancelled`).
class FeedbackCall {
public:
    FeedbackCall() = default;
    explicit FeedbackCall(FeedbackExchange* exchange);
    void cancel();

private:
    QPointer<FeedbackExchange> exchange_;
};

// The feedback service's client: six operations, each one HTTPS exchange.
// Every answer other than success becomes a FeedbackFailure (refused with a
// sentence, or offline); any other error reaches the caller unchanged. The
// client keeps no state between calls and never retries. Each callback is
// called exactly once, from the event loop, on the thread that called; a
// caller that may go away first guards itself.
class FeedbackClient {
public:
    struct Verified {
        std::string token;
        std::string email;
        std::optional<std::string> name;
        bool operator==(const Verified&) const = default;
    };
    struct Identity {
        std::string kind;
        std::string email;
        std::optional<std::string> name;
        bool operator==(const Identity&) const = default;
    };
    template <typename T>
    using Done = std::function<void(const FeedbackResult<T>&)>;
    using Nothing = std::monostate;

    // `server` must be an https address; requests to any other fail with a
    // FeedbackTransportError and send nothing.
    explicit FeedbackClient(QUrl server, FeedbackSession session = FeedbackSession::shared());

    const QUrl& server() const { return server_; }

    FeedbackCall requestCode(const std::string& email, const std::string& app, Done<Nothing> done) const;
    // `name` is sent only when it is given and not empty.
    FeedbackCall verify(const std::string& email, const std::string& code, const std::string& app,
                        const std::optional<std::string>& name, Done<Verified> done) const;
    FeedbackCall identity(const FeedbackAuth& auth, Done<Identity> done) const;
    // Gives a token up. Every outcome ends it normally; `done`, when given,
    // is called when it has.
    void forget(const FeedbackAuth& auth, std::function<void()> done = {}) const;
    // Answers the URL where the service keeps the file.
    FeedbackCall upload(const QByteArray& data, const std::string& filename, const std::string& mime,
                        const FeedbackAuth& auth, Done<std::string> done) const;
    // Answers the number the service gave the report.
    FeedbackCall submit(const FeedbackReport& report, const FeedbackAuth& auth, Done<int64_t> done) const;

    // The sentence of a refusal: the answer's own non-empty "detail" string,
    // else one chosen by status.
    static std::string message(const QByteArray& body, int status);
    static std::string unreadableAnswerMessage();
    // The service's address with an operation's path appended, so that a
    // base address with a path of its own keeps it.
    static QUrl endpoint(const QUrl& server, std::string_view path);
    // A multipart form body of one part named "file".
    static QByteArray multipartBody(const QByteArray& boundary, const QByteArray& data, const std::string& filename,
                                    const std::string& mime);
    // "KelvaneFeedback-" and a new UUID, for every upload anew.
    static QByteArray newBoundary();

private:
    struct Outgoing;
    template <typename T>
    FeedbackCall exchange(Outgoing outgoing, std::function<std::optional<T>(const QByteArray&)> decode,
                          Done<T> done) const;

    QUrl server_;
    FeedbackSession session_;
};

}  // namespace rigmere
