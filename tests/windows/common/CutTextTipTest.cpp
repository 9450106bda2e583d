#include <gtest/gtest.h>

#include <QTextDocument>

#include "windows/common/CutTextTip.h"

using namespace rigmere;

TEST(CutTextTip, TheTipReadsTheFileTextAsPlainTextWhateverItHolds) {
    const auto shown = [](const QString& plain) {
        const QString tip = CutTextTip::markup(plain);
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << plain.toStdString();
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    };
    // Qt would read "&amp;" alone as plain text and "<b>" as markup.
    for (const QString& text : {QStringLiteral("Rack & Stage"), QStringLiteral("<b>Desk</b> 1"),
                                QStringLiteral("two  blanks"), QStringLiteral("line one\nline two")})
        EXPECT_EQ(shown(text), text) << text.toStdString();
    // However long, the text is whole.
    const QString blob = QString(5000, QLatin1Char('x')) + QString::fromUtf8("\U0001F3B8") + QString(5000, QLatin1Char('y'));
    EXPECT_EQ(shown(blob), blob);
}
