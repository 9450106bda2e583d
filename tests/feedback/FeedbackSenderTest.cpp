#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FeedbackTestSupport.h"
#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackSecrets.h"
#include "feedback/FeedbackSender.h"

namespace rigmere {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::HttpRequest;
using test::HttpResponse;
using Outcome = FeedbackSender::Outcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

FeedbackReport report(const std::string& title, const std::string& app = "rigmere") {
    FeedbackReport r;
    r.app = app;
    r.type = "bug";
    r.title = title;
    return r;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A feedback service as the client sees it: attachments get a URL, reports
// a number counting up from 41; a test can script the next answers.
class FeedbackSenderTest : public ::testing::Test {
protected:
    FeedbackSenderTest() {
        FeedbackSession::setShared(network.session(3000));
        server.setHandler([this](const HttpRequest& request) {
            if (request.path.endsWith("/native/attachment")) {
                if (!uploadAnswers.empty()) return take(uploadAnswers);
                return HttpResponse::json(201, "{\"url\":\"https://files.example/" +
                                                   QByteArray::number(++uploaded) + "\"}");
            }
            if (request.path.endsWith("/native")) {
                if (!submitAnswers.empty()) return take(submitAnswers);
                return HttpResponse::json(201, "{\"id\":" + QByteArray::number(nextId++) + "}");
            }
            return HttpResponse::json(404, "");
        });
    }
    ~FeedbackSenderTest() override { FeedbackSession::setShared(FeedbackSession{}); }

    static HttpResponse take(std::deque<HttpResponse>& answers) {
        HttpResponse next = answers.front();
        answers.pop_front();
        return next;
    }

    KelvaneFeedback::Config config() const { return KelvaneFeedback::Config("rigmere", "Rigmere", server.url()); }
    KelvaneFeedback::Config withAppToken() const {
        KelvaneFeedback::Config c = config();
        c.accessToken = [] { return std::optional<std::string>("app-token"); };
        return c;
    }
    void confirmReporter() { store.saveReporter({"ann@example.org", "Ann", "reporter-token"}); }

    Outcome send(const FeedbackSender& sender, const FeedbackReport& r, std::optional<QByteArray> screenshot = {},
                 std::optional<std::string> log = {}) {
        auto outcome = test::await<Outcome>([&](auto done) { sender.send(r, screenshot, log, done); });
        if (!outcome) throw std::runtime_error("the send never ended");
        return *outcome;
    }
    std::vector<int64_t> flush(const FeedbackSender& sender) {
        auto ids = test::await<std::vector<int64_t>>([&](auto done) { sender.flush(done); });
        if (!ids) throw std::runtime_error("the flush never ended");
        return *ids;
    }

    std::vector<HttpRequest> requestsTo(const char* ending) const {
        std::vector<HttpRequest> found;
        for (const HttpRequest& request : server.requests()) {
            if (request.path.endsWith(ending)) found.push_back(request);
        }
        return found;
    }
    std::vector<std::string> submittedTitles() const {
        std::vector<std::string> titles;
        for (const HttpRequest& request : requestsTo("/native")) {
            titles.push_back(json::parse(request.body.toStdString())["title"]);
        }
        return titles;
    }
    std::vector<std::string> queuedTitles() const {
        std::vector<std::string> titles;
        for (const std::string& folder : store.queued("rigmere")) {
            if (auto loaded = store.load(folder)) titles.push_back(loaded->queued.report.title);
        }
        return titles;
    }
    void queue(std::initializer_list<const char*> titles) {
        for (const char* title : titles) ASSERT_TRUE(store.enqueue(report(title), std::nullopt, std::nullopt));
    }

    test::TestNetwork network;
    test::TestHttpsServer server;
    QTemporaryDir dir;
    FeedbackStore store{dir.path().toStdString() + "/store"};
    std::deque<HttpResponse> uploadAnswers;
    std::deque<HttpResponse> submitAnswers;
    int uploaded = 0;
    int64_t nextId = 41;
};

TEST_F(FeedbackSenderTest, SendUploadsScreenshotThenLogThenSubmits) {
    confirmReporter();
    Outcome outcome = send(FeedbackSender(config(), store), report("Crash"), QByteArray("PNG"), "the log");
    EXPECT_EQ(outcome, Outcome::filed(41));

    const auto& seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].body.contains("filename=\"screenshot.png\"\r\nContent-Type: image/png\r\n\r\nPNG\r\n"));
    EXPECT_TRUE(seen[1].body.contains("filename=\"log.txt\"\r\nContent-Type: text/plain\r\n\r\nthe log\r\n"));
    for (const HttpRequest& request : seen) EXPECT_EQ(request.header("Authorization"), "Reporter reporter-token");
    json submitted = json::parse(seen[2].body.toStdString());
    EXPECT_EQ(submitted["screenshot_url"], "https://files.example/1");
    EXPECT_EQ(submitted["log_url"], "https://files.example/2");
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());

    // Nothing to attach: the report goes alone, as it was.
    FeedbackReport plain = report("Plain");
    plain.screenshotUrl = "https://kept.example/s";
    EXPECT_EQ(send(FeedbackSender(config(), store), plain), Outcome::filed(42));
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(json::parse(server.requests().back().body.toStdString())["screenshot_url"], "https://kept.example/s");
}

