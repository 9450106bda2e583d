#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>

#include "../../fixtures/intercom/SaveBuilder.h"
#include "Grab.h"
#include "ShellTestSupport.h"
#include "windows/common/AlertFit.h"
#include "windows/intercom/model/IntercomExportModel.h"
#include "windows/shell/WelcomeWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// Alerts shown by the application's own panels, not the test's.
class AlertFitTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        panelsScope.reset();
    }

    static QMessageBox* alertOver(QWidget* window) {
        QMessageBox* found = nullptr;
        for (auto* box : window->findChildren<QMessageBox*>())
            if (box->isVisible()) found = box;
        return found;
    }

    static QLabel* label(QMessageBox* box, const char* name) {
        return box->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // The label shows its whole text: every line it lays out at its width
    // lies within its height and the label within the box.
    static void expectWhole(QMessageBox* box, QLabel* text, const char* what) {
        ASSERT_TRUE(text) << what;
        EXPECT_LE(text->heightForWidth(text->width()), text->height()) << what;
        EXPECT_TRUE(box->rect().contains(text->geometry())) << what;
    }

    static int linesOf(QLabel* text) {
        QTextLayout layout(text->text(), text->font());
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(text->width());
            ++lines;
        }
        layout.endLayout();
        return lines;
    }
};

}  // namespace

TEST_F(AlertFitTest, ALongQuotedFileTextFitsTheWelcomeWindowAndShowsItsEllipsis) {
    const std::string save =
        scratch("long.cca", intercomtest::gzip(intercomtest::TarBuilder().file("type.txt", std::string(12000, 'X')).build()));
    auto& shell = make();
    shell.openAtStart({save});
    shell::WelcomeWindow* welcome = shell.welcomeWindow();
    ASSERT_TRUE(welcome && welcome->isVisible());
    QMessageBox* box = alertOver(welcome);
    ASSERT_TRUE(box);
    EXPECT_LE(box->width(), maxAlertWidth);
    EXPECT_LE(box->width(), welcome->width());
    QLabel* sentence = label(box, "qt_msgbox_informativelabel");
    expectWhole(box, sentence, "the sentence");
    expectWhole(box, label(box, "qt_msgbox_label"), "the title");
    // The quoted text breaks inside itself: what shows is the text, whole,
    // its "…" among it.
    const QString shown = sentence->text().remove(QChar(0x200B));
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2026. Rigmere reads"))) << shown.toStdString();
    EXPECT_EQ(shown.count(QLatin1Char('X')), 200);
    test::grabIn(*box, QStringLiteral("alert-long-type"), false);
    box->reject();
}

TEST_F(AlertFitTest, AShortSentenceTakesAtMostTwoLines) {
    QWidget window;
    window.resize(1520, 960);
    window.show();
    panels().alert(&window, {QString::fromUtf8(IntercomExportModel::nothingToExportTitle),
                             QString::fromUtf8(IntercomExportModel::nothingToExportMessage),
                             AlertRequest::Style::informational, {}});
    QMessageBox* box = alertOver(&window);
    ASSERT_TRUE(box);
    QLabel* sentence = label(box, "qt_msgbox_informativelabel");
    expectWhole(box, sentence, "the sentence");
    EXPECT_LE(linesOf(sentence), 2);
    EXPECT_LE(box->width(), maxAlertWidth);
    test::grabIn(*box, QStringLiteral("alert-nothing-to-export"), false);
    box->reject();
}

TEST(AlertFit, BreaksOnlyWordsWiderThanTheLine) {
    QFont font;
    font.setPixelSize(13);
    const QString word(300, QLatin1Char('W'));
    const QString text = QStringLiteral("A save of a ") + word + QStringLiteral(" unit.");
    const QString broken = breakableText(text, font, 400);
    EXPECT_TRUE(broken.startsWith(QStringLiteral("A save of a W\u200BW")));
    EXPECT_TRUE(broken.endsWith(QStringLiteral("W unit.")));
    EXPECT_EQ(QString(broken).remove(QChar(0x200B)), text);
    EXPECT_EQ(breakableText(QStringLiteral("Nothing long here."), font, 400), QStringLiteral("Nothing long here."));

    // Two lines at most, never past the limit; a short one keeps one line.
    const QString sentence = QStringLiteral("This window keeps no notes for this system, so there is nothing to export.");
    const qreal two = twoLineWidth(sentence, font, 480, 100);
    EXPECT_LT(two, QFontMetricsF(font).horizontalAdvance(sentence));
    EXPECT_GE(two, QFontMetricsF(font).horizontalAdvance(sentence) / 2);
    EXPECT_EQ(twoLineWidth(sentence, font, 120, 100), 120);
    EXPECT_LE(twoLineWidth(QStringLiteral("Short."), font, 480, 100), 100);
}
