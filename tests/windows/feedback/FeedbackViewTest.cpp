#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "Grab.h"
#include "feedback/FeedbackExchange.h"
#include "windows/feedback/FeedbackView.h"
#include "windows/feedback/FeedbackWindow.h"

using namespace rigmere;
using Field = FeedbackView::Field;
using Kind = FeedbackModel::Step::Kind;

namespace {

// A TCP port on 127.0.0.1 that takes connections, counts them and never
// answers: a request to it stays under way.
class SilentServer {
public:
    SilentServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                socket->setParent(&server_);
            }
        });
    }
    QUrl url() const { return QUrl("https://127.0.0.1:" + QString::number(server_.serverPort())); }
    int connections = 0;

private:
    QTcpServer server_;
};

class FeedbackViewTest : public ::testing::Test {
protected:
    ~FeedbackViewTest() override {
        FeedbackExchange::endAll();
        QCoreApplication::sendPostedEvents();
    }
    KelvaneFeedback::Config config() const { return KelvaneFeedback::Config("rigmere", "Rigmere", server.url()); }
    FeedbackModel* model(std::optional<QByteArray> screenshot = {}, KelvaneFeedback::Config c = {"", ""}) {
        if (c.app.empty()) c = config();
        auto* m = new FeedbackModel(c, std::move(screenshot), store);
        m->checksIdentity = false;
        return m;
    }
    static std::vector<QString> labels(const FeedbackView& view) { return view.shownTexts(); }
    static bool shows(const FeedbackView& view, const QString& text) {
        for (const QString& t : view.shownTexts())
            if (t == text) return true;
        return false;
    }

    SilentServer server;
    QTemporaryDir folder;
    FeedbackStore store{folder.path().toStdString()};
};

TEST_F(FeedbackViewTest, ReportFieldsFollowTheType) {
    store.saveReporter({"ann@example.org", "Ann", "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    FeedbackView& view = window->view();
    struct Case {
        std::string type;
        bool actual, useCase;
        QString expectedLabel;
    };
    for (const Case& c : {Case{"bug", true, false, "What you expected"}, Case{"feature", false, true, "What you'd like to happen"},
                          Case{"ux", false, false, "What you expected"}, Case{"question", false, false, "What you expected"},
                          Case{"other", false, false, "What you expected"}}) {
        window->model().editDraft([&](FeedbackDraft& d) {
            d.type = c.type;
            d.actual = "kept";
        });
        EXPECT_TRUE(view.input(Field::title) && view.input(Field::whereText) && view.input(Field::expected)) << c.type;
        EXPECT_EQ(view.input(Field::actual) != nullptr, c.actual) << c.type;
        EXPECT_EQ(view.input(Field::useCase) != nullptr, c.useCase) << c.type;
        EXPECT_TRUE(shows(view, c.expectedLabel)) << c.type;
    }
    window->model().editDraft([](FeedbackDraft& d) { d.type = "bug"; });
    EXPECT_EQ(static_cast<QPlainTextEdit*>(view.input(Field::actual))->toPlainText(), "kept");
    EXPECT_TRUE(shows(view, "Sending as Ann · ann@example.org"));
    EXPECT_TRUE(shows(view, "Use a Different Address"));
    delete window;
}

TEST_F(FeedbackViewTest, AttachmentsAndNotes) {
    EXPECT_EQ(FeedbackView::lineCountText("first\n\nsecond\n"), "The app's recent log (2 lines)");
    EXPECT_EQ(FeedbackView::lineCountText("a\r\nb"), "The app's recent log (2 lines)");

    KelvaneFeedback::Config c = config();
    c.logTail = [] { return std::optional<std::string>("first\n\nsecond\n"); };
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    FeedbackWindow* plain = FeedbackWindow::make(model(QByteArray("not a picture"), c));
    EXPECT_EQ(plain->findChild<QLabel*>("screenshotThumb"), nullptr);
    EXPECT_TRUE(shows(plain->view(), "The app's recent log (2 lines)"));
    delete plain;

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

TEST_F(FeedbackViewTest, EscapeRestoresTheFocusedInputThenCloses) {
    store.saveReporter({"ann@example.org", std::nullopt, "t"});
    FeedbackWindow* window = FeedbackWindow::make(model());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FeedbackView& view = window->view();
    auto* title = static_cast<QLineEdit*>(view.input(Field::title));
    EXPECT_TRUE(title->hasFocus());
    QTest::keyClicks(title, "Draft");
    auto* where = static_cast<QLineEdit*>(view.input(Field::whereText));
    where->setFocus();
    QTest::keyClicks(where, "Sidebar");
    QTest::keyClick(where, Qt::Key_Escape);
    EXPECT_EQ(window->model().draft().whereText, "");
    EXPECT_EQ(window->model().draft().title, "Draft");
    EXPECT_FALSE(where->hasFocus());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    test::grabIn(*window, "feedback-report-escape", false);
    delete window;
}

TEST_F(FeedbackViewTest, PrimaryButtonWaitsForTheAnswer) {
    FeedbackWindow* window = FeedbackWindow::make(model());
    window->show();
    FeedbackView& view = window->view();
    EXPECT_TRUE(view.input(Field::email)->hasFocus() || !window->isActiveWindow());
    auto* email = static_cast<QLineEdit*>(view.input(Field::email));
    email->setText("ann");
    window->model().setEmail("ann");
    view.primaryButton()->click();
    EXPECT_TRUE(view.messageLabel()->isVisibleTo(window));
    EXPECT_EQ(view.messageLabel()->text(), "Enter a full email address.");
    window->model().setEmail("  ann@example.org ");
    view.primaryButton()->click();
    EXPECT_TRUE(window->model().busy());
    EXPECT_FALSE(view.primaryButton()->isEnabled());
    QTest::keyClick(email, Qt::Key_Return);
    // On a busy machine the one request can take a while to arrive; a
    // second one, sent by the Return, would come right behind it.
    QTest::qWaitFor([&] { return server.connections >= 1; }, 10000);
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 1);
    for (bool dark : {false, true}) test::grabIn(*window, "feedback-email-busy", dark);
    delete window;
}

TEST_F(FeedbackViewTest, StepsShowTheirTexts) {
    FeedbackModel* m = model();
    m->setPendingEmail("sam@example.com");
    m->show(FeedbackModel::Step::of(Kind::code));
    FeedbackWindow* window = FeedbackWindow::make(m);
    EXPECT_TRUE(shows(window->view(), "We sent a code to sam@example.com. It works for 15 minutes."));
    m->show(FeedbackModel::Step::of(Kind::filed, 7));
    EXPECT_TRUE(shows(window->view(), "Thanks. It's in, as #7."));
    m->show(FeedbackModel::Step::of(Kind::queued));
    EXPECT_TRUE(shows(window->view(), "Close"));
    delete window;
}

TEST_F(FeedbackViewTest, PhotographsEveryStepWithoutTheUsersStoreOrTheService) {
    QTemporaryDir out;
    const std::string folder = out.path().toStdString() + "/a/b";
    const std::string userStore = FeedbackStore::standard().root();
    const bool storeExisted = std::filesystem::exists(userStore);
    KelvaneFeedback::Config c = config();
    c.accessToken = [] { return std::optional<std::string>("app-token"); };
    std::vector<std::string> files = KelvaneFeedback::photograph(c, std::nullopt, folder);
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(std::filesystem::path(f).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "feedback-1-email-light.png", "feedback-1-email-dark.png", "feedback-2-code-light.png",
                         "feedback-2-code-dark.png", "feedback-3-report-light.png", "feedback-3-report-dark.png",
                         "feedback-4-filed-light.png", "feedback-4-filed-dark.png", "feedback-5-queued-light.png",
                         "feedback-5-queued-dark.png"}));
    for (const std::string& f : files) EXPECT_GT(std::filesystem::file_size(f), 1000u) << f;
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 0);
    EXPECT_EQ(std::filesystem::exists(userStore), storeExisted);
}

}  // namespace

