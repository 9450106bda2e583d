/*
 * Follows two roles that share one id and one name through the window: item identity, routing, row
 * links, role pages and save comparison. An item tells the records apart by an ordinal, their
 * position among the records with that id in role order. Rows carry id and ordinal, the router
 * turns them back into a record, and the tests check that this is the record the row described.
 * Looking a role up by id alone would give the first record for both, which is the mistake these
 * checks are built to catch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unordered_set>

#include "../../../fixtures/intercom/TwinRoleSave.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/model/IntercomChangeTargets.h"
#include "windows/intercom/model/IntercomChannelsModel.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomRolePageModel.h"
#include "windows/intercom/model/IntercomRolesModel.h"
#include "windows/intercom/model/IntercomWindowModel.h"

using namespace rigmere;
using Page = IntercomWindowModel::Route::Page;

namespace {

// The producer role set of the save: id 5, "FS-PM Producer", the FreeSpeak
// II record first and the Edge record second in role order.
constexpr int64_t producer = 5;

// The save is built in memory from the options, which choose the records it holds and their
// headphone gains; with the defaults it has the FreeSpeak II and Edge records.
std::shared_ptr<const IntercomFile> fileOf(const intercomtest::TwinRoleOptions& options = {}) {
    return std::make_shared<const IntercomFile>(intercomtest::twinRoleSave(options), "plain.cca", std::nullopt);
}

// Shares ownership of the file while pointing at the index inside it, so whoever holds the index
// also keeps the file alive. A separate owner for that pointer would delete something the file
// owns.
std::shared_ptr<const IntercomIndex> indexOf(const std::shared_ptr<const IntercomFile>& file) {
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

// What a row that opens a role shows of it, and the item it opens.
struct Link {
    IntercomItem opens;
    std::string device;
};

std::vector<Link> rolesPageLinks(const IntercomRolesModel& model) {
    std::vector<Link> out;
    for (const auto& block : model.blocks)
        for (const auto& row : block.rows) out.push_back({IntercomItem::role(row.roleId, row.ordinal), row.device.text()});
    return out;
}

}  // namespace

TEST(IntercomTwinRoles, TwoRolesOfOneIdAreTwoItems) {
    EXPECT_NE(IntercomItem::role(producer, 0), IntercomItem::role(producer, 1));
    // Leaving out the ordinal means the first record.
    EXPECT_EQ(IntercomItem::role(producer), IntercomItem::role(producer, 0));
    const std::unordered_set<IntercomItem> items{IntercomItem::role(producer, 0), IntercomItem::role(producer, 1),
                                                 IntercomItem::role(producer)};
    // Three items go in and the third equals the first, so two remain. This needs the hash to
    // agree with equality.
    EXPECT_EQ(items.size(), 2u);

    auto file = fileOf();
    const struct {
        size_t ordinal;
        const char* type;
    } cases[] = {{0, "FSII-BP"}, {1, "E-BP"}, {2, nullptr}};
    // Ordinal 2 is one past the last record, marked by a null type: it leads to the empty page
    // rather than falling back to a record that exists.
    for (const auto& c : cases) {
        const auto route = IntercomWindowModel::route(IntercomItem::role(producer, c.ordinal), *file);
        if (!c.type) {
            EXPECT_EQ(route.page, Page::empty) << c.ordinal;
            continue;
        }
        ASSERT_TRUE(route.role) << c.ordinal;
        EXPECT_EQ(route.role->type, c.type);
        EXPECT_EQ(route.role->name, "FS-PM Producer");
    }
}

// The roles page, the department's rows, search hits and a channel's roles:
// each row of the producer opens the record whose device it shows.
TEST(IntercomTwinRoles, EveryRowOpensTheRoleItShows) {
    auto file = fileOf();
    const IntercomIndex& index = *file->index();
    // These point into the file's index, so the file has to outlive the vector and the models made
    // from it.
    std::vector<const IntercomDepartment*> all;
    for (const auto& department : index.departments()) all.push_back(&department);
    const IntercomDepartment* pm = index.department("PM");
    ASSERT_TRUE(pm);

    std::vector<Link> channelRows;
    for (const auto& row : IntercomChannelModel(index, *index.channel(2)).rows)
        channelRows.push_back({IntercomItem::role(row.roleId, row.roleOrdinal), row.device.text()});
    const struct {
        const char* what;
        std::vector<Link> links;
        size_t producerRows;
    } sources[] = {
        {"roles page", rolesPageLinks(IntercomRolesModel(index, all, Query(), nullptr)), 2},
        {"department", rolesPageLinks(IntercomRolesModel(index, {pm}, Query(), nullptr)), 2},
        {"search hits", rolesPageLinks(IntercomRolesModel(index, all, Query("Producer"), nullptr)), 2},
        {"channel's roles", channelRows, 4},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.what);
        // The row count alone would still pass if all producer rows opened the first record; the
        // set of ordinals shows that both are reached. The channel has four producer rows, yet
        // only ordinals 0 and 1 may occur.
        std::set<size_t> ordinals;
        size_t producerRows = 0;
        for (const Link& link : source.links) {
            const auto route = IntercomWindowModel::route(link.opens, *file);
            ASSERT_TRUE(route.role);
            // Checked for all rows, before the producer's are singled out, so roles with an id of
            // their own are held to the same rule.
            EXPECT_EQ(route.role->device.title(), link.device);
            if (link.opens.number != producer) continue;
            ++producerRows;
            ordinals.insert(link.opens.ordinal);
        }
        EXPECT_EQ(producerRows, source.producerRows);
        EXPECT_EQ(ordinals, (std::set<size_t>{0, 1}));
    }
}

TEST(IntercomTwinRoles, TheEdgeRolePageShowsItsOwnKeysAndSettings) {
    auto file = fileOf();
    const IntercomIndex& index = *file->index();
    const struct {
        size_t ordinal;
        const char* subtitle;
        const char* keyC;
        const char* headphoneGain;
    } cases[] = {
        {0, "FreeSpeak II beltpack \u00B7 stored as \u201CProducer\u201D", "Latching", "-9"},
        {1, "FreeSpeak Edge beltpack \u00B7 stored as \u201CProducer\u201D", "Non-latching", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ordinal);
        const IntercomRole* role = index.role(producer, c.ordinal);
        ASSERT_TRUE(role);
        const IntercomRolePageModel page(index, *role, Query(), nullptr);
        EXPECT_EQ(page.title, "FS-PM Producer");
        EXPECT_EQ(page.subtitle, c.subtitle);
        ASSERT_EQ(page.keys.rows.size(), 3u);
        // Row 2 is the third key. The records differ there, latching on one and non-latching on
        // the other, so a page that took its keys from the twin would show.
        EXPECT_EQ(page.keys.rows[2][2], c.keyC);
        // Gathers matches from both columns, so the test does not depend on where the table is
        // placed. Comparing with a list of one also fails if the twin's gain appears as well, for
        // example -9 beside 3.
        std::vector<std::string> gains;
        for (const auto* column : {&page.left, &page.right})
            for (const StripedTable& table : *column)
                for (const auto& row : table.rows)
                    if (!row.empty() && row.front().text().starts_with("Headphone")) gains.push_back(row.at(1).text());
        EXPECT_EQ(gains, std::vector<std::string>{c.headphoneGain});
    }
}

// A compare row opens the record it is about in the window's own save, and
// nothing when only the other save holds that record; where records share
// the role's id and name, the row names the record's device kind.
TEST(IntercomTwinRoles, CompareRowsOpenTheRecordTheyShow) {
    auto plain = fileOf();
    auto dropped = fileOf({.freeSpeakII = false});
    auto edgeChanged = fileOf({.edgeHeadphoneGain = 5});
    // A HelixNet record comes ahead of the other two in role order, so here ordinal 0 means
    // HelixNet and no longer FreeSpeak II.
    auto three = fileOf({.helixNet = true});
    auto helixChanged = fileOf({.helixNet = true, .helixHeadphoneGain = 5});
    const struct {
        const char* what;
        std::shared_ptr<const IntercomFile> window, other;
        // Sets the direction of the comparison. The first two cases swap the window's save and the
        // other one and flip this flag, so both read as a removal; they differ in whether the
        // window still holds the record.
        bool otherIsOlder;
        std::string row;
        // The ordinal counts within the window's own save: the Edge record is 1 beside the
        // FreeSpeak II one and 0 when it stands alone.
        std::optional<IntercomItem> opens;
        std::string shown;
    } cases[] = {
        {"this save lost its FreeSpeak II record later", plain, dropped, false, "Removed FS-PM Producer",
         IntercomItem::role(producer, 0), "FS-PM Producer \u00B7 FreeSpeak II beltpack"},
        {"the FreeSpeak II record is only in the older save", dropped, plain, true, "Removed FS-PM Producer",
         std::nullopt, "FS-PM Producer \u00B7 FreeSpeak II beltpack"},
        {"the Edge record changes later", plain, edgeChanged, false, "Changed FS-PM Producer",
         IntercomItem::role(producer, 1), "FS-PM Producer \u00B7 FreeSpeak Edge beltpack"},
        {"the Edge record changed since", edgeChanged, plain, true, "Changed FS-PM Producer",
         IntercomItem::role(producer, 1), "FS-PM Producer \u00B7 FreeSpeak Edge beltpack"},
        {"the HelixNet record of three changes later", three, helixChanged, false, "Changed FS-PM Producer",
         IntercomItem::role(producer, 0), "FS-PM Producer \u00B7 HelixNet beltpack"},
        {"the Edge record, alone in the newer save, changed", dropped, fileOf({.freeSpeakII = false, .edgeHeadphoneGain = 5}),
         false, "Changed FS-PM Producer", IntercomItem::role(producer, 0), "FS-PM Producer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IntercomCompareModel compare(indexOf(c.window));
        compare.set(indexOf(c.other), c.otherIsOlder);
        ASSERT_TRUE(compare.diff());
        const auto& changes = compare.diff()->changes;
        // Exactly one change shows that records were paired by device kind. Pairing FreeSpeak II
        // with Edge would bring in differences between the two, such as their gains of -9 and 3.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(std::string(rawValue(changes[0].kind)) + " " + changes[0].subject, c.row);
        EXPECT_EQ(changes[0].shownSubject(), c.shown);
        // Built from the window's index and not the other save's, since the item will be opened in
        // this window.
        const IntercomChangeTargets targets(*c.window->index());
        EXPECT_EQ(targets.target(changes[0], c.otherIsOlder), c.opens);
    }
}
