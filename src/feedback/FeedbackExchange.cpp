#include "feedback/FeedbackExchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <set>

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

std::set<FeedbackExchange*>& running() {
    static std::set<FeedbackExchange*> exchanges;
    return exchanges;
}

}  // namespace

FeedbackExchange::FeedbackExchange(Done done) : done_(std::move(done)) {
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

FeedbackExchange* FeedbackExchange::start(const FeedbackSession& session, QNetworkRequest request,
                                          const QByteArray& method, const std::optional<QByteArray>& body, Done done) {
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

    auto* exchange = new FeedbackExchange(std::move(done));
    QNetworkAccessManager* manager = session.manager();
    if (method == "GET") {
        exchange->reply_ = manager->get(request);
    } else if (method == "DELETE") {
        exchange->reply_ = manager->deleteResource(request);
    } else {
        QByteArray bytes = body.value_or(QByteArray());
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        exchange->reply_ = manager->sendCustomRequest(request, method, new OneShotBody(bytes, exchange));
    }
    exchange->reply_->setParent(exchange);
    exchange->reply_->setReadBufferSize(FeedbackSession::answerLimit);

    // The clock measures the time without progress, not the whole exchange:
    // a large screenshot over a slow link takes longer than the time-out and
    // is still on its way, while a link that stops moving is cut.
    exchange->clock_ = new QTimer(exchange);
    exchange->clock_->setSingleShot(true);
    exchange->clock_->setInterval(session.timeout);
    QObject::connect(exchange->clock_, &QTimer::timeout, exchange, [exchange] {
        exchange->timedOut_ = true;
        exchange->reply_->abort();
    });
    auto progressed = [exchange] {
        if (!exchange->finished_) exchange->clock_->start();
    };
    QObject::connect(exchange->reply_, &QNetworkReply::uploadProgress, exchange, progressed);
    QObject::connect(exchange->reply_, &QNetworkReply::downloadProgress, exchange, progressed);
    QObject::connect(exchange->reply_, &QNetworkReply::readyRead, exchange, [exchange, progressed] {
        progressed();
        exchange->readSome();
    });
    QObject::connect(exchange->reply_, &QNetworkReply::finished, exchange, [exchange] { exchange->finish(); });
    exchange->clock_->start();
    return exchange;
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
    Answer answer = classify();
    // Answered from the event loop, so that a cancel never calls back into
    // its caller.
    QTimer::singleShot(0, this, [this, answer] {
        Done done = std::move(done_);
        deleteLater();
        done(answer);
    });
}

}  // namespace rigmere
