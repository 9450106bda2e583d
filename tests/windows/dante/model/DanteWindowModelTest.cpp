/*
 * Checks the window's rules for moving between pages: what typing, clearing and Return do to the
 * selection, which page an item leads to, and which item a device name opens. The search functions
 * take a State and return the next one, so a sequence is tested by feeding each result into the
 * next call. Route and device lookups go through a PresetIndex, where a name alone may stand for
 * two devices and the ordinal in a SidebarItem tells them apart.
 */
#include "windows/dante/model/DanteWindowModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using C = SidebarItem::Case;
using Page = DanteWindowModel::Route::Page;
using State = DanteWindowModel::SearchState;

// Wrapped in an optional because a State may have nothing selected or nothing remembered.
std::optional<SidebarItem> page(C kind) { return SidebarItem::of(kind); }

TEST(DanteWindowModel, SearchRules) {
    struct Case {
        const char* name;
        State before;
        std::string text;
        bool submit;
        State after;
    };
    const auto search = page(C::search);
    const auto overview = page(C::overview);
    const auto patch = page(C::patch);
    const auto map = page(C::map);
    const std::optional<SidebarItem> none;
    // A State is the selection, then the page to return to. Typing moves the overview, the map or
    // an empty selection to the search page and remembers where it came from; the patch and device
    // pages keep their place. Emptying the text on the search page goes back to the remembered
    // page, or to the overview if there is none. Return opens the search page from the patch page
    // too, unless the text is blank.
    const std::vector<Case> cases = {
        {"typing on the overview", {overview, none}, "mic", false, {search, overview}},
        {"typing on the map", {map, none}, "mic", false, {search, map}},
        {"typing with nothing selected", {none, none}, "mic", false, {search, none}},
        {"typing on the patch page", {patch, none}, "mic", false, {patch, none}},
        {"typing on a device page", {SidebarItem::device("A"), none}, "m", false, {SidebarItem::device("A"), none}},
        {"typing on the search page", {search, overview}, "mi", false, {search, overview}},
        {"clearing returns", {search, map}, "", false, {map, none}},
        {"clearing with nothing remembered", {search, none}, "", false, {overview, none}},
        {"blanks count as empty", {search, map}, "  \t ", false, {map, none}},
        {"blanks do not leave the overview", {overview, none}, "   ", false, {overview, none}},
        {"clearing elsewhere", {patch, overview}, "", false, {patch, overview}},
        {"Return on the patch page", {patch, none}, "mic", true, {search, none}},
        {"Return with blanks", {patch, none}, "  ", true, {patch, none}},
    };
    for (const Case& c : cases) {
        const State got = c.submit ? DanteWindowModel::searchSubmitted(c.before, c.text)
                                   : DanteWindowModel::searchChanged(c.before, c.text);
        EXPECT_EQ(got, c.after) << c.name;
    }
}

TEST(DanteWindowModel, ReturnOnPatchThenClearShowsTheOverview) {
    // Typing leaves the patch page selected and Return then opens the search page without
    // remembering it, so clearing has nothing to go back to and falls to the overview.
    State state{page(C::patch), std::nullopt};
    state = DanteWindowModel::searchChanged(state, "mic");
    state = DanteWindowModel::searchSubmitted(state, "mic");
    EXPECT_EQ(state.selection, page(C::search));
    state = DanteWindowModel::searchChanged(state, "");
    EXPECT_EQ(state.selection, page(C::overview));
}

TEST(DanteWindowModel, RoutesAndOpens) {
    // Ghost is not a device of the preset but is named by a subscription of B.
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B"}, {"Ghost", "B"}}));
    EXPECT_EQ(DanteWindowModel::route(std::nullopt, index).page, Page::empty);
    EXPECT_EQ(DanteWindowModel::route(page(C::events), index).page, Page::events);
    EXPECT_EQ(DanteWindowModel::route(SidebarItem::device("A"), index),
              (DanteWindowModel::Route{Page::device, "A"}));
    // An item whose device is not in the preset still has a page, the absent one, which carries
    // the name.
    EXPECT_EQ(DanteWindowModel::route(SidebarItem::device("Ghost"), index),
              (DanteWindowModel::Route{Page::absent, "Ghost"}));

    // A name that is a device or is named by a subscription can be opened. Nobody is neither, so
    // there is no item to select.
    EXPECT_EQ(DanteWindowModel::openDevice(index, "A"), SidebarItem::device("A"));
    EXPECT_EQ(DanteWindowModel::openDevice(index, "Ghost"), SidebarItem::device("Ghost"));
    EXPECT_EQ(DanteWindowModel::openDevice(index, "Nobody"), std::nullopt);
    // rfind with position 0 finds the text at the very start or not at all, which makes this a
    // test of the beginning.
    EXPECT_EQ(DanteWindowModel::absentText("Ghost").text().rfind("Ghost was not visible to Dante Controller", 0), 0u);
}

TEST(DanteWindowModel, TwoDevicesOfOneNameAreEachTheirOwnPage) {
    PresetIndex index(patchrig::twins());
    const SidebarItem first = SidebarItem::device("FOH", 0);
    const SidebarItem second = SidebarItem::device("FOH", 1);
    EXPECT_NE(first, second);
    // Asserted because the lookups below read through the pointers.
    ASSERT_TRUE(DanteWindowModel::deviceOf(index, first));
    ASSERT_TRUE(DanteWindowModel::deviceOf(index, second));
    EXPECT_EQ(DanteWindowModel::deviceOf(index, first)->modelName, "IO-8");
    EXPECT_EQ(DanteWindowModel::deviceOf(index, second)->modelName, "Stagebox 32");
    // The twins have ordinals 0 and 1, so 2 is past the end and gives null rather than the last
    // twin.
    EXPECT_EQ(DanteWindowModel::deviceOf(index, SidebarItem::device("FOH", 2)), nullptr);
    EXPECT_EQ(DanteWindowModel::deviceOf(index, SidebarItem::device("foh")), nullptr) << "names match exactly";
    EXPECT_EQ(DanteWindowModel::route(second, index), (DanteWindowModel::Route{Page::device, "FOH"}));
    EXPECT_EQ(DanteWindowModel::route(SidebarItem::device("FOH", 2), index).page, Page::absent);
    // Each device's item names that very device.
    for (const Device& device : index.devices())
        EXPECT_EQ(DanteWindowModel::deviceOf(index, DanteWindowModel::itemOf(index, device)), &device) << device.name;

    // A link knows the name alone: it keeps the device shown, else opens the first.
    EXPECT_EQ(DanteWindowModel::openDevice(index, "FOH"), first);
    // The third argument is the item now shown. It is kept when its name is the one asked for, so
    // a link to FOH on the second twin stays there; with Mon shown, the same link opens the first.
    EXPECT_EQ(DanteWindowModel::openDevice(index, "FOH", second), second);
    EXPECT_EQ(DanteWindowModel::openDevice(index, "FOH", SidebarItem::device("Mon")), first);
    EXPECT_EQ(DanteWindowModel::openDevice(index, "Mon", second), SidebarItem::device("Mon"));
}

TEST(DanteWindowModel, RenderSearch) {
    EXPECT_EQ(DanteWindowModel::searchFromRender(""), std::nullopt);
    // A text that begins with byte 1 is a command for the render, as DanteShotsModel writes them,
    // and must not reach the search field.
    EXPECT_EQ(DanteWindowModel::searchFromRender("\x01transmit"), std::nullopt);
    EXPECT_EQ(DanteWindowModel::searchFromRender("vox"), "vox");
}

}  // namespace
}  // namespace rigmere
