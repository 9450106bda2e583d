/*
 * Scripts one side of an HTTPS conversation on loopback, driven by Qt's event loop in the test's
 * own process. A connection whose handshake is done goes to accept(), which feeds its bytes to
 * received() either as they come or from a timer that keeps the pace. received() cuts whole
 * requests off that connection's buffer, records them, asks handler_ for the answer and writes it
 * in the chosen mode. The pace is read when a connection is accepted, so readSlowly() must be
 * called before the client connects.
 */
#include "TestHttpsServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <stdexcept>

namespace rigmere::test {

namespace {

// Throws when the file cannot be opened: empty bytes would give a null certificate or key, and the
// failure would show up only later, in a handshake.
QByteArray fixture(const char* name) {
    QFile file(QString(RIGMERE_FEEDBACK_FIXTURES) + "/" + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing fixture ") + name);
    return file.readAll();
}

// Used on both sides: the server presents it, and trustingClientTls() makes it the client's only
// authority.
QSslCertificate certificate() {
    return QSslCertificate(fixture("localhost-cert.pem"), QSsl::Pem);
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 307: return "Temporary Redirect";
        case 401: return "Unauthorized";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Reads one whole request from the front of `buffer`, removing it; false
// while more bytes are needed.
bool takeRequest(QByteArray& buffer, HttpRequest& request) {
    // Nothing is taken off the buffer until the whole request is there, so a false return leaves
    // it intact and the next call parses again from the start.
    qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return false;
    // Splitting at the line feed leaves a carriage return on each line, which the trimmed() calls
    // below take off.
    QList<QByteArray> lines = buffer.left(end).split('\n');
    QList<QByteArray> start = lines.takeFirst().trimmed().split(' ');
    if (start.size() < 2) throw std::runtime_error("bad request line");
    request.method = start[0];
    request.path = start[1];
    for (const QByteArray& line : lines) {
        qsizetype colon = line.indexOf(':');
        if (colon > 0) request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n". With the headers ending at 35 and a Content-Length of
    // 5, the body starts at 39 and the request is whole at 44 bytes; at 43 it still waits.
    if (buffer.size() < end + 4 + length) return false;
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    return true;
}

}  // namespace

TestHttpsServer::TestHttpsServer() : server_(std::make_unique<QSslServer>()) {
    if (!QSslSocket::supportsSsl()) throw std::runtime_error("this Qt has no TLS backend");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate());
    tls.setPrivateKey(QSslKey(fixture("localhost-key.pem"), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    // Counted when the handshake starts, so a client that then refuses the certificate is counted
    // too.
    QObject::connect(server_.get(), &QSslServer::startedEncryptionHandshake, [this] { ++handshakesStarted_; });
    // QSslServer queues a connection only after its handshake, so accept() meets encrypted sockets
    // only.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] { accept(); });
    // Port 0 lets the system pick a free one, which url() reads back.
    if (!server_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
    answer(HttpResponse::json(200, "{}"));
}

// server_ is the parent of the accepted sockets, and they of their timers, so all of them go with
// it.
TestHttpsServer::~TestHttpsServer() = default;

QUrl TestHttpsServer::url(const QString& path) const {
    return QUrl(QString("https://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path));
}

void TestHttpsServer::answer(HttpResponse response) {
    handler_ = [response](const HttpRequest&) { return response; };
}

void TestHttpsServer::readSlowly(qint64 bytesPerTick, int tickMs, qint64 stopAfter, Socket socket) {
    pace_ = Pace{bytesPerTick, tickMs, stopAfter, socket};
    // The pace still holds here; only the kernel's buffers are left alone.
    if (socket == Socket::systemDefaults) return;
    // A receive buffer the size a real link has, and with narrow segments
    // the segments too: loopback's 64 KB segments let the client's kernel
    // take megabytes at once, which the client counts as sent long before
    // this server reads them. Connections accepted from now on inherit both.
    int fd = int(server_->socketDescriptor());
    int segment = 1460;
    int receiveBuffer = int(bytesPerTick);
    // With loopbackSegments the first test is skipped and only the receive buffer is set. A
    // refused option throws, because a test on an unthrottled connection would prove nothing.
    if ((socket == Socket::narrow && ::setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment) != 0) ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) != 0) {
        throw std::runtime_error("cannot narrow the test server's connections");
    }
}

// `buffer` belongs to one connection and carries an unfinished request from call to call; empty
// `bytes` do no harm.
void TestHttpsServer::received(QSslSocket* socket, QByteArray& buffer, const QByteArray& bytes) {
    bytesReceived_ += bytes.size();
    buffer += bytes;
    HttpRequest request;
    while (takeRequest(buffer, request)) {
        requests_.push_back(request);
        HttpResponse response = handler_(request);
        if (response.mode == HttpResponse::Mode::silent) return;
        if (response.mode == HttpResponse::Mode::hangUp) return socket->abort();
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reasonPhrase(response.status) +
                         "\r\n";
        for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
        // The length tells the client where the answer ends while the connection stays open. A
        // handler must not add this header itself, or it would be sent twice.
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        if (response.mode == HttpResponse::Mode::drip) {
            socket->write(out);
            drip(socket, response.body, response.dripMs);
            // Leaving the loop keeps another answer from being written into the middle of this
            // body.
            return;
        }
        if (response.mode == HttpResponse::Mode::later) {
            // The socket is the timer's context, so nothing is written if it has been deleted by
            // then.
            QTimer::singleShot(response.dripMs, socket, [socket, out = out + response.body] { socket->write(out); });
            return;
        }
        out += response.body;
        socket->write(out);
        // takeRequest() only adds headers, so without this one request's headers would show up in
        // the next one.
        request = {};
    }
}

void TestHttpsServer::drip(QSslSocket* socket, const QByteArray& body, int everyMs) {
    auto* tick = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(tick, &QTimer::timeout, socket, [socket, body, sent, tick] {
        // A 3-byte body at 100 ms goes out at about 100, 200 and 300 ms, and the timer stops at
        // 400.
        if (*sent >= body.size()) return tick->stop();
        socket->write(body.mid((*sent)++, 1));
    });
    tick->start(everyMs);
}

void TestHttpsServer::accept() {
    while (QTcpSocket* plain = server_->nextPendingConnection()) {
        auto* socket = static_cast<QSslSocket*>(plain);
        socket->setParent(server_.get());
        // Entries are kept after their socket is deleted; the QPointer then reads null, which
        // connectionsGoneAtTheSystem() counts as gone.
        accepted_.emplace_back(socket);
        auto buffer = std::make_shared<QByteArray>();
        auto ended = [this, socket] {
            ++connectionsEnded_;
            // Deferred because this can run inside one of the socket's own signals.
            socket->deleteLater();
        };
        if (!pace_) {
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, ended);
            QObject::connect(socket, &QIODevice::readyRead, socket,
                             [this, socket, buffer] { received(socket, *buffer, socket->readAll()); });
            continue;
        }
        // A small buffer in this process too, so that what the client has
        // sent is close to what this server has read; on a socket left as
        // the system sets it, room for a few ticks, so that late ticks make
        // up for lost time.
        Pace pace = *pace_;
        const qint64 catchUp = pace.socket == Socket::systemDefaults ? 4 : 1;
        // Once this buffer is full Qt stops reading from the kernel, whose own buffer then fills
        // and holds the client back.
        socket->setReadBufferSize(catchUp * pace.bytesPerTick);
        auto taken = std::make_shared<qint64>(0);
        // Bytes the pace allows now: they build up with time, a few ticks'
        // worth at most.
        auto allowed = std::make_shared<qint64>(0);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        auto* tick = new QTimer(socket);
        // What the client sent before it closed the connection is still read,
        // at the pace, as a server reading its socket would; one that was
        // reset leaves nothing more to read.
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [tick, ended] {
            // While the timer runs it does the ending itself, after the leftover bytes are read.
            // Once `stopAfter` has stopped it, nothing else would.
            if (!tick->isActive()) ended();
        });
        auto gone = [socket] {
            return socket->state() == QAbstractSocket::UnconnectedState && socket->bytesAvailable() == 0;
        };
        QObject::connect(tick, &QTimer::timeout, socket,
                         [this, socket, buffer, pace, catchUp, taken, allowed, since, tick, ended, gone] {
            if (gone()) {
                tick->stop();
                return ended();
            }
            // Measured by the clock, not by ticks: at 1000 bytes per 10 ms, a tick after 25 ms
            // gains 2500. The cap below then allows 1000, or 4000 with systemDefaults.
            qint64 gained = pace.bytesPerTick * since->nsecsElapsed() / (qint64(pace.tickMs) * 1'000'000);
            // The clock restarts only when a byte was gained. At 1 byte per 10 ms a tick after 9.9
            // ms gains 0, and that time must carry over.
            if (gained > 0) since->start();
            *allowed = std::min(*allowed + gained, catchUp * pace.bytesPerTick);
            qint64 most = *allowed;
            // With `stopAfter` 2500 and 1000 bytes a tick, the reads are 1000, 1000 and 500, and
            // the next tick stops the timer.
            if (pace.stopAfter >= 0) most = std::min(most, pace.stopAfter - *taken);
            if (pace.stopAfter >= 0 && most <= 0) {
                tick->stop();
                // If the client left while the timer was running, the disconnected handler did
                // nothing, so the ending falls to this line.
                if (socket->state() == QAbstractSocket::UnconnectedState) ended();
                return;
            }
            QByteArray bytes = socket->read(most);
            *taken += bytes.size();
            *allowed -= bytes.size();
            received(socket, *buffer, bytes);
        });
        tick->start(pace.tickMs);
    }
}

int TestHttpsServer::connectionsGoneAtTheSystem() const {
    int gone = 0;
    for (const QPointer<QSslSocket>& socket : accepted_) {
        if (!socket) {
            ++gone;
            continue;
        }
        tcp_info info{};
        socklen_t size = sizeof info;
        const int fd = int(socket->socketDescriptor());
        // A client's close moves the socket to another state even with bytes still unread, and a
        // reset closes it, so anything but ESTABLISHED counts as gone.
        if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state != TCP_ESTABLISHED)
            ++gone;
    }
    return gone;
}

QSslConfiguration TestHttpsServer::trustingClientTls() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default authorities instead of adding to them.
    tls.setCaCertificates({certificate()});
    return tls;
}

// Listening briefly makes the system name a free port; after the close, a connection to it is
// refused instead of left waiting.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace rigmere::test