TEST_F(FeedbackSenderTest, AScreenshotOverASlowLinkIsFiled) {
    // The server reads steadily, but the upload takes longer than the
    // time-out.
    constexpr int timeoutMs = 1500;
    FeedbackSession::setShared(network.session(timeoutMs));
    server.readSlowly(128 * 1024, 20);
    confirmReporter();
    QByteArray screenshot(12 * 1024 * 1024, 'p');
    QElapsedTimer clock;
    clock.start();
    auto outcome = test::await<Outcome>(
        [&](auto done) { FeedbackSender(config(), store).send(report("Slow"), screenshot, std::nullopt, done); },
        120'000);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Outcome::filed(41));
    EXPECT_GT(clock.elapsed(), timeoutMs);
    ASSERT_EQ(requestsTo("/native/attachment").size(), 1u);
    EXPECT_TRUE(requestsTo("/native/attachment")[0].body.contains(screenshot));
    EXPECT_EQ(json::parse(requestsTo("/native")[0].body.toStdString())["screenshot_url"], "https://files.example/1");
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
}

// Over loopback's own segments the system takes the whole body into its
// send buffer at once, and the network layer counts it as sent; at about
// 680 KB/s that buffer takes nearly twice the time-out to drain. The upload
// still moves, so it is filed.
TEST_F(FeedbackSenderTest, AnUploadIsFiledWhileTheSystemsSendBufferDrains) {
    FeedbackSession::setShared(network.session(2000));
    server.readSlowly(8 * 1024, 12, -1, test::TestHttpsServer::Socket::loopbackSegments);
    confirmReporter();
    QByteArray screenshot(2'500'000, 'p');
    auto outcome = test::await<Outcome>(
        [&](auto done) { FeedbackSender(config(), store).send(report("Venue"), screenshot, std::nullopt, done); },
        120'000);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Outcome::filed(41));
    ASSERT_EQ(requestsTo("/native/attachment").size(), 1u);
    EXPECT_TRUE(requestsTo("/native/attachment")[0].body.contains(screenshot));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
}

// A server that stops reading, and one that answers a byte at a time: each
// exchange ends as offline once its allowance has passed, the report is
// queued with its screenshot, and nothing is held behind it.
TEST_F(FeedbackSenderTest, AStalledUploadOrADrippingAnswerEndsQueued) {
    FeedbackSession session = network.session(1000);
    session.floorRate = 1024 * 1024;
    FeedbackSession::setShared(session);
    confirmReporter();
    // Generous for a loaded machine: the bounds say when the exchange must
    // have ended at the latest.
    const auto slack = std::chrono::seconds(15);
    auto timedSend = [&](const FeedbackSender& sender, const std::optional<QByteArray>& screenshot) {
        QElapsedTimer clock;
        clock.start();
        auto outcome = test::await<Outcome>(
            [&](auto done) { sender.send(report("Stuck"), screenshot, std::nullopt, done); }, 120'000);
        return std::make_pair(outcome, std::chrono::milliseconds(clock.elapsed()));
    };

    test::TestHttpsServer stalling;
    stalling.readSlowly(8 * 1024, 8, 1024 * 1024, test::TestHttpsServer::Socket::loopbackSegments);
    KelvaneFeedback::Config toStalling("rigmere", "Rigmere", stalling.url());
    QByteArray screenshot(2'500'000, 'p');
    auto [stalled, stalledAfter] = timedSend(FeedbackSender(toStalling, store), screenshot);
    ASSERT_TRUE(stalled);
    EXPECT_EQ(*stalled, Outcome::queued());
    EXPECT_LE(stalling.bytesReceived(), 1024 * 1024);
    EXPECT_TRUE(stalling.requests().empty());
    // The megabyte read at about 1 MB/s, then the allowance.
    EXPECT_LT(stalledAfter, std::chrono::seconds(1) + FeedbackExchange::answerAllowance(session, screenshot.size()) + slack);
    ASSERT_EQ(store.queued("rigmere").size(), 1u);
    EXPECT_EQ(store.load(store.queued("rigmere")[0])->screenshot, screenshot);

    // Headers at once, then a byte every 100 ms: a minute's answer.
    QByteArray answer = "{\"id\":99}" + QByteArray(600, ' ');
    submitAnswers.push_back(HttpResponse::drip(201, answer, 100));
    auto [dripped, drippedAfter] = timedSend(FeedbackSender(config(), store), std::nullopt);
    ASSERT_TRUE(dripped);
    EXPECT_EQ(*dripped, Outcome::queued());
    EXPECT_LT(drippedAfter, FeedbackExchange::answerAllowance(session, 1000) + slack);
    EXPECT_EQ(queuedTitles(), (std::vector<std::string>{"Stuck", "Stuck"}));

    // A flush meets the same answer, stops and keeps both; the next one,
    // answered, files them.
    submitAnswers.push_back(HttpResponse::drip(201, answer, 100));
    auto held = test::await<std::vector<int64_t>>([&](auto done) { FeedbackSender(config(), store).flush(done); },
                                                  120'000);
    ASSERT_TRUE(held);
    EXPECT_THAT(*held, IsEmpty());
    EXPECT_EQ(store.queued("rigmere").size(), 2u);
    auto filed = test::await<std::vector<int64_t>>([&](auto done) { FeedbackSender(config(), store).flush(done); },
                                                   30'000);
    ASSERT_TRUE(filed);
    EXPECT_THAT(*filed, ElementsAre(41, 42));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
}

// The system takes more of a body only once a third of its send buffer is
// free. A body larger than that buffer, read just above the floor rate on a
// socket the system sets up as it does by default, hands nothing over for
// longer than the time-out at a time, and is still filed; one the server
// stops reading is cut within the time-out and that third's time at the
// floor rate. Rates and time-out are scaled down from the real ones so that
// each case takes seconds; the body stays larger than the buffer can grow.
TEST_F(FeedbackSenderTest, AnUploadLargerThanTheSendBufferIsFiledWhileItMovesAndCutWhenItStalls) {
    ASSERT_TRUE(FeedbackExchange::sendBufferCeiling()) << "the system's send buffer ceiling is unknown";
    const int64_t ceiling = *FeedbackExchange::sendBufferCeiling();
    FeedbackSession session = network.session(1000);
    session.floorRate = ceiling / 8;
    FeedbackSession::setShared(session);
    confirmReporter();
    const QByteArray screenshot(ceiling * 3 / 2, 'p');
    // 30 % above the floor: a third of the buffer leaves in about twice the
    // time-out.
    const qint64 perTick = session.floorRate * 13 / 10 / 50;

    server.readSlowly(perTick, 20, -1, test::TestHttpsServer::Socket::systemDefaults);
    auto moving = test::await<Outcome>(
        [&](auto done) { FeedbackSender(config(), store).send(report("Moving"), screenshot, std::nullopt, done); },
        120'000);
    ASSERT_TRUE(moving);
    EXPECT_EQ(*moving, Outcome::filed(41));
    ASSERT_EQ(requestsTo("/native/attachment").size(), 1u);
    EXPECT_TRUE(requestsTo("/native/attachment")[0].body.contains(screenshot));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());

    test::TestHttpsServer stalling;
    const qint64 readBeforeStall = ceiling / 2;
    stalling.readSlowly(perTick, 20, readBeforeStall, test::TestHttpsServer::Socket::systemDefaults);
    KelvaneFeedback::Config toStalling("rigmere", "Rigmere", stalling.url());
    QElapsedTimer clock;
    clock.start();
    auto stalled = test::await<Outcome>(
        [&](auto done) { FeedbackSender(toStalling, store).send(report("Stalled"), screenshot, std::nullopt, done); },
        120'000);
    const auto stalledTook = std::chrono::milliseconds(clock.elapsed());
    ASSERT_TRUE(stalled);
    EXPECT_EQ(*stalled, Outcome::queued());
    EXPECT_TRUE(stalling.requests().empty());
    // What was read before the stall, at the pace, then the allowance; the
    // rest is room for a loaded machine.
    const auto readingTook = std::chrono::milliseconds(readBeforeStall * 1000 / (perTick * 50));
    EXPECT_LT(stalledTook,
              readingTook + FeedbackExchange::progressAllowance(session, screenshot.size()) + std::chrono::seconds(15));
    ASSERT_EQ(store.queued("rigmere").size(), 1u);
    EXPECT_EQ(store.load(store.queued("rigmere")[0])->screenshot, screenshot);
}

// Quitting while a report is on its way: the report goes into the outbox
// whole at once; the upload's connection is reset, so that the service
// never gets what the system had taken of it; and the next start's flush
// files the report once.
TEST_F(FeedbackSenderTest, AQuitWhileSendingQueuesTheReportWholeAndTheNextFlushFilesItOnce) {
    FeedbackSession::setShared(network.session(20'000));
    // About 800 KB/s: the upload takes seconds.
    server.readSlowly(16 * 1024, 20, -1, test::TestHttpsServer::Socket::systemDefaults);
    confirmReporter();
    const QByteArray screenshot(2'500'000, 's');
    const qint64 uploadBytes =
        FeedbackClient::multipartBody(FeedbackClient::newBoundary(), screenshot, "screenshot.png", "image/png").size();
    const FeedbackReport given = report("Quit while sending");
    std::optional<Outcome> outcome;
    FeedbackSender(config(), store).send(given, screenshot, "the log", [&](const Outcome& o) { outcome = o; });
    // The system has taken the whole upload; the server has read little of it.
    ASSERT_TRUE(test::waitUntil([&] { return network.mostBodyBytesHandedOver() == uploadBytes; }, 30'000));
    ASSERT_LT(server.bytesReceived(), screenshot.size());

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(FeedbackSender::finishAtQuit(std::chrono::seconds(10)));
    // Neither the grace a submit would get nor the upload's own time.
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_EQ(outcome, Outcome::queued());
    std::vector<std::string> folders = store.queued("rigmere");
    ASSERT_EQ(folders.size(), 1u);
    std::optional<FeedbackStore::Loaded> loaded = store.load(folders[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->queued.report, given);
    EXPECT_EQ(loaded->screenshot, screenshot);
    EXPECT_EQ(loaded->log, "the log");

    // The server reads on at its pace until the connection ends, and never
    // gets the upload whole.
    ASSERT_TRUE(test::waitUntil([&] { return server.connectionsEnded() == 1; }, 30'000));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_LT(server.bytesReceived(), screenshot.size());

    // Nothing is sent once the application is ending.
    EXPECT_THAT(flush(FeedbackSender(config(), store)), IsEmpty());
    EXPECT_EQ(store.queued("rigmere").size(), 1u);

    FeedbackExchange::reopen();
    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41));
    ASSERT_EQ(requestsTo("/native/attachment").size(), 2u);
    EXPECT_TRUE(requestsTo("/native/attachment")[0].body.contains(screenshot));
    EXPECT_TRUE(requestsTo("/native/attachment")[1].body.contains("the log"));
    EXPECT_THAT(submittedTitles(), ElementsAre("Quit while sending"));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
}

// A submit already sent may have been filed: the quit waits a moment for
// its answer, and a service that keeps it longer has the report queued. A
// send still waiting for the keyring is queued at once.
TEST_F(FeedbackSenderTest, AQuitWaitsAMomentOnlyForASubmitOnItsWay) {
    confirmReporter();
    auto sendThenQuit = [&](std::chrono::milliseconds grace) {
        std::optional<Outcome> outcome;
        size_t submitsBefore = requestsTo("/native").size();
        FeedbackSender(config(), store).send(report("Last moment"), std::nullopt, std::nullopt,
                                             [&](const Outcome& o) { outcome = o; });
        EXPECT_TRUE(test::waitUntil([&] { return requestsTo("/native").size() > submitsBefore; }, 10'000));
        EXPECT_TRUE(FeedbackSender::finishAtQuit(grace));
        FeedbackExchange::reopen();
        return outcome;
    };
    submitAnswers.push_back(HttpResponse::later(201, "{\"id\":41}", 300));
    EXPECT_EQ(sendThenQuit(std::chrono::seconds(20)), Outcome::filed(41));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());

    submitAnswers.push_back(HttpResponse::silence());
    EXPECT_EQ(sendThenQuit(std::chrono::milliseconds(300)), Outcome::queued());
    EXPECT_THAT(queuedTitles(), ElementsAre("Last moment"));

    struct Reset {
        ~Reset() { FeedbackSecrets::useKeyringRead({}); }
    } reset;
    FeedbackSecrets::useKeyringRead([](const std::string&, auto) {});
    std::optional<Outcome> outcome;
    size_t requestsBefore = server.requests().size();
    FeedbackSender(config(), store).send(report("Keyring"), QByteArray("PNG"), std::nullopt,
                                         [&](const Outcome& o) { outcome = o; });
    EXPECT_TRUE(FeedbackSender::finishAtQuit(std::chrono::seconds(20)));
    EXPECT_EQ(outcome, Outcome::queued());
    EXPECT_THAT(queuedTitles(), ElementsAre("Last moment", "Keyring"));
    EXPECT_EQ(server.requests().size(), requestsBefore);
}

// The keyring answers through the event loop: a flush that needs the
// reporter's token waits for it while the loop goes on, then sends with it.
TEST_F(FeedbackSenderTest, AFlushWaitsForASlowKeyringWithoutHoldingTheLoop) {
    confirmReporter();
    queue({"waiting"});
    struct Reset {
        ~Reset() { FeedbackSecrets::useKeyringRead({}); }
    } reset;
    bool answered = false;
    int ticksBeforeAnswer = 0;
    FeedbackSecrets::useKeyringRead([&](const std::string&, auto answer) {
        QTimer::singleShot(2000, QCoreApplication::instance(), [&answered, answer] {
            answered = true;
            answer("reporter-token");
        });
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!answered) ++ticksBeforeAnswer;
    });
    tick.start(100);
    auto ids = test::await<std::vector<int64_t>>([&](auto done) { FeedbackSender(config(), store).flush(done); },
                                                 30'000);
    ASSERT_TRUE(ids);
    EXPECT_TRUE(answered);
    EXPECT_GE(ticksBeforeAnswer, 3);
    EXPECT_THAT(*ids, ElementsAre(41));
    ASSERT_EQ(requestsTo("/native").size(), 1u);
    EXPECT_EQ(requestsTo("/native")[0].header("Authorization"), "Reporter reporter-token");
}

TEST_F(FeedbackSenderTest, WithoutCredentialsNothingIsSentOrQueued) {
    EXPECT_EQ(send(FeedbackSender(config(), store), report("T"), QByteArray("PNG")), Outcome::needsVerifying());
    queue({"waiting"});
    EXPECT_THAT(flush(FeedbackSender(config(), store)), IsEmpty());
    test::spin(20);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_THAT(queuedTitles(), ElementsAre("waiting"));
}

TEST_F(FeedbackSenderTest, OfflineSendsAreQueuedAsGiven) {
    confirmReporter();
    KelvaneFeedback::Config unreachable = config();
    unreachable.server = QUrl(QString("https://127.0.0.1:%1").arg(test::closedPort()));
    FeedbackReport given = report("Offline");
    EXPECT_EQ(send(FeedbackSender(unreachable, store), given, QByteArray("PNG"), ""), Outcome::queued());

    std::vector<std::string> folders = store.queued("rigmere");
    ASSERT_EQ(folders.size(), 1u);
    std::optional<FeedbackStore::Loaded> loaded = store.load(folders[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->queued.report, given);
    EXPECT_EQ(loaded->screenshot, QByteArray("PNG"));
    EXPECT_EQ(loaded->log, "");

    // Offline and unable to keep it: the caller hears so and keeps the draft.
    std::ofstream(dir.path().toStdString() + "/blocked") << "a file where the store would be";
    FeedbackStore blocked(dir.path().toStdString() + "/blocked/store");
    unreachable.accessToken = [] { return std::optional<std::string>("app-token"); };
    Outcome notKept = send(FeedbackSender(unreachable, blocked), given);
    EXPECT_EQ(notKept, Outcome::refused(FeedbackSender::notKeptMessage()));
}

TEST_F(FeedbackSenderTest, AnUploadThatFailsStopsTheSend) {
    confirmReporter();
    uploadAnswers.push_back(HttpResponse::json(413, R"({"detail":"The screenshot is too large."})"));
    EXPECT_EQ(send(FeedbackSender(config(), store), report("T"), QByteArray("PNG"), "log"),
              Outcome::refused("The screenshot is too large."));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());

    // An error that is not the service's answer reaches the user as a refusal.
    KelvaneFeedback::Config plainHttp = config();
    plainHttp.server = QUrl(server.url().toString().replace("https:", "http:"));
    Outcome insecure = send(FeedbackSender(plainHttp, store), report("T"));
    EXPECT_EQ(insecure.kind, Outcome::Kind::refused);
    EXPECT_FALSE(insecure.message.empty());
}

TEST_F(FeedbackSenderTest, RefusedAppTokenFallsBackToTheReporter) {
    confirmReporter();
    submitAnswers.push_back(HttpResponse::json(401, ""));
    FeedbackSender sender(withAppToken(), store);
    EXPECT_EQ(send(sender, report("T")), Outcome::filed(41));
    auto submits = requestsTo("/native");
    ASSERT_EQ(submits.size(), 2u);
    EXPECT_EQ(submits[0].header("Authorization"), "Bearer app-token");
    EXPECT_EQ(submits[1].header("Authorization"), "Reporter reporter-token");
    EXPECT_TRUE(sender.useAppSignIn());
    EXPECT_EQ(sender.auth(), FeedbackAuth::bearer("app-token"));

    // Without a stored reporter there is nothing to fall back to.
    store.forgetReporter();
    submitAnswers.push_back(HttpResponse::json(401, ""));
    EXPECT_EQ(send(sender, report("T")), Outcome::needsVerifying());
}

TEST_F(FeedbackSenderTest, RefusedReporterIsForgotten) {
    confirmReporter();
    submitAnswers.push_back(HttpResponse::json(401, R"({"detail":"Unknown token."})"));
    FeedbackSender sender(config(), store);
    EXPECT_EQ(send(sender, report("T")), Outcome::needsVerifying());
    EXPECT_EQ(store.reporter(), std::nullopt);
    EXPECT_EQ(send(sender, report("T")), Outcome::needsVerifying());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FeedbackSenderTest, FlushSendsTheOutboxInOrder) {
    confirmReporter();
    EXPECT_THAT(flush(FeedbackSender(config(), store)), IsEmpty());
    EXPECT_TRUE(server.requests().empty());

    queue({"one"});
    std::string unreadable = store.queued("rigmere").front();
    fs::remove(unreadable + "/report.json");
    queue({"two", "three"});
    ASSERT_TRUE(store.enqueue(report("theirs", "other"), std::nullopt, std::nullopt));

    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41, 42));
    EXPECT_THAT(submittedTitles(), ElementsAre("two", "three"));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
    EXPECT_EQ(store.queued("other").size(), 1u);
}

TEST_F(FeedbackSenderTest, LinksInTheStoreSendNothingFromElsewhere) {
    confirmReporter();
    std::string outside = dir.path().toStdString() + "/outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/secret.png") << "SECRET";

    // A queued report whose screenshot is a link: neither the file it points
    // to nor the report is sent, and the next report still goes.
    std::string linked = *store.enqueue(report("linked"), QByteArray("png"), std::nullopt);
    fs::remove(linked + "/screenshot.png");
    fs::create_symlink(outside + "/secret.png", linked + "/screenshot.png");
    queue({"plain"});
    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41));
    EXPECT_THAT(submittedTitles(), ElementsAre("plain"));
    for (const HttpRequest& request : server.requests()) EXPECT_FALSE(request.body.contains("SECRET"));
    EXPECT_THAT(store.queued("rigmere"), IsEmpty());
    EXPECT_EQ(readFile(outside + "/secret.png"), "SECRET");

    // An outbox that is a link: the reports where it points are neither sent
    // nor removed, and a report that cannot be sent is not queued there; the
    // user hears why.
    std::string elsewhere = dir.path().toStdString() + "/elsewhere";
    FeedbackStore other(elsewhere);
    std::string theirs = *other.enqueue(report("theirs"), std::nullopt, std::nullopt);
    fs::remove(store.outbox());
    fs::create_directory_symlink(elsewhere + "/outbox", store.outbox());
    size_t requestsBefore = server.requests().size();
    EXPECT_THAT(flush(FeedbackSender(config(), store)), IsEmpty());
    EXPECT_EQ(server.requests().size(), requestsBefore);
    EXPECT_THAT(other.queued("rigmere"), ElementsAre(theirs));

    KelvaneFeedback::Config unreachable = config();
    unreachable.server = QUrl(QString("https://127.0.0.1:%1").arg(test::closedPort()));
    Outcome notKept = send(FeedbackSender(unreachable, store), report("offline"), QByteArray("png"));
    EXPECT_EQ(notKept, Outcome::refused(*store.fault()));
    EXPECT_THAT(other.queued("rigmere"), ElementsAre(theirs));
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere + "/outbox"), fs::directory_iterator()), 1);
}

TEST_F(FeedbackSenderTest, FlushAttachesWhatWasQueued) {
    confirmReporter();
    ASSERT_TRUE(store.enqueue(report("with both"), QByteArray("PNG"), "log"));
    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41));
    ASSERT_EQ(server.requests().size(), 3u);
    json submitted = json::parse(server.requests()[2].body.toStdString());
    EXPECT_EQ(submitted["screenshot_url"], "https://files.example/1");
    EXPECT_EQ(submitted["log_url"], "https://files.example/2");
}

TEST_F(FeedbackSenderTest, FlushDropsWhatTheServiceRefusesAndKeepsWhatMayPassLater) {
    struct Case {
        int status;
        bool dropped;
    };
    // Every 4xx refusal but 401 and 429 drops the report and lets the next
    // one through; anything else stops the flush and keeps both.
    const Case cases[] = {{400, true},  {403, true},  {404, true},  {409, true},  {410, true},
                          {413, true},  {415, true},  {422, true},  {499, true},  {401, false},
                          {429, false}, {500, false}, {503, false}, {399, false}, {307, false},
                          {201, false}};
    confirmReporter();
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.status);
        for (const std::string& folder : store.queued("rigmere")) store.dequeue(folder);
        queue({"first", "second"});
        size_t before = requestsTo("/native").size();
        // A success without a number is one this version cannot read.
        submitAnswers.push_back(HttpResponse::json(tc.status, tc.status == 201 ? "{}" : ""));
        std::vector<int64_t> ids = flush(FeedbackSender(config(), store));
        if (tc.dropped) {
            EXPECT_THAT(ids, ElementsAre(nextId - 1));
            EXPECT_THAT(queuedTitles(), IsEmpty());
            EXPECT_EQ(requestsTo("/native").size(), before + 2);
        } else {
            EXPECT_THAT(ids, IsEmpty());
            EXPECT_THAT(queuedTitles(), ElementsAre("first", "second"));
            EXPECT_EQ(requestsTo("/native").size(), before + 1);
        }
    }
    // A refused reporter stays stored for the form to deal with.
    EXPECT_TRUE(store.reporter());
}

