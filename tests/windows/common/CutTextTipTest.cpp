#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include "../dante/PatchRig.h"
#include "../sweep/PageFit.h"
#include "../sweep/model/ShownTextRules.h"
#include "preset/PresetIndex.h"
#include "windows/common/CutTextTip.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DeviceTitle.h"
#include "windows/shell/WelcomeRecentRow.h"

using namespace rigmere;
namespace ShownTextRules = rigmere::test::ShownTextRules;

namespace {

// The tip as Qt lays it out: its text and the widths of its lines.
struct ShownTip {
    QString text;
    std::vector<double> lineWidths;
};

ShownTip shown(const QString& plain) {
    const QString tip = CutTextTip::markup(plain);
    EXPECT_TRUE(Qt::mightBeRichText(tip)) << plain.left(80).toStdString();
    QTextDocument document;
    document.setDefaultFont(QToolTip::font());
    document.setHtml(tip);
    document.documentLayout();  // lays the document out
    ShownTip result{document.toPlainText(), {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            result.lineWidths.push_back(block.layout()->lineAt(i).naturalTextWidth());
    return result;
}

QString withoutBreaks(QString text) { return text.remove(QLatin1Char('\n')); }

}  // namespace

TEST(CutTextTip, TheTipReadsTheFileTextAsPlainTextWhateverItHolds) {
    // Qt would read "&amp;" alone as plain text and "<b>" as markup. Short
    // texts stay on their own lines: a tip is never narrowed to a few words.
    for (const QString& text :
         {QStringLiteral("Rack & Stage"), QStringLiteral("<b>Desk</b> 1"), QStringLiteral("two  blanks"),
          QStringLiteral("line one\nline two"), QStringLiteral("Stage left monitor mix for the second guitar player")})
        EXPECT_EQ(shown(text).text, text) << text.toStdString();
}

// Long texts wrap at a readable width, inside a word when a word is longer,
// and a tip holds at most its bound, the rest cut with "…".
TEST(CutTextTip, LongTextsWrapAtAReadableWidthAndAreCut) {
    QString words;
    while (words.size() < 100000) words += QStringLiteral("the engine reported a fault on its second link ");
    const QString emoji = QString::fromUtf8("\U0001F3B8");
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* what;
        QString plain;
        QString kept;  // the tip's text, its line breaks aside
    };
    const Case cases[] = {
        {"a 100,000-character name of words", words, words.left(CutTextTip::mostCharacters)},
        {"one unbroken word", QString(100000, QLatin1Char('x')), QString(CutTextTip::mostCharacters, QLatin1Char('x'))},
        {"a pair of surrogates at the bound", QString(CutTextTip::mostCharacters - 1, QLatin1Char('x')) + emoji,
         QString(CutTextTip::mostCharacters - 1, QLatin1Char('x'))},
        {"under the bound", QString(1500, QLatin1Char('y')) + emoji + QString(1400, QLatin1Char('z')),
         QString(1500, QLatin1Char('y')) + emoji + QString(1400, QLatin1Char('z'))},
        {"more lines than the bound", QStringLiteral("a line\n").repeated(200),
         QStringLiteral("a line").repeated(CutTextTip::mostLines)},
    };
    const QFontMetricsF metrics(QToolTip::font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownTip tip = shown(c.plain);
        const bool cut = c.kept.size() < withoutBreaks(c.plain).size();
        EXPECT_EQ(withoutBreaks(tip.text).remove(QLatin1Char(' ')),
                  QString(c.kept + (cut ? ellipsis : QString())).remove(QLatin1Char(' ')));
        ASSERT_FALSE(tip.lineWidths.empty());
        EXPECT_LE(int(tip.lineWidths.size()), CutTextTip::mostLines);
        for (double width : tip.lineWidths)
            EXPECT_LE(width, CutTextTip::wrapWidth + metrics.horizontalAdvance(ellipsis));
        if (!c.plain.contains(QLatin1Char('\n')) && c.plain.size() > 1000) {
            EXPECT_GE(*std::max_element(tip.lineWidths.begin(), tip.lineWidths.end()), CutTextTip::wrapWidth * 0.8)
                << "lines fill the width rather than a narrow column";
        }
    }
}

// A cut name keeps what it opened closed before the "…": the cut cannot
// leave an override or an isolate open to the end of the tip.
TEST(CutTextTip, ACutNameEndsWhatItOpenedBeforeTheEllipsis) {
    const QString plain = QStringLiteral("\u2068a\u202E") + QString(100000, QLatin1Char('x')) + QStringLiteral("\u2069 after");
    const QString tip = withoutBreaks(shown(plain).text);
    EXPECT_TRUE(tip.endsWith(QStringLiteral("x\u202C\u2069\u2026"))) << tip.right(8).toStdString();
    EXPECT_FALSE(ShownTextRules::firstFault(tip.toStdString()));
}

// The tip as Qt shows it keeps the lines given: a 100,000-character name
// makes a tip about the wrap width wide and at most its lines tall, and a
// short one is not narrowed into a column of words.
TEST(CutTextTip, QtShowsTheTipAtItsOwnWidth) {
    QWidget over;
    over.setAttribute(Qt::WA_DontShowOnScreen);
    over.resize(400, 300);
    over.show();
    const auto shownSize = [&](const QString& plain) {
        QToolTip::showText(QPoint(10, 10), CutTextTip::markup(plain), &over);
        QSize size;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) size = top->size();
        QToolTip::hideText();
        return size;
    };
    const QFontMetricsF metrics(QToolTip::font());
    QString words;
    while (words.size() < 100000) words += QStringLiteral("the engine reported a fault on its second link ");
    for (const QString& huge : {words, QString(100000, QLatin1Char('x'))}) {
        const QSize tip = shownSize(huge);
        ASSERT_TRUE(tip.isValid());
        EXPECT_LE(tip.width(), CutTextTip::wrapWidth + metrics.horizontalAdvance(QChar(0x2026)) + 24);
        EXPECT_GE(tip.width(), CutTextTip::wrapWidth * 0.8);
        EXPECT_LE(tip.height(), CutTextTip::mostLines * metrics.lineSpacing() + 24);
    }
    const QString sentence = QStringLiteral("Stage left monitor mix for the second guitar player");
    const QSize tip = shownSize(sentence);
    EXPECT_GE(tip.width(), metrics.horizontalAdvance(sentence));
    EXPECT_LE(tip.height(), 2 * metrics.lineSpacing() + 12) << "one line";
}