namespace {

TEST(FeedbackPresentTest, VisibleFormComesForwardAClosedOneIsMadeAnew) {
    QTemporaryDir home;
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
    first->model().setEmail("typed@example.org");
    KelvaneFeedback::present(config, &documentWindow);
    EXPECT_EQ(FeedbackWindow::shared, first);
    EXPECT_EQ(first->model().email(), "typed@example.org");

    first->close();
    config.allowsScreenshot = {};
    KelvaneFeedback::present(config, &documentWindow);
    ASSERT_TRUE(FeedbackWindow::shared && FeedbackWindow::shared != first);
    EXPECT_EQ(FeedbackWindow::shared->model().email(), "");
    EXPECT_TRUE(FeedbackWindow::shared->model().screenshot().has_value());
    EXPECT_EQ(WindowCamera::photograph(FeedbackWindow::shared), std::nullopt);
    delete FeedbackWindow::shared.data();
    qunsetenv("KELVANE_FEEDBACK_HOME");
}

}  // namespace

TEST_F(FeedbackViewTest, ButtonLabelsHaveRoomAndTheScreenshotCaptionStaysOnOneLine) {
    QImage picture(400, 240, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    store.saveReporter({"ann@example.org", "Ann", "t"});
    FeedbackWindow* window = FeedbackWindow::make(model(png));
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
        EXPECT_GE(button->width() - text, 2 * 14) << button->text().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 2);  // Cancel and Send at least

    // The caption beside the picture has the row's room: one line.
    QLabel* caption = nullptr;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("A picture of the window you were in")) caption = label;
    ASSERT_TRUE(caption);
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_LT(caption->heightForWidth(caption->width()), 2 * caption->fontMetrics().height());
    test::grabIn(*window, QStringLiteral("feedback-form-screenshot"), false);
    delete window;
}
