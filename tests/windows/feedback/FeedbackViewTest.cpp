/*
 * Checks the feedback form from its window down: the inputs and texts of its steps, the draft kept
 * while typing, and what becomes of a send when its window closes. The fixture's tests share a
 * local port that never answers, a network manager that counts requests and a store in a temporary
 * folder. TestSession makes its manager the shared one before any exchange starts, and at the end
 * stops the exchanges before removing it. Tests that open the form through
 * KelvaneFeedback::present set an environment variable to a temporary home first and delete the
 * shared window last.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "FieldDrop.h"
#include "Grab.h"
#include "feedback/FeedbackExchange.h"
#include "feedback/FeedbackSecrets.h"
#include "feedback/FeedbackSender.h"
#include "feedback/FeedbackSession.h"
#include "util/ShownText.h"
#include "windows/common/ShownSentence.h"
#include "windows/feedback/FeedbackView.h"
#include "windows/feedback/FeedbackWindow.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using Field = FeedbackView::Field;
using Kind = FeedbackModel::Step::Kind;

namespace {

// A TCP port on 127.0.0.1 that takes connections, counts them and never
// answers: a request to it stays under way.
class SilentServer {
public:
    SilentServer() {
        // With no port given the system picks a free one, which url() reads back, so servers of
        // several tests do not collide.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                // As children of the server the sockets stay open until it is destroyed; nothing
                // here reads from them or closes them.
                socket->setParent(&server_);
            }
        });
    }
    // The address asks for TLS but the port never takes part in a handshake, so a client connects
    // and then waits until its own timeout.
    QUrl url() const { return QUrl("https://127.0.0.1:" + QString::number(server_.serverPort())); }
    int connections = 0;

private:
    QTcpServer server_;
};

// A network access manager of the test's own, which counts the requests
// made through it as they are made.
class CountingNetwork : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    // Requests of every kind pass through this hook. The count goes up before the request is made,
    // so one that later fails or times out is counted too.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

// Every exchange of a test goes through its own manager, torn down with the
// test: its connections closed and the thread that ran them (and holds
// OpenSSL's state for them) finished, so nothing of them outlives the test.
class TestSession {
public:
    // The shared session gets a plain pointer to the manager, while this object keeps ownership
    // and deletes it. A shorter timeout makes an exchange with the silent port end sooner.
    explicit TestSession(std::chrono::milliseconds timeout = FeedbackSession::standardTimeout)
        : network(new CountingNetwork) {
        FeedbackSession session;
        session.network = network;
        session.timeout = timeout;
        FeedbackSession::setShared(session);
    }
    // The order matters: exchanges are ended and the events they posted delivered while the
    // manager still exists, and the shared session lets go of it before it is deleted. What is put
    // back is a default session, not the one before, so a TestSession made inside another should
    // last to the end of the test.
    ~TestSession() {
        FeedbackExchange::endAll();
        QCoreApplication::sendPostedEvents();
        FeedbackSession::setShared(FeedbackSession{});
        delete network;
    }
    // A copy would delete the same manager a second time.
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    CountingNetwork* network;
};

class FeedbackViewTest : public ::testing::Test {
protected:
    KelvaneFeedback::Config config() const { return KelvaneFeedback::Config("rigmere", "Rigmere", server.url()); }
    // An empty app name stands for the fixture's own config, because a default argument cannot
    // call a member function. With the identity check off, showing the form asks nothing of the
    // service, so the request counts hold only what a test sets off. The model is handed to a
    // window, and the tests delete just the window.
    FeedbackModel* model(std::optional<QByteArray> screenshot = {}, KelvaneFeedback::Config c = {"", ""}) {
        if (c.app.empty()) c = config();
        auto* m = new FeedbackModel(c, std::move(screenshot), store);
        m->checksIdentity = false;
        return m;
    }
    static std::vector<QString> labels(const FeedbackView& view) { return view.shownTexts(); }
    // Compares whole texts: a label that merely contains the wanted words does not count.
    static bool shows(const FeedbackView& view, const QString& text) {
        for (const QString& t : view.shownTexts())
            if (t == text) return true;
        return false;
    }

    // Declaration order matters: the session needs no server to start, but is torn down before it,
    // so exchanges end while the port is still open. The store takes its path from the folder,
    // which must therefore exist first.
    SilentServer server;
    TestSession session;
    QTemporaryDir folder;
    FeedbackStore store{folder.path().toStdString()};
};

TEST_F(FeedbackViewTest, ReportFieldsFollowTheType) {
    // With a reporter saved, the form opens on the report and not on the address step.
    store.saveReporter({"ann@example.org", "Ann", "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    FeedbackView& view = window->view();
    struct Case {
        std::string type;
        bool actual, useCase;
        QString expectedLabel;
    };
    // One window goes through all the types, so this also checks that fields come and go as the
    // draft's type changes.
    for (const Case& c : {Case{"bug", true, false, "What you expected"}, Case{"feature", false, true, "What you'd like to happen"},
                          Case{"ux", false, false, "What you expected"}, Case{"question", false, false, "What you expected"},
                          Case{"other", false, false, "What you expected"}}) {
        window->model().editDraft([&](FeedbackDraft& d) {
            d.type = c.type;
            // Set for every type, though only a bug shows a field for it.
            d.actual = "kept";
        });
        EXPECT_TRUE(view.input(Field::title) && view.input(Field::whereText) && view.input(Field::expected)) << c.type;
        EXPECT_EQ(view.input(Field::actual) != nullptr, c.actual) << c.type;
        EXPECT_EQ(view.input(Field::useCase) != nullptr, c.useCase) << c.type;
        EXPECT_TRUE(shows(view, c.expectedLabel)) << c.type;
    }
    // The type before this was "other", which has no such field, so the bug's new input must take
    // its text from the draft.
    window->model().editDraft([](FeedbackDraft& d) { d.type = "bug"; });
    EXPECT_EQ(static_cast<QPlainTextEdit*>(view.input(Field::actual))->toPlainText(), "kept");
    EXPECT_TRUE(shows(view, "Sending as Ann · ann@example.org"));
    EXPECT_TRUE(shows(view, "Use a Different Address"));
    delete window;
}

TEST_F(FeedbackViewTest, AttachmentsAndNotes) {
    // Blank lines and the final line break are not counted, which leaves "first" and "second". A
    // carriage return with a line feed is a single break.
    EXPECT_EQ(FeedbackView::lineCountText("first\n\nsecond\n"), "The app's recent log (2 lines)");
    EXPECT_EQ(FeedbackView::lineCountText("a\r\nb"), "The app's recent log (2 lines)");

    KelvaneFeedback::Config c = config();
    c.logTail = [] { return std::optional<std::string>("first\n\nsecond\n"); };
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    // Bytes that cannot be read as a picture give no thumbnail, yet the form opens and still lists
    // the log.
    FeedbackWindow* plain = FeedbackWindow::make(model(QByteArray("not a picture"), c));
    EXPECT_EQ(plain->findChild<QLabel*>("screenshotThumb"), nullptr);
    EXPECT_TRUE(shows(plain->view(), "The app's recent log (2 lines)"));
    delete plain;

    // The store is not emptied between turns, so the second turn finds the first report as well as
    // its own. The cases only hold in this order.
    for (const auto& [queued, note] : std::vector<std::pair<int, QString>>{
             {1, "One earlier report is waiting to send."}, {2, "2 earlier reports are waiting to send."}}) {
        FeedbackReport r{"rigmere", "bug", "queued"};
        store.enqueue(r, std::nullopt, std::nullopt);
        if (queued == 1) {
            FeedbackWindow* w = FeedbackWindow::make(model());
            EXPECT_TRUE(shows(w->view(), note));
            delete w;
        } else {
            FeedbackWindow* w = FeedbackWindow::make(model());
            EXPECT_TRUE(shows(w->view(), note));
            delete w;
        }
    }
}

// No field of the form, at any of its steps, takes a dropped file: a file
// manager's drag carries the file's address as text too, and the form would
// send it. What a field holds stays as it was.
TEST_F(FeedbackViewTest, NoFieldOfTheFormTakesADroppedFile) {
    store.saveReporter({"ann@example.org", "Ann", "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    FeedbackModel& m = window->model();
    FeedbackView& view = window->view();
    // Gives the title a value, so a field that is cleared by the drop is noticed as well as one
    // that takes the file.
    m.editDraft([](FeedbackDraft& d) { d.title = "Compare window"; });
    // Each entry starts from the state the one before it left. The report's types come first,
    // because asking for a different address leaves the report.
    const struct {
        const char* what;
        std::function<void()> reach;
    } steps[] = {
        {"the report of a bug", [&] { m.editDraft([](FeedbackDraft& d) { d.type = "bug"; }); }},
        {"the report of a feature", [&] { m.editDraft([](FeedbackDraft& d) { d.type = "feature"; }); }},
        {"the address", [&] { m.useDifferentAddress(); }},
        {"the code",
         [&] {
             m.setPendingEmail("ann@example.org");
             m.show(FeedbackModel::Step::of(Kind::code));
         }},
    };
    // The name holds U+202E, the right-to-left override, which makes its end display as "exe.txt".
    // The same data is offered to every field in turn.
    const std::unique_ptr<QMimeData> file(test::fileDrag(QStringLiteral("/home/ann/notes \u202Etxt.exe")));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.reach();
        // Fields a step lacks are skipped, so without this flag a step that showed none would pass
        // untested.
        bool anyField = false;
        for (const Field field : {Field::email, Field::name, Field::code, Field::title, Field::whereText,
                                  Field::expected, Field::actual, Field::useCase}) {
            QWidget* input = view.input(field);
            if (!input) continue;
            anyField = true;
            const std::string before = view.value(field);
            EXPECT_FALSE(test::dropOnto(*input, *file)) << "field " << int(field) << " takes the file";
            EXPECT_EQ(view.value(field), before) << "field " << int(field);
        }
        EXPECT_TRUE(anyField) << "the step shows no field";
    }
    delete window;
}

TEST_F(FeedbackViewTest, EscapeRestoresTheFocusedInputThenCloses) {
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    window->show();
    // Keys and focus need an active window; without one the checks below would say nothing about
    // the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FeedbackView& view = window->view();
    auto* title = static_cast<QLineEdit*>(view.input(Field::title));
    EXPECT_TRUE(title->hasFocus());
    QTest::keyClicks(title, "Draft");
    auto* where = static_cast<QLineEdit*>(view.input(Field::whereText));
    where->setFocus();
    QTest::keyClicks(where, "Sidebar");
    // Escape puts the focused field back to what it held on gaining focus, here nothing, and takes
    // the focus away. The title, left before that, keeps its text.
    QTest::keyClick(where, Qt::Key_Escape);
    EXPECT_EQ(window->model().draft().whereText, "");
    EXPECT_EQ(window->model().draft().title, "Draft");
    EXPECT_FALSE(where->hasFocus());
    EXPECT_TRUE(window->isVisible());
    // With no input focused any more, the key goes to the window itself, which closes.
    QTest::keyClick(window, Qt::Key_Escape);
    // It goes once the key's handler has returned.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    // The closed window still exists, so it can be photographed before the test deletes it.
    test::grabIn(*window, "feedback-report-escape", false);
    delete window;
}

TEST_F(FeedbackViewTest, PrimaryButtonWaitsForTheAnswer) {
    FeedbackWindow* window = FeedbackWindow::make(model());
    window->show();
    FeedbackView& view = window->view();
    // The focus is required only where the platform made the window active.
    EXPECT_TRUE(view.input(Field::email)->hasFocus() || !window->isActiveWindow());
    auto* email = static_cast<QLineEdit*>(view.input(Field::email));
    email->setText("ann");
    // setText does not emit textEdited as typing does, so the model is given the same text
    // directly.
    window->model().setEmail("ann");
    view.primaryButton()->click();
    EXPECT_TRUE(view.messageLabel()->isVisibleTo(window));
    EXPECT_EQ(view.messageLabel()->text(), "Enter a full email address.");
    // Spaces around the address do not make it invalid: the click starts the request.
    window->model().setEmail("  ann@example.org ");
    view.primaryButton()->click();
    EXPECT_TRUE(window->model().busy());
    EXPECT_FALSE(view.primaryButton()->isEnabled());
    // Return is the other way to submit, and it must do nothing while the first request is under
    // way.
    QTest::keyClick(email, Qt::Key_Return);
    // A second request, sent by the Return, would have been made by now.
    EXPECT_EQ(session.network->requests, 1);
    // Waits until the request has reached the port. As no answer comes, the form is still busy
    // when the pictures are taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections >= 1; }, 10000));
    for (bool dark : {false, true}) test::grabIn(*window, "feedback-email-busy", dark);
    delete window;
}

TEST_F(FeedbackViewTest, TypingIsInTheDraftFileAtOnce) {
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FeedbackView& view = window->view();
    QTest::keyClicks(view.input(Field::title), "Row");
    // The draft is read back straight after the keys, with no wait and no closing of the window in
    // between.
    EXPECT_EQ(store.draft("rigmere").title, "Row");
    view.input(Field::expected)->setFocus();
    QTest::keyClicks(view.input(Field::expected), "Stays");
    EXPECT_EQ(store.draft("rigmere").expected, "Stays");
    // The type buttons carry their type in the object name, which is how the test finds one.
    view.findChild<QPushButton*>("type-feature")->click();
    EXPECT_EQ(store.draft("rigmere").type, "feature");
    delete window;
}

// The application's loop ends when its last window closes; a report that
// was on its way then is still filed or queued, by the wait that follows.
TEST_F(FeedbackViewTest, ClosingTheLastWindowWhileSendingLeavesTheSendToEnd) {
    // The silent service's exchange ends as offline after this long.
    TestSession shortExchanges(std::chrono::milliseconds(3000));
    // shortExchanges is now the shared session, so the fixture's own counter does not see the
    // requests of this test.
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    // Windows an earlier test in this process left open would keep it going.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->hide();
    FeedbackWindow* window = FeedbackWindow::make(model());
    FeedbackModel& m = window->model();
    m.editDraft([](FeedbackDraft& d) { d.title = "Closed while sending"; });
    window->show();
    window->view().primaryButton()->click();
    ASSERT_EQ(m.step().kind, Kind::sending);
    // The step changes at the click, but the sender may take up the report a little later. Closing
    // before that would test something else.
    ASSERT_TRUE(QTest::qWaitFor([] { return FeedbackSender::sendsUnderWay() == 1; }, 10000));

    QApplication::setQuitOnLastWindowClosed(true);
    // The close has to happen inside the loop: a last window closed before exec() would have no
    // loop to end.
    QTimer::singleShot(0, window, [window] { window->close(); });
    // A watchdog: should the loop not end by itself, it exits with 1 after 20 seconds, so the 0
    // expected below can only come from an ordinary quit.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    stuck.stop();
    EXPECT_FALSE(window->isVisible());
    // The loop has ended well before the exchange's timeout, so the send is still open here.
    EXPECT_EQ(m.step().kind, Kind::sending);

    // Runs the send to its end. The silent port lets it time out, which puts the report in the
    // queue, and the draft file goes because the queue now holds the report.
    EXPECT_TRUE(FeedbackSender::waitForSends(std::chrono::seconds(20)));
    EXPECT_EQ(m.step().kind, Kind::queued);
    EXPECT_EQ(store.queued("rigmere").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.root() + "/draft-rigmere.json"));
    delete window;
}

// The keyring is asked without waiting for it: the form is up on the
// reporter's step before the keyring has answered, and settles after.
TEST_F(FeedbackViewTest, FormOpensBeforeTheKeyringAnswers) {
    store.saveReporter({"ann@example.org", "Ann", "t"});
    std::vector<std::function<void(std::optional<std::string>)>> answers;
    struct Reset {
        ~Reset() { FeedbackSecrets::useKeyringRead({}); }
    } reset;
    for (const bool tokenThere : {true, false}) {
        answers.clear();
        // The reader keeps the callback and does not answer, so the test decides when the keyring
        // replies.
        FeedbackSecrets::useKeyringRead([&](const std::string&, auto answer) { answers.push_back(answer); });
        // The manager serves both rounds, so its count starts again from zero.
        session.network->requests = 0;
        FeedbackModel* m = model();
        // The form asks whom the token belongs to as it is shown, once the
        // keyring has given the token.
        m->checksIdentity = true;
        FeedbackWindow* window = FeedbackWindow::make(m);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(shows(window->view(), "Sending as Ann · ann@example.org"));
        EXPECT_EQ(session.network->requests, 0);
        // Exactly one question was asked, which also makes answers[0] below valid.
        ASSERT_EQ(answers.size(), 1u);
        answers[0](tokenThere ? std::optional<std::string>("t") : std::nullopt);
        // With a token one identity request goes out and the form stays on the report, since the
        // port never answers. Without a token nothing is asked and the form falls back to the
        // address step.
        if (tokenThere) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return session.network->requests == 1; }, 10000));
            EXPECT_EQ(m->step().kind, Kind::report);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return m->step().kind == Kind::email; }, 10000));
            EXPECT_TRUE(window->view().input(Field::email));
            EXPECT_EQ(session.network->requests, 0);
        }
        delete window;
    }
}

TEST_F(FeedbackViewTest, StepsShowTheirTexts) {
    FeedbackModel* m = model();
    m->setPendingEmail("sam@example.com");
    m->show(FeedbackModel::Step::of(Kind::code));
    // The window is made with the model already on the code step; the later steps are switched
    // while it exists, so both ways of reaching a step are covered.
    FeedbackWindow* window = FeedbackWindow::make(m);
    EXPECT_TRUE(shows(window->view(), "We sent a code to sam@example.com. It works for 15 minutes."));
    m->show(FeedbackModel::Step::of(Kind::filed, 7));
    EXPECT_TRUE(shows(window->view(), "Thanks. It's in, as #7."));
    m->show(FeedbackModel::Step::of(Kind::queued));
    EXPECT_TRUE(shows(window->view(), "Close"));
    delete window;
}

// These tests run without a keyring, where a confirmed address lasts only
// as long as the process; the form says so instead of promising more.
TEST_F(FeedbackViewTest, TheAddressStepSaysHowLongAConfirmedAddressLasts) {
    FeedbackModel* m = model();
    m->show(FeedbackModel::Step::of(Kind::email));
    FeedbackWindow* window = FeedbackWindow::make(m);
    EXPECT_FALSE(m->keepsAddress());
    EXPECT_TRUE(shows(window->view(), "The first time, we confirm your email address with a six-digit code. With no "
                                      "keyring on this computer, the confirmed address lasts until Rigmere quits."));
    delete window;
    m = model();
    // Set before the window is made, so the step's text is built with it.
    m->assumesKeyring = true;
    m->show(FeedbackModel::Step::of(Kind::email));
    window = FeedbackWindow::make(m);
    EXPECT_TRUE(shows(window->view(), "The first time, we confirm your email address with a six-digit code. After "
                                      "that, every Kelvane app on this computer sends straight through."));
    delete window;
}

TEST_F(FeedbackViewTest, PhotographsEveryStepWithoutTheUsersStoreOrTheService) {
    QTemporaryDir out;
    // Neither "a" nor "b" exists yet, so photograph has to create both levels.
    const std::string folder = out.path().toStdString() + "/a/b";
    const std::string userStore = FeedbackStore::standard().root();
    // Noted beforehand and compared at the end, so the test works whether or not the user already
    // has a store.
    const bool storeExisted = std::filesystem::exists(userStore);
    KelvaneFeedback::Config c = config();
    // Even with a token supplied, the address and code steps are pictured and no request is made.
    c.accessToken = [] { return std::optional<std::string>("app-token"); };
    std::vector<std::string> files = KelvaneFeedback::photograph(c, std::nullopt, folder);
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(std::filesystem::path(f).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "feedback-1-email-light.png", "feedback-1-email-dark.png", "feedback-2-code-light.png",
                         "feedback-2-code-dark.png", "feedback-3-report-light.png", "feedback-3-report-dark.png",
                         "feedback-4-filed-light.png", "feedback-4-filed-dark.png", "feedback-5-queued-light.png",
                         "feedback-5-queued-dark.png"}));
    // A small floor on the size, to catch a file that is written but holds next to no picture.
    for (const std::string& f : files) EXPECT_GT(std::filesystem::file_size(f), 1000u) << f;
    EXPECT_EQ(session.network->requests, 0);
    EXPECT_EQ(std::filesystem::exists(userStore), storeExisted);
}

}  // namespace

namespace {

// The form suggests the window the user was in as the place of the report,
// from its title. A title shows names as a label does, wrapped and marked;
// the field takes the title as a copy of it gives it: each name's own
// characters, its own isolates included, and none of the window's marks.
TEST(FeedbackPresentTest, WhereInTheAppIsTheWindowsTitleAsACopyGivesIt) {
    // The name has a closing isolate before an opening one, so they do not pair up. Stripping all
    // such marks from the title, or only matched pairs, would not give the name back.
    const std::string name = "\u05DE\u05D2\u05D1\u05E8 FOH\u2069 \u2067Rack";
    QWidget documentWindow;
    documentWindow.setWindowTitle(shownText(ShownText::name(name) + " \u00B7 " + ShownText::name("\u05D0") + " \u00B7 Overview"));
    EXPECT_EQ(shell::feedbackPlace(&documentWindow), name + " \u00B7 \u05D0 \u00B7 Overview");
    // An empty title and a missing window both give no suggestion, not an empty one.
    documentWindow.setWindowTitle(QString());
    EXPECT_EQ(shell::feedbackPlace(&documentWindow), std::nullopt);
    EXPECT_EQ(shell::feedbackPlace(nullptr), std::nullopt);
}

TEST(FeedbackPresentTest, VisibleFormComesForwardAClosedOneIsMadeAnew) {
    TestSession session;
    QTemporaryDir home;
    // Set before the form is presented, so its store lies in the temporary home.
    qputenv("KELVANE_FEEDBACK_HOME", home.path().toLocal8Bit());
    QWidget documentWindow;
    documentWindow.resize(300, 200);
    documentWindow.show();
    KelvaneFeedback::Config config("rigmere", "Rigmere", QUrl("https://127.0.0.1:9"));
    config.allowsScreenshot = [] { return false; };
    KelvaneFeedback::present(config, &documentWindow);
    QPointer<FeedbackWindow> first = FeedbackWindow::shared;
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(first->model().screenshot(), std::nullopt);
    // Serves as a marker: if the next call made a new model, the typed address would be gone.
    first->model().setEmail("typed@example.org");
    KelvaneFeedback::present(config, &documentWindow);
    EXPECT_EQ(FeedbackWindow::shared, first);
    EXPECT_EQ(first->model().email(), "typed@example.org");

    first->close();
    // With no function set, a picture of the window is taken; the earlier one returned false and
    // left the form without.
    config.allowsScreenshot = {};
    KelvaneFeedback::present(config, &documentWindow);
    ASSERT_TRUE(FeedbackWindow::shared && FeedbackWindow::shared != first);
    EXPECT_EQ(FeedbackWindow::shared->model().email(), "");
    EXPECT_TRUE(FeedbackWindow::shared->model().screenshot().has_value());
    // The camera gives no picture of the feedback window itself.
    EXPECT_EQ(WindowCamera::photograph(FeedbackWindow::shared), std::nullopt);
    // The shared window would outlast the test, so it is deleted before the environment is put
    // back.
    delete FeedbackWindow::shared.data();
    qunsetenv("KELVANE_FEEDBACK_HOME");
}

}  // namespace

TEST_F(FeedbackViewTest, ButtonLabelsHaveRoomAndTheScreenshotCaptionStaysOnOneLine) {
    // A real PNG this time, because bytes that do not decode would leave out the thumbnail and its
    // caption.
    QImage picture(400, 240, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    store.saveReporter({"ann@example.org", "Ann", "t"});
    FeedbackWindow* window = FeedbackWindow::make(model(png));
    // The window is laid out as if shown, which the widths below depend on, without appearing on
    // the screen.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    QCoreApplication::processEvents();
    FeedbackView& view = window->view();
    ASSERT_TRUE(view.findChild<QLabel*>("screenshotThumb"));

    // Every dialog button's label clears its border by more than the style's frame.
    int checked = 0;
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->isFlat()) continue;
        const double text = button->fontMetrics().horizontalAdvance(button->text());
        // Fourteen pixels on each side: a label 60 wide needs a button of at least 88.
        EXPECT_GE(button->width() - text, 2 * 14) << button->text().toStdString();
        ++checked;
    }
    // Keeps the loop from passing because it found no button to measure.
    EXPECT_GE(checked, 2);  // Cancel and Send at least

    // The caption beside the picture has the row's room: one line.
    QLabel* caption = nullptr;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("A picture of the window you were in")) caption = label;
    ASSERT_TRUE(caption);
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    // Less than two line heights at its actual width means the text has not wrapped.
    EXPECT_LT(caption->heightForWidth(caption->width()), 2 * caption->fontMetrics().height());
    test::grabIn(*window, QStringLiteral("feedback-form-screenshot"), false);
    delete window;
}

namespace {

// Opening the form anew lets the earlier window and its model go; their send
// still ends, and takes the report out of the draft.
TEST(FeedbackPresentTest, AFormOpenedAnewWhileSendingLeavesTheSendWhole) {
    SilentServer server;
    // The exchange with the silent port ends after two seconds, which keeps the wait for the send
    // short.
    TestSession session(std::chrono::milliseconds(2000));
    QTemporaryDir home;
    qputenv("KELVANE_FEEDBACK_HOME", home.path().toLocal8Bit());
    // Made after the variable is set, so that it is the same store the presented form uses.
    FeedbackStore store = FeedbackStore::standard();
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    KelvaneFeedback::Config config("rigmere", "Rigmere", server.url());
    config.allowsScreenshot = [] { return false; };
    KelvaneFeedback::present(config);
    QPointer<FeedbackWindow> first = FeedbackWindow::shared;
    ASSERT_TRUE(first);
    first->model().editDraft([](FeedbackDraft& d) { d.title = "Sent once"; });
    first->view().primaryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return FeedbackSender::sendsUnderWay() == 1; }, 10000));
    first->close();
    KelvaneFeedback::present(config);
    // The earlier window is deleted through the event loop, not within present(), so the test
    // waits for its pointer to clear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));

    EXPECT_TRUE(FeedbackSender::waitForSends(std::chrono::seconds(20)));
    // Exactly one: the report is neither lost with its window nor queued again by the new form,
    // which is open on the same store.
    EXPECT_EQ(store.queued("rigmere").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.root() + "/draft-rigmere.json"));
    delete FeedbackWindow::shared.data();
    qunsetenv("KELVANE_FEEDBACK_HOME");
}

}  // namespace
