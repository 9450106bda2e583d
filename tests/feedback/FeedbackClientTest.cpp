/*
 * Drives a FeedbackClient against a test HTTPS server and checks both ends of the exchange: the
 * request as the server recorded it, and the result handed to the callback. A test sets the answer
 * with server.answer, which stays in force until it is replaced, then starts an operation through
 * the fixture's run or one of its wrappers. These block until the callback has come, so
 * server.requests() can be read straight after. Recorded requests pile up over a test, so later
 * checks look at the last one or count from a remembered position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "FeedbackTestSupport.h"
#include "feedback/FeedbackClient.h"

namespace rigmere {
namespace {

using json = nlohmann::json;
using test::HttpRequest;
using test::HttpResponse;
using test::TestHttpsServer;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Gives the top-level keys, sorted, since nlohmann's default object type orders them by name;
// nested keys are not looked at.
std::vector<std::string> keysOf(const QByteArray& body) {
    std::vector<std::string> keys;
    // The parsed value is held in a named variable because items() refers to it throughout the
    // loop. Malformed JSON throws here and fails the test.
    json object = json::parse(body.toStdString());
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Sets app, type and title and leaves the other seven fields empty.
FeedbackReport minimalReport() {
    return FeedbackReport{"rigmere", "bug", "Window closes", {}, {}, {}, {}, {}, {}, {}};
}

class FeedbackClientTest : public ::testing::Test {
protected:
    FeedbackClient client(const QString& base = {}, int timeoutMs = 5000) {
        return FeedbackClient(server.url(base), network.session(timeoutMs));
    }

    // Turns a callback operation into a plain return value: start receives the callback, and await
    // hands back what it was called with. T has to be named by the caller, as it cannot be deduced
    // from a lambda.
    template <typename T>
    FeedbackResult<T> run(const std::function<void(FeedbackClient::Done<T>)>& start) {
        auto result = test::await<FeedbackResult<T>>([&](auto done) { start(done); });
        // An empty result means that no callback came within await's limit. Throwing fails the
        // test here, where reading the empty optional would be undefined.
        if (!result) throw std::runtime_error("the client never answered");
        return *result;
    }

    FeedbackResult<int64_t> submit(const FeedbackClient& c, const FeedbackReport& report = minimalReport()) {
        return run<int64_t>([&](auto done) { c.submit(report, FeedbackAuth::reporter("tok"), done); });
    }
    FeedbackResult<FeedbackClient::Nothing> requestCode(const FeedbackClient& c) {
        return run<FeedbackClient::Nothing>([&](auto done) { c.requestCode("ann@example.org", "rigmere", done); });
    }

    test::TestNetwork network;
    TestHttpsServer server;
};

TEST_F(FeedbackClientTest, EachOperationSendsItsMethodPathAndHeaders) {
    struct Case {
        const char* base;
        const char* expectedPrefix;
    };
    // The base path may be absent, end without a slash or end with one. The last two must give the
    // same paths, such as /base/api/v1/feedback/native, with no doubled slash.
    for (Case base : {Case{"", ""}, Case{"/base", "/base"}, Case{"/base/", "/base"}}) {
        SCOPED_TRACE(base.base);
        // One body carries the keys of all the answers read here: token and email for verify, kind
        // and email for identity, url for the upload and id for the report.
        server.answer(HttpResponse::json(200, R"({"token":"t","email":"e","kind":"k","url":"u","id":1})"));
        // Requests from earlier rounds are still in the list: this is 0, then 6, then 12.
        size_t before = server.requests().size();
        FeedbackClient c = client(base.base);
        FeedbackAuth reporter = FeedbackAuth::reporter("r-123");
        FeedbackAuth bearer = FeedbackAuth::bearer("b-456");
        ASSERT_TRUE(requestCode(c).ok());
        ASSERT_TRUE(run<FeedbackClient::Verified>([&](auto done) { c.verify("e", "123456", "rigmere", {}, done); }).ok());
        ASSERT_TRUE(run<FeedbackClient::Identity>([&](auto done) { c.identity(bearer, done); }).ok());
        // forget reports no result, just that it ended, so its callback is wrapped into one that
        // yields true.
        ASSERT_TRUE(test::await<bool>([&](auto done) { c.forget(reporter, [done] { done(true); }); }));
        ASSERT_TRUE(run<std::string>([&](auto done) { c.upload("PNG", "screenshot.png", "image/png", reporter, done); }).ok());
        ASSERT_TRUE(run<int64_t>([&](auto done) { c.submit(minimalReport(), reporter, done); }).ok());

        const auto& seen = server.requests();
        // A fatal check, because the loop below indexes six entries from before.
        ASSERT_EQ(seen.size(), before + 6);
        struct Expected {
            const char* method;
            const char* path;
            const char* authorization;  // null: none
            const char* contentType;    // null: none; "multipart": the form type
        };
        // Kept in the order of the calls above, since entry i is compared with request before + i.
        const Expected expected[] = {
            {"POST", "/api/v1/feedback/reporter/code", nullptr, "application/json"},
            {"POST", "/api/v1/feedback/reporter/verify", nullptr, "application/json"},
            {"GET", "/api/v1/feedback/reporter/me", "Bearer b-456", nullptr},
            {"DELETE", "/api/v1/feedback/reporter/token", "Reporter r-123", nullptr},
            {"POST", "/api/v1/feedback/native/attachment", "Reporter r-123", "multipart"},
            {"POST", "/api/v1/feedback/native", "Reporter r-123", "application/json"},
        };
        for (size_t i = 0; i < 6; ++i) {
            const HttpRequest& request = seen[before + i];
            SCOPED_TRACE(expected[i].path);
            EXPECT_EQ(request.method, expected[i].method);
            EXPECT_EQ(request.path, QByteArray(base.expectedPrefix) + expected[i].path);
            if (expected[i].authorization) {
                EXPECT_EQ(request.header("Authorization"), expected[i].authorization);
            } else {
                EXPECT_FALSE(request.hasHeader("Authorization"));
            }
            if (!expected[i].contentType) {
                EXPECT_FALSE(request.hasHeader("Content-Type"));
                EXPECT_TRUE(request.body.isEmpty());
            } else if (QByteArray(expected[i].contentType) == "multipart") {
                // The boundary differs from one upload to the next, so just the fixed start is
                // compared here; the upload test below checks the rest.
                EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary=KelvaneFeedback-"));
            } else {
                EXPECT_EQ(request.header("Content-Type"), expected[i].contentType);
            }
            EXPECT_FALSE(request.hasHeader("Cookie"));
        }
    }
}

TEST_F(FeedbackClientTest, JsonBodiesHoldExactlyTheirKeys) {
    FeedbackClient c = client();
    server.answer(HttpResponse::json(200, R"({"token":"t","email":"e"})"));
    // Returns the body the client sent and drops the result, as this test is about what goes out.
    auto verify = [&](std::optional<std::string> name) {
        run<FeedbackClient::Verified>([&](auto done) { c.verify("ann@example.org", "0042", "rigmere", name, done); });
        return json::parse(server.requests().back().body.toStdString());
    };
    // Comparing whole objects makes an extra key fail too, so an unset name has to be left out
    // rather than sent as null. An empty name counts as unset.
    EXPECT_EQ(verify(std::nullopt), (json{{"email", "ann@example.org"}, {"code", "0042"}, {"app", "rigmere"}}));
    EXPECT_EQ(verify(""), (json{{"email", "ann@example.org"}, {"code", "0042"}, {"app", "rigmere"}}));
    // The client does not trim: two spaces are a name to it. Blank names are dropped a level up,
    // by the model.
    EXPECT_EQ(verify("  ")["name"], "  ");

    requestCode(c);
    EXPECT_EQ(json::parse(server.requests().back().body.toStdString()),
              (json{{"email", "ann@example.org"}, {"app", "rigmere"}}));

    server.answer(HttpResponse::json(201, R"({"id":7})"));
    ASSERT_TRUE(submit(c).ok());
    // The seven empty fields must leave no key behind, neither null nor an empty string.
    EXPECT_THAT(keysOf(server.requests().back().body), UnorderedElementsAre("app", "type", "title"));
    EXPECT_FALSE(server.requests().back().body.contains('\n'));

    // Filled by position, with a different value in each field, so two fields swapped on the way
    // to their keys would show in the comparison.
    FeedbackReport full{"rigmere", "feature", "T", "Compare", "E", "A", "U", "D", "https://s", "https://l"};
    ASSERT_TRUE(submit(c, full).ok());
    EXPECT_EQ(json::parse(server.requests().back().body.toStdString()),
              (json{{"app", "rigmere"}, {"type", "feature"}, {"title", "T"}, {"where_text", "Compare"},
                    {"expected", "E"}, {"actual", "A"}, {"use_case", "U"}, {"diagnostics", "D"},
                    {"screenshot_url", "https://s"}, {"log_url", "https://l"}}));
}

TEST_F(FeedbackClientTest, UploadSendsOneFilePartWithAFreshBoundary) {
    FeedbackClient c = client();
    server.answer(HttpResponse::json(201, R"({"url":"https://files.example/1"})"));
    // The length is given because the data holds a zero byte; without it the array would end after
    // the first six bytes. The two hyphens at the end resemble the start of a boundary line and
    // must arrive unchanged.
    QByteArray data("\x89PNG\r\n\x00\x01--", 10);
    auto uploaded = run<std::string>(
        [&](auto done) { c.upload(data, "screenshot.png", "image/png", FeedbackAuth::reporter("tok"), done); });
    ASSERT_TRUE(uploaded.ok());
    EXPECT_EQ(uploaded.value(), "https://files.example/1");
    run<std::string>([&](auto done) { c.upload("log", "log.txt", "text/plain", FeedbackAuth::reporter("tok"), done); });

    // Taken after both uploads, so no later request can move the list's storage under this
    // reference.
    const HttpRequest& first = server.requests()[0];
    QByteArray contentType = first.header("Content-Type");
    // The boundary is read from the header and then used to build the expected body, so header and
    // body have to agree on it.
    QByteArray boundary = contentType.mid(QByteArray("multipart/form-data; boundary=").size());
    // A UUID in upper-case hex without braces: groups of 8, 4, 4, 4 and 12 digits after the fixed
    // word.
    EXPECT_TRUE(QRegularExpression("^KelvaneFeedback-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(QString::fromLatin1(boundary))
                    .hasMatch())
        << boundary.toStdString();
    // The body byte for byte: two hyphens and the boundary, the part's headers, an empty line, the
    // data, and a closing line with two more hyphens after the boundary. Line ends are CR LF, as
    // multipart bodies require.
    QByteArray expected = "--" + boundary +
                          "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"screenshot.png\"\r\n"
                          "Content-Type: image/png\r\n\r\n" +
                          data + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(first.body, expected);
    EXPECT_NE(server.requests()[1].header("Content-Type"), contentType);
}

TEST_F(FeedbackClientTest, AnswersBecomeResultsOrRefusals) {
    const std::string unreadable = "Kelvane answered in a way this version doesn't understand.";
    const std::string busy = "Kelvane couldn't take it just now. Try again in a moment.";
    struct Case {
        int status;
        const char* body;
        std::optional<int64_t> id;  // set: success with this id
        // The status the failure carries. It differs from the server's when a success cannot be
        // read: a 201 with an empty body is reported as 200.
        int refusedStatus;
        std::string message;
    };
    // Three rules are at work. A success needs an object with a whole number under id; the string
    // "41" is not converted, and a bare array is not searched. A refusal whose detail is a string
    // with text in it shows that string, untrimmed. Otherwise the status picks the sentence: 422
    // asks to check the fields, 503 says the service couldn't take it, and the rest, 307 and 600
    // among them, name their number.
    const Case cases[] = {
        {200, R"({"id":41,"extra":true})", 41, 0, ""},
        {201, "", {}, 200, unreadable},
        {204, "", {}, 200, unreadable},
        {201, R"({"id":"41"})", {}, 200, unreadable},
        {201, R"([41])", {}, 200, unreadable},
        {400, "", {}, 400, "Something went wrong (400). Try again in a moment."},
        {404, R"({"detail":"Not Found"})", {}, 404, "Not Found"},
        {422, R"({"detail":" Title too short "})", {}, 422, " Title too short "},
        {422, R"({"detail":[{"loc":["title"],"msg":"short"}]})", {}, 422, "Check the fields and try again."},
        {422, R"({"detail":""})", {}, 422, "Check the fields and try again."},
        {503, "<html><body>Bad gateway</body></html>", {}, 503, busy},
        {600, "", {}, 600, "Something went wrong (600). Try again in a moment."},
        {401, R"({"error":"no"})", {}, 401, "Something went wrong (401). Try again in a moment."},
        {401, R"({"detail":"Token expired."})", {}, 401, "Token expired."},
        {429, R"({"detail":5})", {}, 429, "Something went wrong (429). Try again in a moment."},
        {307, "", {}, 307, "Something went wrong (307). Try again in a moment."},
    };
    FeedbackClient c = client();
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.status) + " " + tc.body);
        server.answer(HttpResponse::json(tc.status, tc.body));
        FeedbackResult<int64_t> result = submit(c);
        if (tc.id) {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.value(), *tc.id);
        } else {
            ASSERT_TRUE(result.failure());
            // Compares status and message together, so a right sentence under a wrong status still
            // fails.
            EXPECT_EQ(*result.failure(), FeedbackFailure::refused(tc.refusedStatus, tc.message));
        }
    }
    // An empty success is enough where the answer is ignored.
    server.answer(HttpResponse::json(204, ""));
    EXPECT_TRUE(requestCode(c).ok());
}

TEST_F(FeedbackClientTest, AnswerRecordsNeedTheirKeysAndTypes) {
    FeedbackClient c = client();
    auto verify = [&](const char* body) {
        server.answer(HttpResponse::json(200, body));
        return run<FeedbackClient::Verified>([&](auto done) { c.verify("e", "c", "a", {}, done); });
    };
    // A null name is the same as a missing one.
    EXPECT_EQ(verify(R"({"token":"t","email":"e@x.org","name":null})").value(),
              (FeedbackClient::Verified{"t", "e@x.org", std::nullopt}));
    EXPECT_EQ(verify(R"({"token":"t","email":"e@x.org","name":"Ann"})").value(),
              (FeedbackClient::Verified{"t", "e@x.org", "Ann"}));
    // A name of the wrong type spoils the whole answer instead of being dropped, and a missing
    // token does the same.
    EXPECT_TRUE(verify(R"({"token":"t","email":"e@x.org","name":3})").failure());
    EXPECT_TRUE(verify(R"({"email":"e@x.org"})").failure());

    // Here the name key is absent altogether, which is allowed.
    server.answer(HttpResponse::json(200, R"({"kind":"reporter","email":"e@x.org"})"));
    auto identity = run<FeedbackClient::Identity>([&](auto done) { c.identity(FeedbackAuth::reporter("t"), done); });
    EXPECT_EQ(identity.value(), (FeedbackClient::Identity{"reporter", "e@x.org", std::nullopt}));
    server.answer(HttpResponse::json(200, R"({"url":7})"));
    auto upload = run<std::string>([&](auto done) { c.upload("x", "log.txt", "text/plain", FeedbackAuth::reporter("t"), done); });
    EXPECT_EQ(*upload.failure(), FeedbackFailure::refused(200, "Kelvane answered in a way this version doesn't understand."));
}

TEST_F(FeedbackClientTest, AnswersPastTheLimitAreNotRead) {
    FeedbackClient c = client();
    // The padding alone is as long as the limit, and the JSON around it adds 17 bytes. The body is
    // otherwise well formed with a usable id, so its size is the one reason to turn it down.
    QByteArray huge = R"({"id":1,"pad":")" + QByteArray(FeedbackSession::answerLimit, 'x') + R"("})";
    server.answer(HttpResponse::json(201, huge));
    EXPECT_EQ(*submit(c).failure(), FeedbackFailure::refused(200, "Kelvane answered in a way this version doesn't understand."));
    // A refusal past the limit keeps its status but loses its body: the detail "long" is not
    // shown, and the sentence for 422 takes its place.
    server.answer(HttpResponse::json(422, R"({"detail":"long","pad":")" + QByteArray(FeedbackSession::answerLimit, 'x') + R"("})"));
    EXPECT_EQ(*submit(c).failure(), FeedbackFailure::refused(422, "Check the fields and try again."));
}

TEST_F(FeedbackClientTest, UnreachableServersAreOffline) {
    // "Refused" here means the connection, not the answer: no status exists, so the result is
    // offline rather than a failure with a number.
    FeedbackClient refused(QUrl(QString("https://127.0.0.1:%1").arg(test::closedPort())), network.session());
    EXPECT_TRUE(submit(refused).isOffline());

    // A dropped connection is offline, and a report is never sent again by
    // the network layer behind the sender's back.
    server.answer(HttpResponse::hangUp());
    EXPECT_TRUE(submit(client()).isOffline());
    // One request was recorded, so the server had the report before it hung up; a second entry
    // would be a repeat.
    EXPECT_EQ(server.requests().size(), 1u);

    // The client's own clock ends a silent exchange; nothing else would.
    server.answer(HttpResponse::silence());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(submit(client({}, 300)).isOffline());
    // The lower bound tells a time-out from a connection that failed at once.
    EXPECT_GE(clock.elapsed(), 250);  // Qt's timers may fire a little early
}

// The time-out is the time allowed without progress: an upload that takes
// longer than it but keeps moving arrives whole, and one that stops moving
// is cut. The server reads steadily, far more often than the time-out.
TEST_F(FeedbackClientTest, ASlowLinkIsNotCutWhileBytesMoveButAStalledOneIs) {
    // These figures depend on each other. At 128 KiB every 20 ms the 12 MiB upload below needs 96
    // reads, about 1920 ms, which is longer than the 1500 ms time-out, while the gap between two
    // reads is a small part of it. A change to one figure has to keep both relations, or the slow
    // upload no longer shows that progress extends the time.
    constexpr int timeoutMs = 1500;
    constexpr qint64 perTick = 128 * 1024;
    constexpr int tickMs = 20;
    server.answer(HttpResponse::json(201, R"({"url":"https://files.example/1"})"));
    server.readSlowly(perTick, tickMs);
    // About twice the time-out at the server's pace.
    QByteArray screenshot(12 * 1024 * 1024, 'p');
    FeedbackClient c = client({}, timeoutMs);
    // Captures c by reference, so once c is assigned again further down, the same lambda uploads
    // to the stalling server. It calls await directly for a limit of two minutes, and the optional
    // it returns is empty if even that runs out.
    auto upload = [&] {
        return test::await<FeedbackResult<std::string>>(
            [&](auto done) { c.upload(screenshot, "screenshot.png", "image/png", FeedbackAuth::reporter("t"), done); },
            120'000);
    };
    QElapsedTimer clock;
    clock.start();
    std::optional<FeedbackResult<std::string>> slow = upload();
    ASSERT_TRUE(slow);
    ASSERT_TRUE(slow->ok()) << (slow->isOffline() ? "offline" : "refused");
    EXPECT_EQ(slow->value(), "https://files.example/1");
    // Without this check the test could pass on a link too fast to say anything about the
    // time-out.
    EXPECT_GT(clock.elapsed(), timeoutMs);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].body.contains(screenshot));

    // The same link stops after a megabyte and never answers: offline once
    // nothing has moved for the time-out and the time a third of the
    // system's send buffer takes at the floor rate, here 1 MiB/s.
    TestHttpsServer stalling;
    stalling.readSlowly(perTick, tickMs, 1024 * 1024);
    FeedbackSession stalledSession = network.session(timeoutMs);
    // The floor rate goes into the time allowed for bytes the system still holds, so it is set
    // before the client is built from this session.
    stalledSession.floorRate = 1024 * 1024;
    c = FeedbackClient(stalling.url(), stalledSession);
    std::optional<FeedbackResult<std::string>> stalled = upload();
    ASSERT_TRUE(stalled);
    EXPECT_TRUE(stalled->isOffline());
    EXPECT_EQ(stalling.bytesReceived(), 1024 * 1024);
    // A request is listed once it is complete, so a megabyte was received and yet nothing is
    // listed.
    EXPECT_TRUE(stalling.requests().empty());
    // The cut connection is reset with what the system still held of the
    // upload: the server learns at once that it ended, as at a quit, rather
    // than holding it open for bytes that will not come.
    EXPECT_TRUE(test::waitUntil([&] { return stalling.connectionsGoneAtTheSystem() == 1; }, 10'000));
}

// The machine is online and the service answered with a certificate that is
// not trusted: a refusal that says so, never "no internet connection".
TEST_F(FeedbackClientTest, AnUntrustedCertificateIsRefusedAndSendsNothing) {
    // The same server as in the other tests, but judged by the system's trust settings, which do
    // not cover its certificate.
    FeedbackClient c(server.url(), network.session(5000, test::Trust::system));
    const FeedbackResult<int64_t> result = submit(c);
    EXPECT_FALSE(result.isOffline());
    ASSERT_TRUE(result.transportError());
    EXPECT_EQ(result.transportError()->cause, FeedbackTransportError::Cause::transport);
    const std::string said = result.transportError()->description;
    // The fixed opening and the final full stop are checked, and the reason between them is left
    // open. The apostrophe is the typographic one, U+2019.
    EXPECT_TRUE(said.starts_with("The feedback service\u2019s certificate was refused. ")) << said;
    EXPECT_TRUE(said.ends_with(".")) << said;
    EXPECT_EQ(said.find("internet"), std::string::npos) << said;
    // A handshake that began proves that the server was reached; the zero below shows that no
    // request data followed it.
    EXPECT_GE(server.handshakesStarted(), 1);
    EXPECT_EQ(server.bytesReceived(), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FeedbackClientTest, ACancelPassesThrough) {
    server.answer(HttpResponse::silence());
    FeedbackClient c = client();
    // Lives outside the lambda because the timer below holds a reference to it and fires after the
    // lambda has returned.
    FeedbackCall call;
    auto result = test::await<FeedbackResult<int64_t>>([&](auto done) {
        call = c.submit(minimalReport(), FeedbackAuth::reporter("t"), done);
        // The server stays silent and the time-out is 5000 ms, so at 100 ms it is the cancel that
        // ends the call.
        QTimer::singleShot(100, [&call] { call.cancel(); });
    });
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->transportError());
    EXPECT_EQ(result->transportError()->cause, FeedbackTransportError::Cause::cancelled);
    EXPECT_FALSE(result->isOffline());
}

TEST_F(FeedbackClientTest, RedirectsAreRefusedAndNotFollowed) {
    // A second server, so a client that followed the redirect would leave a trace there.
    TestHttpsServer elsewhere;
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        HttpResponse redirect = HttpResponse::json(status, "");
        redirect.headers.append({"Location", elsewhere.url("/api/v1/feedback/native").toEncoded()});
        server.answer(redirect);
        FeedbackResult<int64_t> result = submit(client());
        ASSERT_TRUE(result.failure());
        EXPECT_EQ(result.failure()->status, status);
    }
    // A connection begun in the background would need the event loop to run before it showed.
    test::spin(50);
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_EQ(elsewhere.handshakesStarted(), 0);
}

TEST_F(FeedbackClientTest, NothingIsSentThatCannotBeSentSafely) {
    // The scheme changes while host and port still lead to the test server, so anything sent would
    // be noticed.
    FeedbackClient plain(QUrl(server.url().toString().replace("https:", "http:")), network.session());
    auto insecure = submit(plain);
    ASSERT_TRUE(insecure.transportError());
    EXPECT_EQ(insecure.transportError()->cause, FeedbackTransportError::Cause::unusableAddress);

    FeedbackReport broken = minimalReport();
    // The byte 0xFF occurs nowhere in valid UTF-8, and nlohmann throws by default when asked to
    // write such text. The client has to turn this into an ordinary result through the callback.
    broken.title = "bad \xFF byte";
    auto unencodable = submit(client(), broken);
    ASSERT_TRUE(unencodable.transportError());
    EXPECT_EQ(unencodable.transportError()->cause, FeedbackTransportError::Cause::unencodable);

    test::spin(20);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(server.handshakesStarted(), 0);
}

TEST_F(FeedbackClientTest, ForgetEndsNormallyWhateverHappens) {
    FeedbackClient refused(QUrl(QString("https://127.0.0.1:%1").arg(test::closedPort())), network.session());
    // The inner callback copies done, as it may be called after the lambda around it has returned.
    EXPECT_TRUE(test::await<bool>([&](auto done) { refused.forget(FeedbackAuth::reporter("t"), [done] { done(true); }); }));
    // A server error with a body that is not JSON must make no difference, since forget passes no
    // result on.
    server.answer(HttpResponse::json(500, "oops"));
    FeedbackClient c = client();
    EXPECT_TRUE(test::await<bool>([&](auto done) { c.forget(FeedbackAuth::reporter("t"), [done] { done(true); }); }));
}

TEST(FeedbackClientMessage, DetailStringsWinOverStatusSentences) {
    EXPECT_EQ(FeedbackClient::message(R"({"detail":"Slow down."})", 429), "Slow down.");
    // An object under detail is no sentence to show, so the status decides: 500 and 599 share the
    // busy sentence, while 600 in the table above falls outside it.
    EXPECT_EQ(FeedbackClient::message(R"({"detail":{"x":1}})", 500),
              "Kelvane couldn't take it just now. Try again in a moment.");
    EXPECT_EQ(FeedbackClient::message("not json", 0), "Something went wrong (0). Try again in a moment.");
    EXPECT_EQ(FeedbackClient::message(R"(["detail"])", 599), "Kelvane couldn't take it just now. Try again in a moment.");
}

// The path is appended to the base. Resolving it as an absolute reference would replace /base
// instead of following it.
TEST(FeedbackClientEndpoint, KeepsTheBasePath) {
    EXPECT_EQ(FeedbackClient::endpoint(QUrl("https://h.example"), "/api/v1/feedback/native").toString(),
              "https://h.example/api/v1/feedback/native");
    EXPECT_EQ(FeedbackClient::endpoint(QUrl("https://h.example/base"), "/api/v1/feedback/native").toString(),
              "https://h.example/base/api/v1/feedback/native");
}

}  // namespace
}  // namespace rigmere