TEST_F(FeedbackSenderTest, AnOfflineFlushLeavesTheFolderAsItWas) {
    // Long enough for the upload to pass on a busy machine; the silent
    // submit then runs out of it.
    FeedbackSession::setShared(network.session(1000));
    confirmReporter();
    std::string folder = *store.enqueue(report("T"), QByteArray("PNG"), std::nullopt);
    std::string before = readFile(folder + "/report.json");
    submitAnswers.push_back(HttpResponse::silence());
    EXPECT_THAT(flush(FeedbackSender(config(), store)), IsEmpty());
    EXPECT_EQ(requestsTo("/native/attachment").size(), 1u);
    EXPECT_EQ(readFile(folder + "/report.json"), before);

    FeedbackSession::setShared(network.session(3000));
    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41));
    EXPECT_EQ(requestsTo("/native/attachment").size(), 2u);
}

TEST_F(FeedbackSenderTest, RefusedAppTokenSwitchesTheWholeFlushToTheReporter) {
    confirmReporter();
    queue({"one", "two"});
    submitAnswers.push_back(HttpResponse::json(401, ""));
    FeedbackSender sender(withAppToken(), store);
    EXPECT_THAT(flush(sender), ElementsAre(41, 42));
    auto submits = requestsTo("/native");
    ASSERT_EQ(submits.size(), 3u);
    EXPECT_EQ(submits[0].header("Authorization"), "Bearer app-token");
    EXPECT_EQ(submits[1].header("Authorization"), "Reporter reporter-token");
    EXPECT_EQ(submits[2].header("Authorization"), "Reporter reporter-token");

    queue({"three"});
    EXPECT_THAT(flush(sender), ElementsAre(43));
    EXPECT_EQ(requestsTo("/native").back().header("Authorization"), "Bearer app-token");

    // With no reporter to turn to, the flush stops and keeps the report.
    store.forgetReporter();
    queue({"four"});
    submitAnswers.push_back(HttpResponse::json(401, ""));
    EXPECT_THAT(flush(sender), IsEmpty());
    EXPECT_THAT(queuedTitles(), ElementsAre("four"));
}

