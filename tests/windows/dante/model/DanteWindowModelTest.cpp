#include "windows/dante/model/DanteWindowModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using C = SidebarItem::Case;
using Page = DanteWindowModel::Route::Page;
using State = DanteWindowModel::SearchState;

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
    State state{page(C::patch), std::nullopt};
    state = DanteWindowModel::searchChanged(state, "mic");
    state = DanteWindowModel::searchSubmitted(state, "mic");
    EXPECT_EQ(state.selection, page(C::search));
    state = DanteWindowModel::searchChanged(state, "");
    EXPECT_EQ(state.selection, page(C::overview));
}

TEST(DanteWindowModel, RoutesAndOpens) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B"}, {"Ghost", "B"}}));
    EXPECT_EQ(DanteWindowModel::route(std::nullopt, index).page, Page::empty);
    EXPECT_EQ(DanteWindowModel::route(page(C::events), index).page, Page::events);
    EXPECT_EQ(DanteWindowModel::route(SidebarItem::device("A"), index),
              (DanteWindowModel::Route{Page::device, "A"}));
    EXPECT_EQ(DanteWindowModel::route(SidebarItem::device("Ghost"), index),
              (DanteWindowModel::Route{Page::absent, "Ghost"}));

    EXPECT_EQ(DanteWindowModel::openDevice(index, "A"), SidebarItem::device("A"));
    EXPECT_EQ(DanteWindowModel::openDevice(index, "Ghost"), SidebarItem::device("Ghost"));
    EXPECT_EQ(DanteWindowModel::openDevice(index, "Nobody"), std::nullopt);
    EXPECT_EQ(DanteWindowModel::absentText("Ghost").rfind("Ghost was not visible to Dante Controller", 0), 0u);
}

TEST(DanteWindowModel, RenderSearch) {
    EXPECT_EQ(DanteWindowModel::searchFromRender(""), std::nullopt);
    EXPECT_EQ(DanteWindowModel::searchFromRender("\x01transmit"), std::nullopt);
    EXPECT_EQ(DanteWindowModel::searchFromRender("vox"), "vox");
}

}  // namespace
}  // namespace rigmere
