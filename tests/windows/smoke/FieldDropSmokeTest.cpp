#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "../FieldDrop.h"
#include "DragSource.h"
#include "feedback/FeedbackStore.h"
#include "windows/feedback/FeedbackView.h"
#include "windows/feedback/FeedbackWindow.h"

// A file dragged from a file manager onto the feedback form's texts, over
// the X server from another client, as a user drags one: the form takes
// what is typed and pasted, never a dropped file's address. The form runs
// in this process; the drag comes from a connection of its own, on a thread
// of its own, while the form's events are run here.

namespace {

using rigmere::FeedbackView;
using Field = FeedbackView::Field;

}  // namespace

TEST(FieldDropSmoke, AFileDroppedOnTheFeedbackFormsTextsIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A name as a hostile folder might hand it: an override that would turn
    // its ending round.
    const QString path = folder.filePath(QStringLiteral("show \u202Etxt.exe"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    rigmere::FeedbackStore store(folder.filePath(QStringLiteral("feedback")).toStdString());
    store.saveReporter({"ann@example.org", "Ann", "t"});
    auto* model = new rigmere::FeedbackModel(
        rigmere::KelvaneFeedback::Config("rigmere", "Rigmere", QUrl(QStringLiteral("https://127.0.0.1:9"))), std::nullopt,
        store);
    model->checksIdentity = false;
    std::unique_ptr<rigmere::FeedbackWindow> window(rigmere::FeedbackWindow::make(model));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    FeedbackView& form = window->view();

    for (const Field field : {Field::title, Field::whereText, Field::expected}) {
        SCOPED_TRACE(int(field));
        QWidget* input = form.input(field);
        ASSERT_NE(input, nullptr);
        const QPoint middle = input->mapTo(window.get(), input->rect().center()) * window->devicePixelRatio();
        const auto target = xcb_window_t(window->winId());
        std::atomic<bool> done = false;
        bool connected = false;
        rigmere::xserver::DragSource::Outcome outcome;
        std::thread drag([&] {
            rigmere::xserver::DragSource source;
            connected = source.connected();
            if (connected)
                outcome = source.dropAt(target, {middle.x(), middle.y()}, {path.toStdString()}, [] { return true; });
            done = true;
        });
        const bool ended = QTest::qWaitFor([&] { return done.load(); }, 60000);
        drag.join();
        ASSERT_TRUE(ended);
        ASSERT_TRUE(connected) << "no connection to the X server for the drag";
        EXPECT_FALSE(outcome.accepted) << "the field would take the file";
        EXPECT_FALSE(outcome.finished);
        EXPECT_EQ(rigmere::test::fieldText(*input).toStdString(), "");
        EXPECT_EQ(form.value(field), "");
    }
}
