// The names sweep of the feedback form: at each of its steps, with every
// field the user fills hostile and long and every refusal the service
// writes hostile too, the form shows each as itself (NamesFaults.h), and
// nothing it shows runs past the form's edge or is cut without a "…" and a
// tip that gives it whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstring>
#include <functional>

#include "../../fixtures/sweep/HostileNames.h"
#include "NamesFaults.h"
#include "ShownTexts.h"
#include "TypedFields.h"
#include "feedback/FeedbackExchange.h"
#include "feedback/FeedbackSession.h"
#include "windows/feedback/FeedbackView.h"
#include "windows/feedback/FeedbackWindow.h"

namespace rigmere::test {
namespace {

using Kind = FeedbackModel::Step::Kind;
using names::Faults;
using sweepfixture::hostile;
using sweepfixture::longHostile;

// An answer of the service that turns every request down with `detail`, as
// the service words a refusal, without a connection.
class RefusalReply final : public QNetworkReply {
public:
    RefusalReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation, QByteArray body, QObject* parent)
        : QNetworkReply(parent), body_(std::move(body)) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 422);
        setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this] {
            Q_EMIT metaDataChanged();
            Q_EMIT readyRead();
            setFinished(true);
            Q_EMIT finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return body_.size() - read_ + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 n = std::min<qint64>(most, body_.size() - read_);
        std::memcpy(data, body_.constData() + read_, size_t(n));
        read_ += n;
        return n;
    }

private:
    QByteArray body_;
    qint64 read_ = 0;
};

class RefusingNetwork final : public QNetworkAccessManager {
public:
    explicit RefusingNetwork(QByteArray body) : body_(std::move(body)) {}

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice*) override {
        return new RefusalReply(request, operation, body_, this);
    }

private:
    QByteArray body_;
};

// A refusal the service wrote: an override that would turn the rest of the
// paragraph, a bell, and a word of 300 letters with no place to break. It is
// a sentence worded elsewhere, no name: the override it holds turns no name's
// text.
std::string refusal() {
    std::string word;
    for (int i = 0; i < 300; ++i) word += char('a' + i % 26);
    using sweepfixture::Stands;
    using sweepfixture::wordedBackward;
    return hostile("That address was turned down", Stands::anywhere, wordedBackward) + " " + word + " " +
           hostile("Try another", Stands::anywhere, wordedBackward);
}

QByteArray refusalBody() {
    QByteArray escaped;
    for (char c : refusal()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) escaped += QByteArray("\\u00") + QByteArray::number(byte, 16).rightJustified(2, '0');
        else escaped += c;
    }
    return "{\"detail\": \"" + escaped + "\"}";
}

void settle() {
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void run(const std::function<void(FeedbackModel::Done)>& operation) {
    bool done = false;
    operation([&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    settle();
}

// What the form shows at one step, checked: every text it holds and paints
// (the fields the user types into aside), none painted past its edge, and
// each label cut short ending in "…" and giving its whole text in a tip.
void checkForm(Faults& faults, const std::string& step, FeedbackWindow& window) {
    settle();
    QWidget& form = window;
    for (const HeldText& held : heldBesideTyping(form)) faults.text(step + " " + held.where, held.text);
    for (const PaintedText& piece : paintedBesideTyping(form)) {
        faults.piece(step + " painted", piece);
        if (piece.box.right() > form.width() + 1)
            faults.fault(step + " painted \"" + names::excerpt(piece.text).substr(0, 12) + "\"", "runs past the form's edge");
    }
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const std::vector<PaintedText> painted = paintedTexts(*label);
        QString shown;
        for (const PaintedText& piece : painted) shown += piece.text;
        if (!shown.contains(QChar(0x2026)) || label->text().contains(QChar(0x2026))) continue;
        QToolTip::hideText();
        const QPoint at = label->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &tip);
        if (!QToolTip::isVisible())
            faults.fault(step + " " + className(*label) + " \"" + names::excerpt(label->text()).substr(0, 12) + "\"",
                         "cut with no tip that gives it whole");
        QToolTip::hideText();
    }
}

TEST(FeedbackNamesSweep, EveryStepShowsHostileFieldsAndRefusalsAsThemselves) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FeedbackStore store(folder.path().toStdString());
    const std::string name = longHostile("Sam", sweepfixture::Stands::anywhere, 2000);
    const std::string address = "sam@" + hostile("example.org");
    store.saveReporter({address, name, "token"});

    auto* network = new RefusingNetwork(refusalBody());
    FeedbackSession session;
    session.network = network;
    FeedbackSession::setShared(session);

    Faults faults;
    {
        auto* model = new FeedbackModel(KelvaneFeedback::Config("rigmere", "Rigmere", QUrl("https://127.0.0.1:9")), {},
                                        store);
        model->checksIdentity = false;
        FeedbackWindow* window = FeedbackWindow::make(model);
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        settle();
        ASSERT_EQ(model->step().kind, Kind::report);
        model->editDraft([&](FeedbackDraft& draft) {
            draft.title = longHostile("Title", sweepfixture::Stands::anywhere, 400);
            draft.whereText = hostile("Compare window");
            draft.expected = hostile("Both stay open");
        });
        checkForm(faults, "report step, sending as a hostile reporter", *window);

        model->useDifferentAddress();
        model->setEmail(address);
        model->setName(name);
        run([&](auto done) { model->askForCode(done); });
        ASSERT_TRUE(model->message());
        checkForm(faults, "address step, the code refused", *window);

        model->setPendingEmail(address);
        model->show(FeedbackModel::Step::of(Kind::code));
        checkForm(faults, "code step", *window);
        model->setCode("123456");
        run([&](auto done) { model->confirmCode(done); });
        ASSERT_TRUE(model->message());
        checkForm(faults, "code step, the code refused", *window);

        window->close();
        delete window;
    }
    FeedbackExchange::endAll();
    QCoreApplication::sendPostedEvents();
    FeedbackSession::setShared(FeedbackSession{});
    delete network;
    EXPECT_EQ(faults.count(), 0u) << "places of the form that show a hostile field or refusal raw:\n" << faults.report();
}

}  // namespace
}  // namespace rigmere::test