namespace {

// The tip `widget` shows when the pointer rests at `at`, and the size of
// the shown tip; none when it shows none.
// Hides a shown tip at once: QToolTip::hideText lets it linger a moment.
void hideTipNow() {
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel")) top->hide();
}

std::optional<std::pair<QString, QSize>> tipAt(QWidget& widget, QPoint at) {
    hideTipNow();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &help);
    if (!QToolTip::isVisible()) return std::nullopt;
    QSize size;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) size = top->size();
    auto shown = std::make_pair(QToolTip::text(), size);
    hideTipNow();
    return shown;
}

}  // namespace

// The tips the issue reported, each given by the cut-text tip: a device
// page's title holding a 7,009-character name, the sidebar row that cuts
// the name (it had no tip), a recent file in a 211-character folder.
TEST(CutTextTip, LongNamesGiveBoundedTipsInTheTitleTheSidebarAndTheRecentFiles) {
    const std::string name(7009, 'n');
    const QFontMetricsF metrics(QToolTip::font());
    const auto expectBounded = [&](const std::optional<std::pair<QString, QSize>>& tip, const QString& whole) {
        ASSERT_TRUE(tip.has_value());
        EXPECT_EQ(test::fit::unboundedTip(tip->first), std::nullopt);
        EXPECT_EQ(tip->first, CutTextTip::markup(whole));
        EXPECT_LE(tip->second.width(), CutTextTip::wrapWidth + metrics.horizontalAdvance(QChar(0x2026)) + 24);
        EXPECT_LE(tip->second.height(), CutTextTip::mostLines * metrics.lineSpacing() + 24);
    };

    DeviceTitle title;
    title.setTexts(ShownText::name(name), "Northfield Audio Desk 96", Query());
    title.setAttribute(Qt::WA_DontShowOnScreen);
    title.resize(760, title.sizeHint().height());
    title.show();
    {
        SCOPED_TRACE("the device page's title");
        expectBounded(tipAt(title, QPoint(100, title.height() / 2)), title.toolTipText());
    }

    const PresetIndex index(patchrig::preset({name, "Amp 2"}, {}));
    DanteSidebar sidebar(index);
    sidebar.setAttribute(Qt::WA_DontShowOnScreen);
    sidebar.resize(300, 600);
    sidebar.show();
    const auto row = sidebar.rowOf(SidebarItem::device(name));
    ASSERT_TRUE(row.has_value());
    const QPoint onName(60, int(sidebar.rowRect(*row).center().y()));
    {
        SCOPED_TRACE("the sidebar's cut row");
        expectBounded(tipAt(*sidebar.viewport(), onName), QString::fromStdString(name) + QStringLiteral("\nHalden IO-8"));
    }
    const auto whole = sidebar.rowOf(SidebarItem::device("Amp 2"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(tipAt(*sidebar.viewport(), QPoint(60, int(sidebar.rowRect(*whole).center().y())))) << "a whole row has none";

    const std::string folder = "/home/engineer/" + std::string(196, 'f');
    ASSERT_EQ(folder.size(), 211u);
    // The folder and the whole path as the welcome model makes them: whole.
    constexpr size_t uncut = std::string::npos;
    shell::WelcomeRecentRow recent({folder + "/show.xml", "Dante preset", "show.xml",
                                    ShownText::fileName(folder, uncut), ShownText::fileName(folder + "/show.xml", uncut)});
    recent.setAttribute(Qt::WA_DontShowOnScreen);
    recent.resize(400, recent.sizeHint().height());
    recent.show();
    SCOPED_TRACE("a recent file in a long folder");
    EXPECT_EQ(recent.toolTip(), CutTextTip::markup(QString::fromStdString(folder + "/show.xml")));
    expectBounded(tipAt(recent, QPoint(100, recent.height() / 2)), QString::fromStdString(folder + "/show.xml"));
}
