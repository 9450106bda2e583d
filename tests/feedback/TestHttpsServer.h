#pragma once
#include <QByteArray>
#include <QPointer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rigmere::test {

// One HTTP request as the server read it; header names in lower case.
struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;

    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct HttpResponse {
    enum class Mode { answer, silent, hangUp, drip, later };

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // `silent` keeps the connection open and never answers; `hangUp` closes
    // it without a word; `drip` sends the status and headers at once, then
    // the body a byte every `dripMs`; `later` answers whole after `dripMs`.
    Mode mode = Mode::answer;
    int dripMs = 0;

    static HttpResponse json(int status, QByteArray body) {
        return {status, std::move(body), {{"Content-Type", "application/json"}}, Mode::answer};
    }
    static HttpResponse silence() { return {0, {}, {}, Mode::silent}; }
    static HttpResponse hangUp() { return {0, {}, {}, Mode::hangUp}; }
    static HttpResponse drip(int status, QByteArray body, int everyMs) {
        return {status, std::move(body), {{"Content-Type", "application/json"}}, Mode::drip, everyMs};
    }
    static HttpResponse later(int status, QByteArray body, int afterMs) {
        return {status, std::move(body), {{"Content-Type", "application/json"}}, Mode::later, afterMs};
    }
};

// An HTTPS/1.1 server on 127.0.0.1 for the feedback tests: it records every
// request and answers each with its handler, keeping connections open.
class TestHttpsServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    TestHttpsServer();
    ~TestHttpsServer();

    // https://127.0.0.1:<port> followed by `path`.
    QUrl url(const QString& path = {}) const;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Every request gets this answer.
    void answer(HttpResponse response);
    // How a slow connection's socket is set up: with a real link's segments
    // and a receive buffer of one tick's bytes, which keep the client's
    // kernel from taking much more than is read; with loopback's own
    // segments and that buffer, which let it take megabytes at once; or as
    // the system sets up any socket, its buffers growing on their own.
    enum class Socket { narrow, loopbackSegments, systemDefaults };

    // From now on each new connection is read `bytesPerTick` every `tickMs`
    // on average (a late tick makes up for the time lost), with this
    // process's buffer for it kept small, so that a client sending more is
    // held back as on a slow link; after `stopAfter` bytes (when not
    // negative) the connection is never read again.
    void readSlowly(qint64 bytesPerTick, int tickMs, qint64 stopAfter = -1, Socket socket = Socket::narrow);

    const std::vector<HttpRequest>& requests() const { return requests_; }
    // Connections that began a TLS handshake, and application bytes received
    // over finished ones.
    int handshakesStarted() const { return handshakesStarted_; }
    qint64 bytesReceived() const { return bytesReceived_; }
    // Connections the client closed or reset.
    int connectionsEnded() const { return connectionsEnded_; }
    // Connections the client has ended as this server's system sees them,
    // whether or not this server has read to their end: a client that
    // closes while it still holds unsent bytes ends nothing until they are
    // delivered, one that resets ends its connection at once.
    int connectionsGoneAtTheSystem() const;

    // The TLS settings a client needs to trust this server and nothing else.
    static QSslConfiguration trustingClientTls();

private:
    struct Pace {
        qint64 bytesPerTick;
        int tickMs;
        qint64 stopAfter;
        Socket socket;
    };

    void accept();
    void received(QSslSocket* socket, QByteArray& buffer, const QByteArray& bytes);
    static void drip(QSslSocket* socket, const QByteArray& body, int everyMs);

    std::unique_ptr<QSslServer> server_;
    Handler handler_;
    std::optional<Pace> pace_;
    std::vector<HttpRequest> requests_;
    int handshakesStarted_ = 0;
    qint64 bytesReceived_ = 0;
    int connectionsEnded_ = 0;
    std::vector<QPointer<QSslSocket>> accepted_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

}  // namespace rigmere::test
