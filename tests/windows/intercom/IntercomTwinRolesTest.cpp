#include <gtest/gtest.h>
#include <map>

#include "../../fixtures/intercom/TwinRoleSave.h"
#include "ReadWaits.h"
#include "ShownIntercomWindow.h"
#include "intercom/IntercomFile.h"
#include "sweep/ShownTexts.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomChannelView.h"
#include "windows/intercom/IntercomCompareView.h"
#include "windows/intercom/IntercomRoleView.h"
#include "windows/intercom/IntercomRolesCanvas.h"
#include "windows/intercom/IntercomRolesView.h"
#include "windows/intercom/IntercomWindow.h"

using namespace rigmere;

namespace {

// The producer role set of the save: id 5, "FS-PM Producer", a FreeSpeak II
// record first and an Edge record second in role order.
constexpr int64_t producer = 5;

std::shared_ptr<NotesStore> memoryNotes() {
    return std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-4f2a", "Twin Packs", FileNotes{}, nullptr);
}

struct ShownWindow : intercomtest::ShownIntercomWindow {
    explicit ShownWindow(IntercomItem item)
        : ShownIntercomWindow(std::make_shared<const IntercomFile>(intercomtest::twinRoleSave(), "plain.cca", std::nullopt),
                              {}, memoryNotes(), std::move(item)) {}
};

// The role page the window shows: its title and subtitle.
std::pair<std::string, std::string> rolePage(const IntercomWindow& window) {
    auto* page = dynamic_cast<IntercomRoleView*>(window.page());
    if (!page) return {};
    return {page->model().title.text(), page->model().subtitle.text()};
}

}  // namespace

TEST(IntercomTwinRoles, ClickingTheEdgeRowOfTheDepartmentOpensTheEdgeRole) {
    ShownWindow shown(IntercomItem::department("PM"));
    auto* roles = dynamic_cast<IntercomRolesView*>(shown.window.page());
    ASSERT_TRUE(roles);
    const QRectF edge = roles->canvas()->nameRect(producer, 1);
    ASSERT_FALSE(edge.isEmpty());
    EXPECT_NE(edge, roles->canvas()->nameRect(producer, 0));
    intercomtest::releaseClick(roles->canvas(), edge.center());

    EXPECT_EQ(shown.window.selection(), IntercomItem::role(producer, 1));
    ASSERT_TRUE(shown.window.route().role);
    EXPECT_EQ(shown.window.route().role->type, "E-BP");
    const auto [title, subtitle] = rolePage(shown.window);
    EXPECT_EQ(title, "FS-PM Producer");
    EXPECT_EQ(subtitle, "FreeSpeak Edge beltpack \u00B7 stored as \u201CProducer\u201D");
}

TEST(IntercomTwinRoles, EachHolderRowOfAChannelOpensItsOwnRole) {
    ShownWindow shown(IntercomItem::channel(2));
    auto* page = dynamic_cast<IntercomChannelView*>(shown.window.page());
    ASSERT_TRUE(page);
    const std::vector<IntercomChannelModel::Row> rows = page->model().rows;
    size_t producerRows = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].roleId != producer) continue;
        ++producerRows;
        shown.window.setSelection(IntercomItem::channel(2));
        page = dynamic_cast<IntercomChannelView*>(shown.window.page());
        ASSERT_TRUE(page);
        auto* holders = static_cast<IntercomChannelHolders*>(page->holdersTable());
        intercomtest::releaseClick(holders, holders->roleRect(r).center());
        ASSERT_TRUE(shown.window.route().role) << rows[r].device;
        EXPECT_EQ(shown.window.route().role->device.title(), rows[r].device.text());
    }
    // Keys B and C of both records hold the channel.
    EXPECT_EQ(producerRows, 4u);
}

// A long role name is cut on the Compare page as on every other page: the
// device kind that tells the producer's records apart stays whole, at the
// end of the row's last line, where a name of any length leaves it a line.
TEST(IntercomTwinRoles, TheComparePageCutsALongRoleNameAndKeepsItsKind) {
    for (const std::string& name : {std::string("FS-PM Producer Stage Left Second Unit Backup"),
                                    "FS-PM Producer " + std::string(400, 'x')}) {
        SCOPED_TRACE(name.size());
        const auto fileOf = [&](int edgeHeadphoneGain) {
            return std::make_shared<const IntercomFile>(
                intercomtest::twinRoleSave({.edgeHeadphoneGain = edgeHeadphoneGain, .producer = name}),
                "producer.cca", std::nullopt);
        };
        const auto before = fileOf(3);
        intercomtest::ShownIntercomWindow shown(fileOf(5), {}, memoryNotes(),
                                                IntercomItem::of(IntercomItem::Case::compare));
        shown.window.compare().set(std::shared_ptr<const IntercomIndex>(before, before->index()), true);
        ASSERT_TRUE(test::finishReads());
        auto* page = dynamic_cast<IntercomCompareView*>(shown.window.page());
        ASSERT_TRUE(page);
        IntercomChangeTableView& table = *page->table();
        ASSERT_EQ(table.rows().size(), 1u) << "the Edge beltpack's headphone gain";
        const std::string kind = "\u00B7 FreeSpeak Edge beltpack";
        EXPECT_EQ(table.rows()[0].what.text(), name + " " + kind);
        // The lines painted in the row's "What" cell, top to bottom.
        const QRectF cell = table.cellRect(0, IntercomChangeTableView::what);
        std::map<double, QString> lines;
        for (const test::PaintedText& piece : test::paintedTexts(table))
            if (cell.contains(piece.box.center())) lines[piece.box.top()] += piece.text;
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines.begin()->second.endsWith(QChar(0x2026))) << lines.begin()->second.toStdString();
        EXPECT_TRUE(lines.rbegin()->second.endsWith(QString::fromStdString(kind))) << lines.rbegin()->second.toStdString();
    }
}
