#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>

#include "../../drawing/ReadingOrder.h"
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

    // The label shows its whole text: laid out at the label's width, wrapped
    // where it may wrap, every line lies within its height, and the label
    // within the box. A label that does not wrap and is narrower than its
    // line needs more lines than it has room for.
    static void expectWhole(QMessageBox* box, QLabel* text, const std::string& what) {
        ASSERT_TRUE(text) << what;
        const QRect room = text->contentsRect();
        const QRect needed =
            QFontMetrics(text->font()).boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text->text());
        EXPECT_LE(needed.height(), room.height()) << what << ": " << text->text().toStdString();
        EXPECT_LE(needed.width(), room.width()) << what << ": " << text->text().toStdString();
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
    ASSERT_TRUE(test::finishReads());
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
    panels().alert(&window, {IntercomExportModel::nothingToExportTitle, IntercomExportModel::nothingToExportMessage,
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

// A headline that quotes a name of two directions and wraps keeps its lines
// one paragraph: the name keeps the direction the name step gave it on every
// line, and each line reads in the name's order.
TEST_F(AlertFitTest, AWrappedHeadlineReadsAMixedNameInItsOrder) {
    QWidget window;
    window.resize(1520, 960);
    window.show();
    // Hebrew first, so the name runs right to left; Latin words among it.
    const QString name = QStringLiteral(
        "\u05DE\u05E0\u05D4\u05DC \u05D4\u05E1\u05D9\u05D5\u05E8 Deputy Stage Manager \u05E9\u05DC "
        "\u05D4\u05E1\u05D9\u05D1\u05D5\u05D1 Touring Crew \u05D1\u05E2\u05D5\u05E0\u05D4 "
        "\u05D4\u05E7\u05E8\u05D5\u05D1\u05D4 North America \u05E2\u05DD \u05E6\u05D5\u05D5\u05EA Spring Season "
        "\u05D4\u05E4\u05E7\u05D5\u05EA Riverside Arena");
    panels().alert(&window, {Sentence("Nothing to export for ") + Sentence::name(name.toStdString()) +
                                 Sentence(" yet, as no role holds a key."),
                             Sentence("Add a key to a role first."), AlertRequest::Style::informational, {}});
    QMessageBox* box = alertOver(&window);
    ASSERT_TRUE(box);
    QLabel* headline = label(box, "qt_msgbox_label");
    ASSERT_TRUE(headline);
    // A line after the first holds words of both directions.
    const QStringList lines = headline->text().split(QRegularExpression(QStringLiteral("[\n\u2028]")));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(std::any_of(lines.begin() + 1, lines.end(), [](const QString& line) {
        return line.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) &&
               line.contains(QRegularExpression(QStringLiteral("[\u05D0-\u05EA]")));
    }));
    test::RunRecorder recorder({2000, 2000}, 96, false);
    headline->render(&recorder);
    ASSERT_FALSE(recorder.runs().empty());
    for (const std::string& fault : test::outOfOrder(recorder.runs(), name, 3)) ADD_FAILURE() << fault;
    test::grabIn(*box, QStringLiteral("alert-mixed-name"), false);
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

// Every "could not be opened" alert at the welcome window, with short and
// long reasons and short and long names: each text whole, the alert within
// its cap. The pictures are kept as alert-table-<n>[@2x]-light.png.
TEST_F(AlertFitTest, EveryTextOfEveryFailureAlertIsWhole) {
    // The run at scale 2 is this test in a process of its own (below).
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    const std::string longType =
        intercomtest::gzip(intercomtest::TarBuilder().file("type.txt", std::string(12000, 'X')).build());
    const std::string longName = "Riverside arena load-in with the second stage, the broadcast truck and the spare "
                                 "desk, saved after soundcheck.xml";
    const std::string unbrokenName = std::string(160, 'n') + ".xml";
    struct Case {
        std::string name;
        std::optional<std::string> bytes;  // none: no such file, its path quoted
    };
    const std::vector<Case> cases = {
        {"empty.xml", ""},
        {"two-roots.xml", "<a/><b/>"},
        {"fake.zip", std::string("PK\x03\x04") + " not a zip at all"},
        {longName, ""},
        {unbrokenName, ""},
        {"long.cca", longType},
        {longName.substr(0, longName.size() - 4) + ".cca", longType},
        {"a-long-folder-for-the-second-stage/and-one-for-the-monitor-world/gone.xml", std::nullopt},
        {"bad-\u202Edenepo\a\x1b\n.xml", ""},
    };
    auto& shell = make();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Case& each = cases[i];
        shell.openAtStart({each.bytes ? scratch(each.name.c_str(), *each.bytes)
                                      : dir.filePath(QString::fromStdString(each.name)).toStdString()});
        ASSERT_TRUE(test::finishReads());
        shell::WelcomeWindow* welcome = shell.welcomeWindow();
        ASSERT_TRUE(welcome && welcome->isVisible());
        QMessageBox* box = alertOver(welcome);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->devicePixelRatio(), scale);
        EXPECT_LE(box->width(), maxAlertWidth);
        expectWhole(box, label(box, "qt_msgbox_label"), "the headline");
        expectWhole(box, label(box, "qt_msgbox_informativelabel"), "the reason");
        test::grabIn(*box, QStringLiteral("alert-table-%1%2").arg(i).arg(scale == 1 ? "" : "@2x"), false);
        box->reject();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The failures of one start of many files are the lines of one alert: the
// alert stays shorter than the welcome window it stands over, and its text
// scrolls, whole, to the last file's line.
TEST_F(AlertFitTest, TheFailuresOfManyFilesScrollInsideTheirAlert) {
    std::vector<std::string> files;
    for (int i = 1; i <= 80; ++i)
        files.push_back(scratch(("damaged-number-" + std::to_string(i) + ".xml").c_str(), "nothing Rigmere reads\n"));
    auto& shell = make();
    shell.openAtStart(files);
    ASSERT_TRUE(test::finishReads());
    shell::WelcomeWindow* welcome = shell.welcomeWindow();
    ASSERT_TRUE(welcome && welcome->isVisible());
    QMessageBox* box = alertOver(welcome);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->findChildren<QMessageBox*>().size() + 1, welcome->findChildren<QMessageBox*>().size())
        << "more than one alert";
    EXPECT_LE(box->width(), maxAlertWidth);
    EXPECT_LT(box->height(), welcome->height());
    expectWhole(box, label(box, "qt_msgbox_label"), "the headline");

    QLabel* lines = label(box, "qt_msgbox_informativelabel");
    auto* scroller = box->findChild<QScrollArea*>(QStringLiteral("informativeScroller"));
    ASSERT_TRUE(lines && scroller);
    // Each failure a paragraph of its own, a blank line between two.
    EXPECT_EQ(lines->text().count(QStringLiteral("\n\n")), 79);
    EXPECT_TRUE(lines->text().section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("damaged-number-80.xml: ")))
        << lines->text().right(80).toStdString();
    EXPECT_TRUE(box->rect().contains(QRect(scroller->mapTo(box, QPoint()), scroller->size())));
    // Every line within the label, and the label's end within the scroll.
    const QRect needed = QFontMetrics(lines->font())
                             .boundingRect(QRect(0, 0, lines->width(), 1 << 20), Qt::TextWordWrap, lines->text());
    EXPECT_LE(needed.width(), lines->width());
    EXPECT_LE(needed.height(), lines->height());
    EXPECT_GE(scroller->verticalScrollBar()->maximum() + scroller->viewport()->height(), lines->height());
    test::grabIn(*box, QStringLiteral("alert-many-failures"), false);
    box->reject();
}

