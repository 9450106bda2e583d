#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "TestHttpsServer.h"
#include "feedback/FeedbackExchange.h"
#include "feedback/FeedbackSession.h"

namespace rigmere::test {

// Starts an asynchronous operation and runs the event loop until it answers
// (or `limitMs` passes, which gives nothing).
template <typename T>
std::optional<T> await(const std::function<void(std::function<void(const T&)>)>& start, int limitMs = 5000) {
    auto result = std::make_shared<std::optional<T>>();
    auto loop = std::make_shared<QEventLoop>();
    start([result, weak = std::weak_ptr<QEventLoop>(loop)](const T& value) {
        *result = value;
        if (auto running = weak.lock()) running->quit();
    });
    if (!*result) {
        QTimer::singleShot(limitMs, loop.get(), &QEventLoop::quit);
        loop->exec();
    }
    return *result;
}

// Runs the event loop for `ms` milliseconds.
inline void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds or `limitMs` has passed; whether it
// holds.
inline bool waitUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        spin(10);
    }
    return true;
}

enum class Trust { testCertificate, system };

// A network access manager that notes how much of their bodies its requests
// have handed to the system.
class ObservingNetwork : public QNetworkAccessManager {
public:
    qint64 mostBodyBytesHandedOver = 0;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
        connect(reply, &QNetworkReply::uploadProgress, this,
                [this](qint64 sent, qint64) { mostBodyBytesHandedOver = std::max(mostBodyBytesHandedOver, sent); });
        return reply;
    }
};

// A network access manager of one test's own. The network layer keys its
// cached connections by host and port alone, and a later test's server may
// get the port of an earlier one; a connection cached with one test's TLS
// settings must not serve another's.
class TestNetwork {
public:
    TestNetwork() : manager_(new ObservingNetwork) {}
    ~TestNetwork() {
        FeedbackExchange::endAll();
        // A test that ended the application's sends leaves the next free to send.
        FeedbackExchange::reopen();
        QCoreApplication::sendPostedEvents();
        delete manager_;
    }
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    // A session on this manager that trusts the test certificate only (or
    // the system's store, which does not hold it) and gives up after
    // `timeoutMs`.
    FeedbackSession session(int timeoutMs = 5000, Trust trust = Trust::testCertificate) const {
        FeedbackSession session;
        session.network = manager_;
        if (trust == Trust::testCertificate) session.tls = TestHttpsServer::trustingClientTls();
        session.timeout = std::chrono::milliseconds(timeoutMs);
        return session;
    }

    // The most body bytes a request has handed to the system.
    qint64 mostBodyBytesHandedOver() const { return manager_->mostBodyBytesHandedOver; }

private:
    ObservingNetwork* manager_;
};

}  // namespace rigmere::test
