#include "feedback/FeedbackExchange.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>

#include "feedback/FeedbackConnections.h"

namespace rigmere {

namespace {

// The conditions that mean no connection to the service could be made or
// kept: no network, connection dropped, time-out, host name or name lookup
// failed, connection refused or unreachable (the network layer reports an
// unreachable host or network as its unknown network error), background data
// not allowed, TLS handshake failed.
bool meansOffline(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        // The connection dropped before an answer and the request is not
        // sent again (see OneShotBody).
        case QNetworkReply::ContentReSendError:
            return true;
        default:
            return false;
    }
}

// A certificate that verification turned down is a refusal, not a missing
// connection: waiting for the network to come back would change nothing.
std::string certificateRefusedSentence(const QString& why) {
    QString reason = why.trimmed();
    if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
    return QCoreApplication::translate("FeedbackExchange", "The feedback service\u2019s certificate was refused. %1")
        .arg(reason)
        .toStdString();
}

// Errors of the connection itself, as opposed to those the network layer
// derives from an HTTP status or raises about a proxy or the protocol.
bool isConnectionError(QNetworkReply::NetworkError error) {
    int code = static_cast<int>(error);
    return code >= 1 && code < 100;
}

// A request body that can be read only once. The network layer sends a
// request again on its own when the connection drops before an answer, and
// would deliver one report to the service several times; a body it cannot
// read again makes it give up instead, and the caller hears offline.
class OneShotBody : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return bytes_.size() - read_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 most) override {
        qint64 count = std::min(most, bytes_.size() - read_);
        std::memcpy(data, bytes_.constData() + read_, static_cast<size_t>(count));
        read_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
};

// A pooled connection that sat idle may have been closed by the server; a
// request written into it would then fail as if offline. Connections are
// reused only for the requests of one send, which follow each other at once.
constexpr int connectionReuseSeconds = 2;

// The network layer keeps a few tens of kilobytes of a body in its own
// buffers before the system takes them.
constexpr int64_t networkLayerBuffer = 64 * 1024;

// The most a TCP socket's send buffer grows to on its own, the third value
// of the system's setting; nothing when it cannot be read, and then the
// whole body counts as held.
std::optional<int64_t> readSendBufferCeiling() {
    std::ifstream settings("/proc/sys/net/ipv4/tcp_wmem");
    int64_t least = 0;
    int64_t initial = 0;
    int64_t most = 0;
    if (!(settings >> least >> initial >> most) || most <= 0) return std::nullopt;
    return most;
}

// The time `bytes` take at the session's floor rate.
std::chrono::milliseconds atFloorRate(const FeedbackSession& session, int64_t bytes) {
    int64_t rate = std::max<int64_t>(session.floorRate, 1);
    return std::chrono::milliseconds(std::max<int64_t>(bytes, 0) * 1000 / rate);
}

std::set<FeedbackExchange*>& running() {
    static std::set<FeedbackExchange*> exchanges;
    return exchanges;
}

bool& closingState() {
    static bool closing = false;
    return closing;
}

}  // namespace

FeedbackExchange::FeedbackExchange(const FeedbackSession& session, Done done)
    : done_(std::move(done)), session_(session) {
    running().insert(this);
}

FeedbackExchange::~FeedbackExchange() {
    running().erase(this);
}

void FeedbackExchange::endAll() {
    std::set<FeedbackExchange*> all = running();
    for (FeedbackExchange* exchange : all) {
        exchange->finished_ = true;
        delete exchange;
    }
}

void FeedbackExchange::closeAll(std::chrono::milliseconds grace) {
    closingState() = true;
    std::set<FeedbackExchange*> all = running();
    for (FeedbackExchange* exchange : all) {
        if (exchange->finished_) continue;
        if (!exchange->actsOnArrival_) {
            exchange->close();
        } else if (!exchange->clock_->isActive() || exchange->clock_->remainingTimeAsDuration() > grace) {
            exchange->clock_->start(grace);
        }
    }
}

bool FeedbackExchange::closing() {
    return closingState();
}

void FeedbackExchange::reopen() {
    closingState() = false;
}

std::optional<int64_t> FeedbackExchange::sendBufferCeiling() {
    static const std::optional<int64_t> ceiling = readSendBufferCeiling();
    return ceiling;
}

int64_t FeedbackExchange::heldBytesCeiling() {
    static const int64_t ceiling = [] {
        std::optional<int64_t> system = sendBufferCeiling();
        return system ? *system + networkLayerBuffer : std::numeric_limits<int64_t>::max();
    }();
    return ceiling;
}

std::chrono::milliseconds FeedbackExchange::progressAllowance(const FeedbackSession& session, int64_t bodyBytes) {
    // The system's send buffer holds no more than the body, and never more
    // than its ceiling.
    int64_t buffered = std::max<int64_t>(bodyBytes, 0);
    if (std::optional<int64_t> ceiling = sendBufferCeiling()) buffered = std::min(buffered, *ceiling);
    return session.timeout + atFloorRate(session, (buffered + 2) / 3);
}

std::chrono::milliseconds FeedbackExchange::answerAllowance(const FeedbackSession& session, int64_t bodyBytes) {
    return session.timeout + atFloorRate(session, std::min(std::max<int64_t>(bodyBytes, 0), heldBytesCeiling()));
}