// Qt scales a process once, as it starts. The screen is a laptop's at
// twice its points (the offscreen platform's own is 400 points wide at
// scale 2, narrower than an alert may grow).
TEST(AlertFitAtScaleTwo, EveryTextOfEveryFailureAlertIsWhole) {
    QTemporaryDir dir;
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 2880, "height": 1800}]})");
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
    // The one case runs whichever shard of the suite this process is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=AlertFitTest.EveryTextOfEveryFailureAlertIsWhole")});
    ASSERT_TRUE(run.waitForFinished(300000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// A path breaks after its "/"s only (not at its dashes), and a part too
// wide for the line anywhere but right after the quote and "/" that open
// it: no line ends on a lone "“/".
TEST(AlertFit, APathBreaksAfterItsSlashes) {
    QFont font;
    font.setPixelSize(13);
    const QString path = QStringLiteral("\u201C/srv/shows/riverside-arena/second-stage/soundcheck.xml\u201D.");
    for (const qreal width : {QFontMetricsF(font).horizontalAdvance(path) / 3, qreal(2000)})
        EXPECT_EQ(breakableText(QStringLiteral("Could not read ") + path, font, width),
                  QStringLiteral("Could not read \u201C/srv/\u200Bshows/\u200Briverside-\u2060arena/\u200B"
                                 "second-\u2060stage/\u200Bsoundcheck.xml\u201D."));
    // Words that are no paths keep their slashes and dashes as they are.
    EXPECT_EQ(breakableText(QStringLiteral("<b>x</b> 2024/05/01 and/or left-right"), font, 400),
              QStringLiteral("<b>x</b> 2024/05/01 and/or left-right"));

    for (const QString& opening :
         {QStringLiteral("\u201C/"), QStringLiteral("\u201C"), QStringLiteral("/"), QStringLiteral("\u201C~/")}) {
        const QString broken = breakableText(opening + QString(300, QLatin1Char('a')), font, 200);
        EXPECT_TRUE(broken.startsWith(opening + QStringLiteral("a\u200Ba"))) << broken.left(8).toStdString();
    }
}