TEST_F(FeedbackSenderTest, OverlappingFlushesSubmitEachReportOnce) {
    confirmReporter();
    queue({"one", "two", "three"});
    FeedbackSender sender(config(), store);
    std::optional<std::vector<int64_t>> first;
    std::optional<std::vector<int64_t>> second;
    sender.flush([&](const std::vector<int64_t>& ids) { first = ids; });
    sender.flush([&](const std::vector<int64_t>& ids) { second = ids; });
    ASSERT_TRUE(test::await<bool>([&](auto done) {
        FeedbackSender(config(), store).flush([&, done](const std::vector<int64_t>&) { done(true); });
    }));
    ASSERT_TRUE(first && second);
    EXPECT_THAT(*first, ElementsAre(41, 42, 43));
    EXPECT_THAT(*second, IsEmpty());
    EXPECT_THAT(submittedTitles(), ElementsAre("one", "two", "three"));
}

TEST_F(FeedbackSenderTest, AFolderClaimedElsewhereIsLeftToItsClaimant) {
    confirmReporter();
    queue({"one", "two"});
    std::string claimedFolder = store.queued("rigmere").front();
    FeedbackFiles::FolderClaim elsewhere = FeedbackFiles::FolderClaim::take(claimedFolder);
    ASSERT_TRUE(elsewhere.held());
    EXPECT_THAT(flush(FeedbackSender(config(), store)), ElementsAre(41));
    EXPECT_THAT(submittedTitles(), ElementsAre("two"));
    EXPECT_THAT(store.queued("rigmere"), ElementsAre(claimedFolder));
}

