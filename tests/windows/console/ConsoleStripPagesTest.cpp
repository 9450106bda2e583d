#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "Grab.h"
#include "windows/console/ConsoleChannelsView.h"
#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleOutputsView.h"
#include "windows/console/ConsoleStripTableView.h"
#include "windows/console/ConsoleWindow.h"

using namespace rigmere;
using Case = ConsoleItem::Case;

namespace {

std::shared_ptr<const ConsoleFile> tourShow() {
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/tour-show.ses"));
    if (!in.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = in.readAll();
    return ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())),
                             "tour-show.ses", std::nullopt);
}

void grabBoth(QWidget& widget, const QString& name) {
    test::grabIn(widget, name, false);
    test::grabIn(widget, name, true);
}

}  // namespace

TEST(ConsoleChannelsView, TableFollowsTheModelTheCheckboxAndTheSearch) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->stripTables().empty());
    const auto used = page->stripTables()[0]->model().rows.size();
    EXPECT_EQ(page->stripTables()[0]->model(), page->model().channels);
    EXPECT_EQ(page->unusedBox()->text().toStdString(), page->model().toggleLabel);
    grabBoth(window, "console-channels");

    page->unusedBox()->setChecked(true);
    const auto all = page->stripTables()[0]->model().rows.size();
    EXPECT_GE(all, used);
    EXPECT_EQ(all, page->index().section(ConsoleWords::channels)->strips.size());

    // The search reaches the same page, whose checkbox stays ticked.
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    EXPECT_EQ(window.page(), page);
    EXPECT_TRUE(page->showUnused());
    ASSERT_EQ(page->stripTables().size(), 1u);
    EXPECT_TRUE(page->stripTables()[0]->model().rows.empty());
    EXPECT_EQ(page->stripTables()[0]->model().empty, "No channel matches.");
    window.hide();
}

TEST(ConsoleChannelsView, EQThumbnailOpensTheSheetAndDoneClosesIt) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    auto* table = page->stripTables().at(0);
    ASSERT_FALSE(table->model().rows.empty());
    const QRectF eq = table->eqRect(0);
    EXPECT_EQ(eq.size(), QSizeF(72, 24));
    EXPECT_TRUE(table->toolTipAt(eq.center()));
    QTest::mouseClick(table, Qt::LeftButton, {}, eq.center().toPoint());
    const int64_t id = table->model().rows[0].stripId;
    EXPECT_EQ(page->eqStrip(), id);
    ASSERT_TRUE(page->eqSheet());
    const DigicoStrip& strip = *page->index().strip(id);
    EXPECT_EQ(page->eqSheet()->windowTitle().toStdString(), page->index().stripLabel(strip) + " \u00B7 EQ");
    EXPECT_EQ(page->eqSheet()->width(), 900);
    auto* panel = page->eqSheet()->findChild<ConsoleEQPanel*>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->doneButton());
    panel->doneButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page->eqStrip());
    EXPECT_FALSE(page->eqSheet());

    // A second click opens it again.
    QTest::mouseClick(table, Qt::LeftButton, {}, eq.center().toPoint());
    EXPECT_EQ(page->eqStrip(), id);
    page->closeEQ();
    window.hide();
}

TEST(ConsoleChannelsView, NarrowWindowScrollsSidewaysInsteadOfCuttingColumns) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1220, 700);  // the detail at its narrowest
    window.show();
    QCoreApplication::processEvents();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    auto* table = page->stripTables().at(0);
    EXPECT_GE(table->width(), 986 + 20);
    EXPECT_TRUE(page->scrollArea()->horizontalScrollBar()->maximum() > 0);
    window.hide();
}

TEST(ConsoleOutputsView, ATablePerFamilyAndSearchesDropTheOthers) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::outputs));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleOutputsView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->unusedBox()->text(), QStringLiteral("Show outputs with no name and nothing patched"));
    ASSERT_EQ(page->stripTables().size(), page->model().tables.size());
    for (size_t i = 0; i < page->model().tables.size(); ++i)
        EXPECT_EQ(page->stripTables()[i]->model(), page->model().tables[i]);
    grabBoth(window, "console-outputs");
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    EXPECT_TRUE(page->stripTables().empty());
    window.hide();
}

TEST(ConsoleChannelsView, AnInsertChipKeepsClearOfTheNextColumn) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    ConsoleStripTableView* table = page->stripTables().at(0);
    // Where each column starts: the table's inset, then the fixed widths.
    const auto& columns = ConsoleStripTableModel::columns(table->model().kind);
    std::vector<double> starts{10};
    for (const auto& column : columns) starts.push_back(starts.back() + column.width.value_or(0));
    // Every insert chip on the page, found by its help text: it ends short of
    // the next column's start (a chip in that column stands after its text).
    const std::set<QString> helps{QStringLiteral("The insert is switched in"),
                                  QStringLiteral("The insert is patched and switched out")};
    int chips = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].title.rfind("Insert", 0) != 0) continue;
        for (double y = 0; y < table->height(); y += 2) {
            double rightmost = -1;
            for (double x = starts[c]; x < starts[c + 1] + 20; x += 1)
                if (const auto tip = table->toolTipAt(QPointF(x, y)); tip && helps.count(*tip)) rightmost = x;
            if (rightmost < 0) continue;
            ++chips;
            EXPECT_LE(rightmost, starts[c + 1] - 6) << c << " at " << y;
        }
    }
    EXPECT_GE(chips, 2);
    window.hide();
}
