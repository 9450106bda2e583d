#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>

#include "windows/common/ColumnFit.h"
#include "windows/common/Faces.h"

using namespace rigmere;

// A column's needed width: a text wider than any screen is known to be so
// from its start, while a long text that is narrow all the same (marks that
// take no room) is measured whole, so its column is not made wider than it.
TEST(ColumnFit, ANeededWidthIsTrueUpToWiderThanAnyScreen) {
    const QFont font = Faces::sans(13);
    struct Case {
        const char* what;
        QString text;
        double atLeast;  // 0: the shaped width of the whole text, within a few points
    };
    const QString hostileTail = QString::fromUtf8("\u202E\u0085end");
    const std::vector<Case> cases{
        {"a short name, not Latin", QStringLiteral("Stage \u0420\u0438\u0433"), 0},
        {"a 100,000-character name, not Latin", QString(100000, QChar('X')) + hostileTail, 20000},
        {"a long name of marks that take no room", QStringLiteral("A") + QString(6000, QChar(0x0301)), 0},
    };
    for (const Case& c : cases) {
        const double needed = neededLineWidth(c.text, font);
        if (c.atLeast > 0) {
            EXPECT_GE(needed, c.atLeast) << c.what;
        } else {
            const double shaped = QFontMetricsF(font).horizontalAdvance(c.text);
            EXPECT_NEAR(needed, shaped, 2) << c.what;
            EXPECT_LT(needed, 20000) << c.what;
        }
    }
}
