/*
 * Runs FeedbackModel through its steps, from email and code to report, sending, filed or queued,
 * against a scripted test service and a store in a temporary folder. Tests prepare the store, run
 * an operation to its end, then compare the model's step and message, the requests the server saw,
 * and what is left in the store. Some leave the operation unfinished on purpose, to see what
 * happens when the user, the keyring or the application's end comes first. The shared session is
 * global state, installed by the fixture for each test and replaced afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "FeedbackTestSupport.h"
#include "feedback/FeedbackModel.h"
#include "feedback/FeedbackSecrets.h"

namespace rigmere {
namespace {

using json = nlohmann::json;
using test::HttpRequest;
using test::HttpResponse;
using Kind = FeedbackModel::Step::Kind;

// A feedback service: codes are always sent, "123456" confirms, "/me"
// answers by the token shown, reports are numbered from 7. A test can script
// the next answers per path.
class FeedbackModelTest : public ::testing::Test {
protected:
    // The handler captures this, which holds because the server is a member and goes with the
    // fixture.
    FeedbackModelTest() {
        FeedbackSession::setShared(network.session(3000));
        server.setHandler([this](const HttpRequest& request) {
            const std::string path = request.path.toStdString();
            // Scripted answers are used up in order, one for each request to exactly that path;
            // when the queue is empty, the defaults below apply again.
            if (auto it = scripted.find(path); it != scripted.end() && !it->second.empty()) {
                HttpResponse next = it->second.front();
                it->second.pop_front();
                return next;
            }
            if (path.ends_with("/reporter/code")) return HttpResponse::json(200, "{}");
            if (path.ends_with("/reporter/verify")) {
                json body = json::parse(request.body.toStdString());
                if (body["code"] != "123456") return HttpResponse::json(400, R"({"detail":"That code didn't work."})");
                return HttpResponse::json(200, R"({"token":"new-token","email":"ann@example.org","name":"Ann"})");
            }
            if (path.ends_with("/reporter/me")) {
                if (request.header("authorization") == "Bearer app-token")
                    return HttpResponse::json(200, R"({"kind":"app","email":"app@example.org","name":"App User"})");
                // Any other credential counts as the reporter's. The name differs from the stored
                // "Ann", so a test can tell that this answer was used.
                return HttpResponse::json(200, R"({"kind":"reporter","email":"ann@example.org","name":"Ann B"})");
            }
            if (path.ends_with("/reporter/token")) return HttpResponse::json(204, "");
            if (path.ends_with("/native")) return HttpResponse::json(201, "{\"id\":" + QByteArray::number(nextId++) + "}");
            // Attachment uploads land here too, as their path ends in /attachment and not in
            // /native.
            return HttpResponse::json(404, "");
        });
    }
    // Runs before the members are destroyed, so the session made from this fixture's network is
    // replaced before the network goes.
    ~FeedbackModelTest() override { FeedbackSession::setShared(FeedbackSession{}); }

    KelvaneFeedback::Config config() const { return KelvaneFeedback::Config("rigmere", "Rigmere", server.url()); }
    KelvaneFeedback::Config withAppToken() const {
        KelvaneFeedback::Config c = config();
        // With a token from this function, the model prefers the application's sign-in to a stored
        // reporter.
        c.accessToken = [] { return std::optional<std::string>("app-token"); };
        return c;
    }
    // Takes the path without a leading slash, because it builds the full key: reporter/me becomes
    // /api/v1/feedback/reporter/me. requestsTo matches an ending instead and is called with the
    // slash.
    void script(const std::string& pathEnd, HttpResponse response) {
        scripted["/api/v1/feedback/" + pathEnd].push_back(std::move(response));
    }
    void confirmReporter() { store.saveReporter({"ann@example.org", "Ann", "reporter-token"}); }

    // Runs an operation to its end.
    static void run(const std::function<void(FeedbackModel::Done)>& operation) {
        // An operation that never calls back yields an empty optional, taken as false, and the
        // throw below then fails the test.
        bool finished = test::await<bool>([&](auto done) { operation([done] { done(true); }); }).value_or(false);
        if (!finished) throw std::runtime_error("the operation never ended");
    }
    // Returns copies, so a result stays as it was while more requests come in.
    std::vector<HttpRequest> requestsTo(const std::string& pathEnd) const {
        std::vector<HttpRequest> found;
        for (const HttpRequest& r : server.requests())
            if (r.path.toStdString().ends_with(pathEnd)) found.push_back(r);
        return found;
    }
    // Needs a report to have arrived, since back() on an empty list is undefined.
    json lastReport() const { return json::parse(requestsTo("/native").back().body.toStdString()); }
    void queueOne(const std::string& title) {
        FeedbackReport r;
        r.app = "rigmere";
        r.type = "bug";
        r.title = title;
        // A failure here ends this helper, not the test that called it.
        ASSERT_TRUE(store.enqueue(r, std::nullopt, std::nullopt));
    }

    test::TestNetwork network;
    test::TestHttpsServer server;
    QTemporaryDir folder;
    // Initialised from folder's path, so folder must stay declared above it.
    FeedbackStore store{folder.path().toStdString()};
    std::map<std::string, std::deque<HttpResponse>> scripted;
    int nextId = 7;
};

TEST_F(FeedbackModelTest, FirstStepFollowsTheCredentialAtHand) {
    EXPECT_EQ(FeedbackModel(config(), {}, store).step().kind, Kind::email);

    FeedbackModel signedIn(withAppToken(), {}, store);
    EXPECT_EQ(signedIn.step().kind, Kind::report);
    EXPECT_TRUE(signedIn.signedInToApp());
    // The config supplies a token without a name or address, so there is nothing to show yet.
    EXPECT_EQ(signedIn.sendingAs(), "");

    // Saved before the next model is built, as the first step is chosen at construction.
    confirmReporter();
    FeedbackModel known(config(), {}, store);
    EXPECT_EQ(known.step().kind, Kind::report);
    EXPECT_EQ(known.email(), "ann@example.org");
    EXPECT_EQ(known.sendingAs(), "Ann · ann@example.org");
    // Without a name the address stands alone, with no dot in front.
    EXPECT_EQ(FeedbackModel::label(std::string(), "a@b.c"), "a@b.c");
}

TEST_F(FeedbackModelTest, DraftTakesTheSuggestedPlaceOnlyWhenItHasNone) {
    KelvaneFeedback::Config c = config();
    c.whereText = [] { return std::optional<std::string>("Compare window"); };
    EXPECT_EQ(FeedbackModel(c, {}, store).draft().whereText, "Compare window");
    // A place in the saved draft wins over the suggestion. Drafts are kept by app id, hence
    // "rigmere" when saving.
    FeedbackDraft saved;
    saved.whereText = "Sidebar";
    store.saveDraft(saved, "rigmere");
    EXPECT_EQ(FeedbackModel(c, {}, store).draft().whereText, "Sidebar");
}

TEST_F(FeedbackModelTest, AddressIsTrimmedAndCheckedBeforeAnyRequest) {
    FeedbackModel model(config(), {}, store);
    // The check is loose. The second entry has no dot and the last has no @, while the address
    // tried after the loop passes with its dot in front of the @.
    for (const char* bad : {"ann", "ann@example", "  ann.example.org "}) {
        model.setEmail(bad);
        run([&](auto done) { model.askForCode(done); });
        EXPECT_EQ(model.message(), "Enter a full email address.") << bad;
        EXPECT_FALSE(model.busy());
    }
    EXPECT_TRUE(requestsTo("/reporter/code").empty());

    model.setEmail("  first.last@example \n");
    run([&](auto done) { model.askForCode(done); });
    ASSERT_EQ(requestsTo("/reporter/code").size(), 1u);
    EXPECT_EQ(json::parse(requestsTo("/reporter/code")[0].body.toStdString())["email"], "first.last@example");
    EXPECT_EQ(model.step().kind, Kind::code);
    EXPECT_EQ(model.pendingEmail(), "first.last@example");
    // The field keeps what was typed, spaces and all; the pending address is the trimmed one.
    EXPECT_EQ(model.email(), "  first.last@example \n");
    EXPECT_EQ(model.message(), std::nullopt);
}

TEST_F(FeedbackModelTest, CodeRequestFailuresKeepTheStepAndSaySo) {
    FeedbackModel model(config(), {}, store);
    model.setEmail("ann@example.org");
    script("reporter/code", HttpResponse::json(429, R"({"detail":"Too many codes. Wait a minute."})"));
    run([&](auto done) { model.askForCode(done); });
    EXPECT_EQ(model.step().kind, Kind::email);
    EXPECT_EQ(model.message(), "Too many codes. Wait a minute.");
    EXPECT_FALSE(model.busy());

    // The request ends offline, so the message speaks of the connection and promises that the text
    // is kept.
    KelvaneFeedback::Config closed("rigmere", "Rigmere", QUrl("https://127.0.0.1:" + QString::number(test::closedPort())));
    FeedbackModel offline(closed, {}, store);
    offline.setEmail("ann@example.org");
    run([&](auto done) { offline.askForCode(done); });
    EXPECT_EQ(offline.message(), "No internet connection. What you typed is kept; try again when you're back online.");

}

// What the form shows of a person's name and address and of a refusal: each
// name isolated on its own, so an override turns nothing beyond it; the
// refusal guarded, its override gone.
TEST_F(FeedbackModelTest, ShownLinesKeepEachNameToItself) {
    // Right-to-left override, first strong isolate and pop directional isolate. The last two form
    // a pair that confines an override to the text between them.
    const std::string rlo = "\u202E", fsi = "\u2068", pdi = "\u2069";
    store.saveReporter({"ann@" + rlo + "gro.elpmaxe", "Ann " + rlo + "B\a", "token"});
    FeedbackModel model(config(), {}, store);
    // Switches the credential check off, as its answer would replace the name under test.
    model.checksIdentity = false;
    ASSERT_EQ(model.step().kind, Kind::report);
    // The bell turns into U+FFFD while the override stays, held in by the isolate. Name and
    // address get a pair each, so the dot between them keeps its place.
    EXPECT_EQ(model.sendingAsLine().text(), "Sending as " + fsi + "Ann " + rlo + "B\uFFFD" + pdi + " \u00B7 " + fsi +
                                                "ann@" + rlo + "gro.elpmaxe" + pdi);
    EXPECT_EQ(model.sendingAs(), "Ann " + rlo + "B\a \u00B7 ann@" + rlo + "gro.elpmaxe") << "the model keeps it as given";

    // Puts the address in directly, without a request, since codeNote shows the pending one.
    model.setPendingEmail("ann@" + rlo + "gro.elpmaxe");
    EXPECT_EQ(model.codeNote().text(),
              "We sent a code to " + fsi + "ann@" + rlo + "gro.elpmaxe" + pdi + ". It works for 15 minutes.");

    model.useDifferentAddress();
    model.setEmail("ann@example.org");
    // The raw string leaves both escapes to the JSON parser, so the model receives a real override
    // and a real bell.
    script("reporter/code", HttpResponse::json(422, R"({"detail":"Not \u202Ethat\u0007 one."})"));
    run([&](auto done) { model.askForCode(done); });
    ASSERT_TRUE(model.shownMessage());
    // Here the override is removed, not confined, and the bell again becomes U+FFFD.
    EXPECT_EQ(model.shownMessage()->text(), "Not that\uFFFD one.");
}

TEST_F(FeedbackModelTest, ConfirmingStoresTheReporterAndStaysBusyWhileTheOutboxGoes) {
    // These stand for reports left over from earlier; confirming the address is what sets them
    // going.
    queueOne("one");
    queueOne("two");
    queueOne("three");
    FeedbackModel model(config(), {}, store);
    EXPECT_EQ(model.waiting(), 3);
    model.setEmail("ann@example.org");
    run([&](auto done) { model.askForCode(done); });

    // The code is passed on as typed, spaces included, and the service judges it. A wrong one
    // leaves the step at code for another try.
    model.setCode(" 12345 ");
    run([&](auto done) { model.confirmCode(done); });
    EXPECT_EQ(json::parse(requestsTo("/reporter/verify")[0].body.toStdString())["code"], " 12345 ");
    EXPECT_EQ(model.message(), "That code didn't work.");
    EXPECT_EQ(model.step().kind, Kind::code);

    model.setCode("123456");
    // Three spaces count as no name, so the model drops them; the client itself would have sent
    // them.
    model.setName("   ");
    // Collects step and busy flag at each change signal. The pair looked for below, report while
    // still busy, lasts as long as the queued reports are on their way and is gone when run
    // returns, so it has to be caught in passing.
    std::vector<std::pair<Kind, bool>> seen;
    QObject::connect(&model, &FeedbackModel::changed, [&] { seen.emplace_back(model.step().kind, model.busy()); });
    run([&](auto done) { model.confirmCode(done); });
    EXPECT_FALSE(json::parse(requestsTo("/reporter/verify")[1].body.toStdString()).contains("name"));
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), std::pair{Kind::report, true}) != seen.end());
    EXPECT_EQ(model.step().kind, Kind::report);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.waiting(), 0);
    EXPECT_EQ(requestsTo("/native").size(), 3u);
    // The name comes from the service's answer, as none was typed.
    EXPECT_EQ(model.sendingAs(), "Ann · ann@example.org");
    EXPECT_EQ(store.reporter(), (StoredReporter{"ann@example.org", "Ann", "new-token"}));
}

TEST_F(FeedbackModelTest, CredentialChecks) {
    // The application's token refused, a stored reporter taken instead.
    confirmReporter();
    // One scripted refusal: the first request, with the application's token, takes it, and the
    // second, with the reporter's, gets the default answer.
    script("reporter/me", HttpResponse::json(401, ""));
    FeedbackModel fallback(withAppToken(), {}, store);
    run([&](auto done) { fallback.checkIdentity(done); });
    EXPECT_FALSE(fallback.signedInToApp());
    EXPECT_EQ(fallback.step().kind, Kind::report);
    EXPECT_EQ(fallback.sendingAs(), "Ann B · ann@example.org");
    ASSERT_EQ(requestsTo("/reporter/me").size(), 2u);
    EXPECT_EQ(requestsTo("/reporter/me")[1].header("authorization"), "Reporter reporter-token");

    // The stored reporter refused: forgotten, no message.
    script("reporter/me", HttpResponse::json(401, ""));
    FeedbackModel refused(config(), {}, store);
    run([&](auto done) { refused.checkIdentity(done); });
    EXPECT_EQ(refused.step().kind, Kind::email);
    EXPECT_EQ(refused.message(), std::nullopt);
    EXPECT_EQ(store.reporter(), std::nullopt);

    // Saved again, because the refusal above removed it.
    confirmReporter();
    // A 403 also leads back to the email step, but its detail is shown, unlike the 401 above,
    // which passes without a message.
    script("reporter/me", HttpResponse::json(403, R"({"detail":"This address is blocked."})"));
    FeedbackModel blocked(config(), {}, store);
    run([&](auto done) { blocked.checkIdentity(done); });
    EXPECT_EQ(blocked.step().kind, Kind::email);
    EXPECT_EQ(blocked.message(), "This address is blocked.");

    confirmReporter();
    // A server error says nothing about the credential, so the reporter keeps the report step and
    // no message appears. Being offline, the next case, is treated alike.
    script("reporter/me", HttpResponse::json(500, ""));
    FeedbackModel broken(config(), {}, store);
    run([&](auto done) { broken.checkIdentity(done); });
    EXPECT_EQ(broken.step().kind, Kind::report);
    EXPECT_EQ(broken.message(), std::nullopt);

    KelvaneFeedback::Config closed("rigmere", "Rigmere", QUrl("https://127.0.0.1:" + QString::number(test::closedPort())));
    FeedbackModel offline(closed, {}, store);
    run([&](auto done) { offline.checkIdentity(done); });
    EXPECT_EQ(offline.step().kind, Kind::report);
    EXPECT_EQ(offline.message(), std::nullopt);
    EXPECT_TRUE(store.reporter());

    // With the check switched off the callback still comes, but no request goes out.
    FeedbackModel photographed(config(), {}, store);
    photographed.checksIdentity = false;
    const size_t before = server.requests().size();
    run([&](auto done) { photographed.checkIdentity(done); });
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(FeedbackModelTest, LateRefusalOfAnEarlierCredentialIsIgnored) {
    confirmReporter();
    FeedbackModel model(config(), {}, store);
    script("reporter/me", HttpResponse::json(401, ""));
    bool checked = false;
    // Returns before the answer, which needs the event loop, so the calls down to the loop below
    // all happen while the request is open.
    model.checkIdentity([&] { checked = true; });
    // Before the answer comes the user starts over and confirms a new address.
    model.useDifferentAddress();
    model.setPendingEmail("bea@example.org");
    // Sets the step by hand in place of a real code exchange.
    model.show(FeedbackModel::Step::of(Kind::code));
    store.saveReporter({"bea@example.org", std::nullopt, "bea-token"});
    // Waits at most 250 times 20 ms, five seconds.
    for (int i = 0; i < 250 && !checked; ++i) test::spin(20);
    ASSERT_TRUE(checked);
    // The 401 was meant for the first token. Applied to the present state, it would throw away the
    // new reporter and the step.
    EXPECT_EQ(model.step().kind, Kind::code);
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(store.reporter(), (StoredReporter{"bea@example.org", std::nullopt, "bea-token"}));
}

TEST_F(FeedbackModelTest, SendCleansTheReportByType) {
    confirmReporter();
    FeedbackModel model(config(), {}, store);
    // Trimmed, this is the single letter x, which does not count as a title; the two letters of
    // "ok" below do.
    model.editDraft([](FeedbackDraft& d) { d.title = " x \n"; });
    run([&](auto done) { model.send(done); });
    EXPECT_EQ(model.message(), "Give it a title.");
    EXPECT_TRUE(requestsTo("/native").empty());

    struct Case {
        std::string type;
        bool actual, useCase;
    };
    // The type decides which extra field is sent: actual for bug, use_case for feature, neither
    // for ux. Both are filled in each round, so a missing key was left out by the model.
    for (const Case& c : {Case{"bug", true, false}, Case{"feature", false, true}, Case{"ux", false, false}}) {
        model.editDraft([&](FeedbackDraft& d) {
            d.type = c.type;
            d.title = " ok ";
            // White space alone counts as empty and leaves no key.
            d.whereText = " \n\t";
            d.expected = "stays";
            d.actual = "closes";
            d.useCase = "compare";
            d.includeDetails = false;
        });
        run([&](auto done) { model.send(done); });
        json sent = lastReport();
        EXPECT_EQ(sent["title"], "ok");
        EXPECT_EQ(sent["type"], c.type);
        EXPECT_FALSE(sent.contains("where_text")) << c.type;
        EXPECT_EQ(sent["expected"], "stays");
        EXPECT_EQ(sent.contains("actual"), c.actual) << c.type;
        EXPECT_EQ(sent.contains("use_case"), c.useCase) << c.type;
        EXPECT_FALSE(sent.contains("diagnostics"));
        EXPECT_EQ(model.step().kind, Kind::filed);
        // Leaves the filed step, so the next round can edit and send again.
        model.sendAnother();
    }
    EXPECT_EQ(model.step().kind, Kind::report);
    EXPECT_TRUE(requestsTo("/attachment").empty());
}

TEST_F(FeedbackModelTest, FiledReportLeavesAnEmptyDraftWithTheChoicesKept) {
    confirmReporter();
    FeedbackModel model(config(), QByteArray("png"), store);
    // The screenshot is at hand but switched off, so no upload may be made for it.
    model.editDraft([](FeedbackDraft& d) {
        d.title = "Row closes window";
        d.includeLog = false;
        d.includeScreenshot = false;
    });
    run([&](auto done) { model.send(done); });
    EXPECT_EQ(model.step(), FeedbackModel::Step::of(Kind::filed, 7));
    // The text goes while the two switches stay off, so the next report starts with the user's
    // choices. The draft file is removed, not rewritten empty.
    EXPECT_EQ(model.draft().title, "");
    EXPECT_FALSE(model.draft().includeLog);
    EXPECT_FALSE(model.draft().includeScreenshot);
    EXPECT_TRUE(model.draft().includeDetails);
    EXPECT_FALSE(std::filesystem::exists(store.root() + "/draft-rigmere.json"));
    EXPECT_TRUE(requestsTo("/attachment").empty());
}

TEST_F(FeedbackModelTest, OfflineSendQueuesAndRecounts) {
    confirmReporter();
    queueOne("earlier");
    KelvaneFeedback::Config closed("rigmere", "Rigmere", QUrl("https://127.0.0.1:" + QString::number(test::closedPort())));
    FeedbackModel model(closed, {}, store);
    model.editDraft([](FeedbackDraft& d) { d.title = "Kept for later"; });
    // The failed send puts the report beside the one already queued, and the count is taken again:
    // one becomes two.
    run([&](auto done) { model.send(done); });
    EXPECT_EQ(model.step().kind, Kind::queued);
    EXPECT_EQ(model.waiting(), 2);
}

TEST_F(FeedbackModelTest, NoCredentialAtSendAsksToConfirmAgain) {
    confirmReporter();
    FeedbackModel model(config(), {}, store);
    // Removed behind the model's back: its step is still report, and the lack of a credential
    // comes to light in send.
    store.forgetReporter();
    model.editDraft([](FeedbackDraft& d) { d.title = "Something"; });
    run([&](auto done) { model.send(done); });
    EXPECT_EQ(model.step().kind, Kind::email);
    EXPECT_EQ(model.message(), "Confirm your email address again, then send. What you typed is kept.");
    EXPECT_EQ(model.draft().title, "Something");
}

TEST_F(FeedbackModelTest, EveryDraftChangeIsWrittenAtOnce) {
    FeedbackModel model(config(), {}, store);
    // No event loop runs between a change and the look at the file.
    for (const char* t : {"a", "ab", "abc"}) {
        model.editDraft([&](FeedbackDraft& d) { d.title = t; });
        // Read back through the store, not the model, so a change held in memory alone could not
        // pass.
        EXPECT_EQ(store.draft("rigmere").title, t);
    }
    model.editDraft([](FeedbackDraft& d) {
        d.type = "feature";
        d.includeLog = false;
    });
    EXPECT_EQ(store.draft("rigmere"), model.draft());
    // Written whole each time: nothing but the draft file in the folder.
    std::vector<std::string> names;
    // A temporary file left over from writing would show up in this list.
    for (const auto& entry : std::filesystem::directory_iterator(store.root()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"draft-rigmere.json"});
}

// The form opened anew while a send is under way deletes the earlier window
// and its model; the send still ends, and what it filed or queued is gone
// from the draft.
TEST_F(FeedbackModelTest, SendOutlivesItsModelAndClearsTheDraft) {
    confirmReporter();
    const KelvaneFeedback::Config closed("rigmere", "Rigmere",
                                         QUrl("https://127.0.0.1:" + QString::number(test::closedPort())));
    for (const bool online : {true, false}) {
        // Allocated by hand so that it can be deleted in the middle of its send.
        auto* model = new FeedbackModel(online ? config() : closed, {}, store);
        model->editDraft([](FeedbackDraft& d) { d.title = "Sent once"; });
        model->send();
        // send moves to this step before it returns. Without the check, the delete might miss the
        // send and test nothing.
        ASSERT_EQ(model->step().kind, Kind::sending);
        delete model;
        ASSERT_TRUE(FeedbackSender::waitForSends(std::chrono::seconds(10))) << online;
        EXPECT_FALSE(std::filesystem::exists(store.root() + "/draft-rigmere.json")) << online;
        EXPECT_EQ(FeedbackModel(config(), {}, store).draft().title, "") << online;
    }
    // One round went to the service and the other to the queue, so each report ended in one place.
    EXPECT_EQ(requestsTo("/native").size(), 1u);
    EXPECT_EQ(store.queued("rigmere").size(), 1u);
}

// What the application does before it ends: wait, at most so long, for the
// sends under way to be filed or queued.
TEST_F(FeedbackModelTest, WaitingForSendsEndsWhenEachIsFiledOrQueued) {
    confirmReporter();
    // With nothing under way the wait succeeds even at a limit of zero.
    EXPECT_TRUE(FeedbackSender::waitForSends(std::chrono::milliseconds(0)));

    FeedbackModel filed(config(), {}, store);
    filed.editDraft([](FeedbackDraft& d) { d.title = "Filed"; });
    filed.send();
    EXPECT_EQ(FeedbackSender::sendsUnderWay(), 1);
    ASSERT_TRUE(FeedbackSender::waitForSends(std::chrono::seconds(10)));
    EXPECT_EQ(filed.step(), FeedbackModel::Step::of(Kind::filed, 7));

    // A service that takes the connection and never answers: the exchange's
    // time-out makes it offline, and the report is queued.
    FeedbackSession::setShared(network.session(400));
    script("native", HttpResponse::silence());
    // Built after the 400 ms session is in place, so this send gives up well inside the wait of 20
    // seconds.
    FeedbackModel queued(config(), {}, store);
    queued.editDraft([](FeedbackDraft& d) { d.title = "Queued"; });
    queued.send();
    ASSERT_TRUE(FeedbackSender::waitForSends(std::chrono::seconds(20)));
    EXPECT_EQ(queued.step().kind, Kind::queued);
    EXPECT_EQ(store.queued("rigmere").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.root() + "/draft-rigmere.json"));

    // The wait gives up at its limit; a send dropped with the application's
    // exchanges no longer counts.
    FeedbackSession::setShared(network.session(60'000));
    // With a time-out of 60 seconds, the silence cannot end the send within the 100 ms of the
    // wait.
    script("native", HttpResponse::silence());
    FeedbackModel slow(config(), {}, store);
    slow.editDraft([](FeedbackDraft& d) { d.title = "Slow"; });
    slow.send();
    EXPECT_FALSE(FeedbackSender::waitForSends(std::chrono::milliseconds(100)));
    EXPECT_EQ(slow.step().kind, Kind::sending);
    // A draft is cleared when its report is filed or queued; this one is neither, so its text is
    // still there.
    EXPECT_EQ(slow.draft().title, "Slow");
    FeedbackExchange::endAll();
    EXPECT_EQ(FeedbackSender::sendsUnderWay(), 0);
}

// A keyring that answers only when the test lets it: the form opens on the
// stored reporter's step without waiting, and what needs the token (the
// credential check, a send) waits for the answer instead of the window.
TEST_F(FeedbackModelTest, SlowKeyringHoldsUpNothingButWhatNeedsTheToken) {
    confirmReporter();
    // Holds the callbacks of the keyring reads; a read stays open until the test calls its entry.
    std::vector<std::function<void(std::optional<std::string>)>> answers;
    // Restores the usual read on each way out, a failed assertion included. It is declared after
    // answers, so it runs before that list is destroyed, while the installed lambda still refers
    // to it.
    struct Reset {
        ~Reset() { FeedbackSecrets::useKeyringRead({}); }
    } reset;
    struct Case {
        std::optional<std::string> token;
        Kind settled;
    };
    // With its token the reporter stays; when the keyring has none, the model falls back to the
    // email step.
    for (const Case& c : {Case{"reporter-token", Kind::report}, Case{std::nullopt, Kind::email}}) {
        answers.clear();
        FeedbackSecrets::useKeyringRead([&](const std::string&, auto answer) { answers.push_back(answer); });
        FeedbackModel model(config(), {}, store);
        EXPECT_EQ(model.step().kind, Kind::report);
        EXPECT_EQ(model.sendingAs(), "Ann · ann@example.org");
        // One read has been started by now, without holding up the step or the name.
        ASSERT_EQ(answers.size(), 1u);
        bool checked = false;
        model.checkIdentity([&] { checked = true; });
        EXPECT_FALSE(checked);
        answers[0](c.token);
        for (int i = 0; i < 250 && !checked; ++i) test::spin(20);
        ASSERT_TRUE(checked);
        EXPECT_EQ(model.step().kind, c.settled) << c.token.value_or("none");
    }
    // Two rounds but one request: without a token there is nothing to ask the service about.
    ASSERT_EQ(requestsTo("/reporter/me").size(), 1u);
    EXPECT_EQ(requestsTo("/reporter/me")[0].header("authorization"), "Reporter reporter-token");

    answers.clear();
    FeedbackSecrets::useKeyringRead([&](const std::string&, auto answer) { answers.push_back(answer); });
    FeedbackModel model(config(), {}, store);
    model.editDraft([](FeedbackDraft& d) { d.title = "While the keyring thinks"; });
    bool sent = false;
    model.send([&] { sent = true; });
    EXPECT_EQ(model.step().kind, Kind::sending);
    // Still one: the send waits for the read already under way instead of starting a second.
    EXPECT_EQ(answers.size(), 1u);
    answers[0]("reporter-token");
    for (int i = 0; i < 250 && !sent; ++i) test::spin(20);
    ASSERT_TRUE(sent);
    EXPECT_EQ(model.step(), FeedbackModel::Step::of(Kind::filed, 7));
    EXPECT_EQ(requestsTo("/native")[0].header("authorization"), "Reporter reporter-token");
}

TEST_F(FeedbackModelTest, DifferentAddressForgetsTheReporterHereAndAtTheService) {
    confirmReporter();
    FeedbackModel model(config(), {}, store);
    // The token has to be taken from the stored reporter before it is forgotten, since the request
    // below still carries it.
    model.useDifferentAddress();
    EXPECT_EQ(model.step().kind, Kind::email);
    EXPECT_EQ(model.email(), "");
    EXPECT_EQ(store.reporter(), std::nullopt);
    // The local side is done at once; the request follows through the event loop and gets up to 50
    // times 20 ms, one second, to arrive.
    for (int i = 0; i < 50 && requestsTo("/reporter/token").empty(); ++i) test::spin(20);
    ASSERT_EQ(requestsTo("/reporter/token").size(), 1u);
    EXPECT_EQ(requestsTo("/reporter/token")[0].header("authorization"), "Reporter reporter-token");
}

}  // namespace
}  // namespace rigmere