TEST_F(FeedbackSenderTest, ThisProgramSendsToTheServerSetInItsSettings) {
    // Unset, the address is the placeholder, which never resolves.
    QSettings settings("Rigmere", "Rigmere");
    ASSERT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(KelvaneFeedback::Config::rigmere().server, KelvaneFeedback::Config::defaultServer());
    EXPECT_EQ(KelvaneFeedback::Config::defaultServer().host(), "feedback.kelvane.example");
    // It lives in the application's own settings file.
    EXPECT_EQ(QFileInfo(settings.fileName()).fileName(), "Rigmere.conf");
    EXPECT_TRUE(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));

    settings.setValue("Feedback/server", " " + server.url().toString() + " ");
    settings.sync();
    KelvaneFeedback::Config rigmere = KelvaneFeedback::Config::rigmere();
    EXPECT_EQ(rigmere.server, server.url());
    EXPECT_EQ(rigmere.app, "rigmere");
    confirmReporter();
    EXPECT_EQ(send(FeedbackSender(rigmere, store), report("T")), Outcome::filed(41));

    // An address the client may not use is kept, and the send says why.
    settings.setValue("Feedback/server", "http://feedback.example.org");
    settings.sync();
    Outcome insecure = send(FeedbackSender(KelvaneFeedback::Config::rigmere(), store), report("T"));
    EXPECT_EQ(insecure.kind, Outcome::Kind::refused);
    EXPECT_EQ(insecure.message, "The feedback service's address must be an https address.");

    settings.setValue("Feedback/server", "");
    settings.sync();
    EXPECT_EQ(KelvaneFeedback::Config::rigmere().server, KelvaneFeedback::Config::defaultServer());
    settings.remove("Feedback");
    settings.sync();
}