FeedbackExchange* FeedbackExchange::start(const FeedbackSession& session, QNetworkRequest request,
                                          const QByteArray& method, const std::optional<QByteArray>& body, Done done,
                                          bool actsOnArrival) {
    if (closing()) {
        auto* closed = new FeedbackExchange(session, std::move(done));
        closed->finished_ = true;
        closed->answerLater(Answer{});
        return closed;
    }
    // Peers are always verified, and no certificate error is ever ignored.
    QSslConfiguration tls = session.tls;
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    // A redirect would carry the body and the authorisation elsewhere, or
    // turn a submit into a GET whose answer reads as success.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, connectionReuseSeconds);

    auto* exchange = new FeedbackExchange(session, std::move(done));
    exchange->actsOnArrival_ = actsOnArrival;
    QNetworkAccessManager* manager = session.manager();
    if (method == "GET") {
        exchange->reply_ = manager->get(request);
    } else if (method == "DELETE") {
        exchange->reply_ = manager->deleteResource(request);
    } else {
        QByteArray bytes = body.value_or(QByteArray());
        exchange->bodyBytes_ = bytes.size();
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        exchange->reply_ = manager->sendCustomRequest(request, method, new OneShotBody(bytes, exchange));
    }
    exchange->reply_->setParent(exchange);
    exchange->reply_->setReadBufferSize(FeedbackSession::answerLimit);

    exchange->clock_ = new QTimer(exchange);
    exchange->clock_->setSingleShot(true);
    QObject::connect(exchange->clock_, &QTimer::timeout, exchange, [exchange] { exchange->close(); });
    QObject::connect(exchange->reply_, &QNetworkReply::uploadProgress, exchange,
                     [exchange](qint64 sent, qint64) { exchange->bodyProgressed(sent); });
    QObject::connect(exchange->reply_, &QNetworkReply::readyRead, exchange, [exchange] { exchange->readSome(); });
    QObject::connect(exchange->reply_, &QNetworkReply::finished, exchange, [exchange] { exchange->finish(); });
    QObject::connect(exchange->reply_, &QNetworkReply::sslErrors, exchange, [exchange](const QList<QSslError>& errors) {
        if (!errors.isEmpty() && exchange->certificateRefusal_.isEmpty())
            exchange->certificateRefusal_ = errors.front().errorString();
    });
    if (exchange->bodyBytes_ == 0) {
        exchange->bodyHandedOver(0);
    } else {
        exchange->clock_->start(progressAllowance(session, exchange->bodyBytes_));
    }
    return exchange;
}

void FeedbackExchange::close() {
    if (finished_) return;
    timedOut_ = true;
    // What the system still holds of the request is not delivered, whether
    // the clock cut a stalled link or the application is ending: the
    // connection is reset, so the service sees it end instead of waiting on
    // bytes that would never make a whole request, and the report is sent
    // whole again from the outbox.
    FeedbackConnections::dropUnsentOnClose(reply_->url().port(443));
    reply_->abort();
}

void FeedbackExchange::bodyProgressed(qint64 sent) {
    if (finished_ || handedOver_) return;
    // The body is read once, as it goes, so the network layer knows no total
    // of its own.
    if (sent >= bodyBytes_) return bodyHandedOver(bodyBytes_);
    clock_->start(progressAllowance(session_, bodyBytes_));
}

void FeedbackExchange::bodyHandedOver(int64_t bytes) {
    handedOver_ = true;
    clock_->start(answerAllowance(session_, bytes));
}

void FeedbackExchange::cancel() {
    if (finished_) return;
    cancelled_ = true;
    reply_->abort();
}

void FeedbackExchange::readSome() {
    if (bodyCut_) return;
    QByteArray chunk = reply_->readAll();
    if (body_.size() + chunk.size() > FeedbackSession::answerLimit) {
        bodyCut_ = true;
        body_.clear();
        // Not from within the reply's own signal, which it does not expect.
        QTimer::singleShot(0, this, [this] {
            if (!finished_) reply_->abort();
        });
        return;
    }
    body_ += chunk;
}

FeedbackExchange::Answer FeedbackExchange::classify() {
    Answer answer;
    QNetworkReply::NetworkError error = reply_->error();
    if (timedOut_) return answer;
    if (cancelled_) {
        answer.kind = Answer::Kind::error;
        answer.error = {FeedbackTransportError::Cause::cancelled, QNetworkReply::OperationCanceledError,
                        reply_->errorString().toStdString()};
        return answer;
    }
    QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!bodyCut_) {
        // With a status the service answered, and the network layer's own
        // error only restates it; without one, the error is what happened.
        if (isConnectionError(error) || (!status.isValid() && error != QNetworkReply::NoError)) {
            if (error == QNetworkReply::SslHandshakeFailedError && !certificateRefusal_.isEmpty()) {
                answer.kind = Answer::Kind::error;
                answer.error = {FeedbackTransportError::Cause::transport, static_cast<int>(error),
                                certificateRefusedSentence(certificateRefusal_)};
                return answer;
            }
            if (meansOffline(error)) return answer;
            answer.kind = Answer::Kind::error;
            answer.error = {FeedbackTransportError::Cause::transport, static_cast<int>(error),
                            reply_->errorString().toStdString()};
            return answer;
        }
        readSome();
    }
    answer.kind = Answer::Kind::http;
    answer.status = status.isValid() ? status.toInt() : 0;
    answer.bodyCut = bodyCut_;
    if (!bodyCut_) answer.body = body_;
    return answer;
}

void FeedbackExchange::finish() {
    if (finished_) return;
    finished_ = true;
    clock_->stop();
    answerLater(classify());
}

void FeedbackExchange::answerLater(const Answer& answer) {
    // From the event loop, so that a cancel never calls back into its caller.
    QTimer::singleShot(0, this, [this, answer] {
        Done done = std::move(done_);
        deleteLater();
        done(answer);
    });
}

}  // namespace rigmere