TEST_F(FeedbackSenderTest, OnlyTheFirstStartRunsTheResendLoop) {
    setenv("KELVANE_FEEDBACK_HOME", store.root().c_str(), 1);
    confirmReporter();
    ASSERT_TRUE(store.enqueue(report("mine", "loop-a"), std::nullopt, std::nullopt));
    ASSERT_TRUE(store.enqueue(report("not mine", "loop-b"), std::nullopt, std::nullopt));
    // A process that ended while queuing left a folder half-built.
    std::string leftover = store.outbox() + "/.building-8A1A2A33-0000-4000-8000-000000000001";
    fs::create_directory(leftover);
    std::ofstream(leftover + "/screenshot.png") << "png";
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    KelvaneFeedback::Config a("loop-a", "A", server.url());
    KelvaneFeedback::Config b("loop-b", "B", server.url());
    KelvaneFeedback::start(a);
    KelvaneFeedback::start(b);
    for (int waited = 0; waited < 3000 && store.queued("loop-a").size() == 1; waited += 20) test::spin(20);
    test::spin(100);
    unsetenv("KELVANE_FEEDBACK_HOME");
    EXPECT_THAT(submittedTitles(), ElementsAre("mine"));
    EXPECT_EQ(store.queued("loop-b").size(), 1u);
    EXPECT_FALSE(fs::exists(leftover));
}

}  // namespace
}  // namespace rigmere
