// Each family's search and filter fields find a record by its name whichever
// way the user brings the name: typed, or pasted as a window showed it
// (wrapped in the isolates the name step adds) or as it leaves a window (a
// copy, a drag, the primary selection, a field filled from a title: the
// copy made beside what is shown, ShownText::copied). The names
// are the ones a rig holds in free text: plain, right-to-left, mixed, holding
// an override, isolates of their own (a closer of nothing, one left open,
// one they begin with), a tab or a bell, which a window shows as U+FFFD.
// And a field holding nothing but such marks lists what an empty field lists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../dante/PatchRig.h"
#include "../../dante/model/EventLog.h"
#include "../../intercom/model/IntercomModelData.h"
#include "../../switches/model/SwitchModelData.h"
#include "console/ConsoleIndex.h"
#include "preset/PresetIndex.h"
#include "preset/Query.h"
#include "util/QuotedText.h"
#include "util/ShownText.h"
#include "windows/console/model/ConsoleStripPagesModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/EventsPageModel.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"
#include "windows/intercom/model/IntercomRolesModel.h"
#include "windows/intercom/model/IntercomSidebarModel.h"
#include "windows/switches/model/SwitchSidebarModel.h"

namespace rigmere {
namespace {

struct Name {
    const char* what;
    std::string name;
    std::string typed;  // what a user reading the name types for it
};

const Name names[] = {
    {"plain", "FOH Amp", "foh amp"},
    {"right to left", "\u05DE\u05D2\u05D1\u05E8 FOH", "\u05DE\u05D2\u05D1\u05E8 FOH"},
    {"right to left alone", "\u05D1\u05DE\u05D4", "\u05D1\u05DE\u05D4"},
    {"mixed, Arabic among Latin and digits", "Desk \u0645\u0646\u0635\u0629 2", "desk \u0645\u0646\u0635\u0629 2"},
    {"holding an override", "Amp \u202EHOF", "amp hof"},
    {"holding a stray closer of an isolate", "Stage \u2069Left", "stage left"},
    {"holding an isolate left open", "Side \u2066Fill \u05D0", "side fill \u05D0"},
    {"holding a closer of nothing between letters", "Rack\u2069" "B", "rackb"},
    {"beginning with its own right-to-left isolate, left open", "\u2067\u05D1\u05DE\u05D4 Desk", "desk"},
    {"beginning with its own first-strong isolate", "\u2068\u05D0 Desk\u2069 Left", "desk left"},
    {"holding a tab", "Main\tStage", "stage"},
    {"holding a bell", "Amp\aFOH", "foh"},
    {"holding U+2065 and U+FFF0", "FOH\u2065Con\uFFF0sole", "foh"},
};

struct Brought {
    const char* what;
    std::function<std::string(const Name&)> query;
};

const Brought ways[] = {
    {"typed", [](const Name& n) { return n.typed; }},
    {"pasted as the window showed it", [](const Name& n) { return ShownText::name(n.name).text(); }},
    {"pasted as it leaves the window (a copy, a drag, the primary selection, a title)",
     [](const Name& n) { return ShownText::name(n.name).copied(); }},
    {"pasted with the isolates, in a padded field",
     [](const Name& n) { return "  " + ShownText::name(n.name).text() + " "; }},
};

// What a page lists for the text in a search or filter field: whether it
// holds the record named in the file, and all it lists, in words a failure
// can print (rows, the page it opens, the sentence it shows for no match).
struct Listing {
    bool found = false;
    std::string shown;
};
using Lister = std::function<Listing(const std::string& field)>;

// A field of a family over a small file holding a record named `name`.
struct Search {
    const char* field;
    std::function<Lister(const std::string& name)> over;
};

std::string rowsOf(const std::vector<IntercomSidebarModel::Section>& sections) {
    std::string out;
    for (const auto& section : sections) {
        out += "[" + section.header.text() + "]";
        for (const auto& row : section.rows) out += row.text.text() + "|";
    }
    return out;
}

const Search searches[] = {
    {"dante search field, search page",
     [](const std::string& name) -> Lister {
         auto index = std::make_shared<const PresetIndex>(patchrig::preset({name, "Other"}, {}));
         auto table = std::make_shared<const SearchTable>(*index);
         return [index, table, name](const std::string& field) {
             // The window turns to the search page for a query, and back
             // for an empty field.
             DanteWindowModel::SearchState overview;
             overview.selection = SidebarItem::of(SidebarItem::Case::overview);
             const DanteWindowModel::SearchState state = DanteWindowModel::searchChanged(overview, field);
             if (state.selection != SidebarItem::of(SidebarItem::Case::search)) return Listing{false, "overview"};
             const Query query(field);
             const SearchHits hits = SearchHits::find(*table, query);
             Listing listing{hits.devices.size() == 1 && hits.devices[0].device->name == name, "search page:"};
             for (const auto& hit : hits.devices) listing.shown += hit.device->name + "|";
             if (hits.devices.empty()) listing.shown += SearchHits::noMatch(query).text();
             return listing;
         };
     }},
    {"dante search field, devices of the sidebar, overview and pages",
     [](const std::string& name) -> Lister {
         auto index = std::make_shared<const PresetIndex>(patchrig::preset({name, "Other"}, {}));
         return [index, name](const std::string& field) {
             Listing listing;
             for (const Device& device : index->devices())
                 if (PresetIndex::matches(device, Query(field))) {
                     listing.shown += device.name + "|";
                     listing.found = listing.found || device.name == name;
                 }
             return listing;
         };
     }},
    {"dante events filter field",
     [](const std::string& name) -> Lister {
         Preset preset = patchrig::preset({name, "Other"}, {});
         preset.live = LiveSnapshot{};
         preset.live->events = eventlog::events({{LogEvent::Kind::info, name, 0, "up"}, {LogEvent::Kind::info, "Other", 1, "up"}});
         auto index = std::make_shared<const PresetIndex>(std::move(preset));
         return [index, name](const std::string& field) {
             EventsPageModel model(*index, Query());
             model.shown(RenderCue());
             model.setText(field);
             Listing listing;
             for (const LogEvent* event : model.rows()) {
                 listing.shown += std::string(event->device()) + "|";
                 listing.found = listing.found || event->device() == name;
             }
             return listing;
         };
     }},
    {"dante search field, events page",
     [](const std::string& name) -> Lister {
         Preset preset = patchrig::preset({name, "Other"}, {});
         preset.live = LiveSnapshot{};
         preset.live->events = eventlog::events({{LogEvent::Kind::info, name, 0, "up"}, {LogEvent::Kind::info, "Other", 1, "up"}});
         auto index = std::make_shared<const PresetIndex>(std::move(preset));
         return [index, name](const std::string& field) {
             EventsPageModel model(*index, Query(field));
             model.shown(RenderCue());
             Listing listing;
             for (const LogEvent* event : model.rows()) {
                 listing.shown += std::string(event->device()) + "|";
                 listing.found = listing.found || event->device() == name;
             }
             return listing;
         };
     }},
    {"intercom search field, sidebar",
     [](const std::string& name) -> Lister {
         intercomtest::ShowOptions options;
         options.firstChannelLabel = name;
         auto file = test::saveFile(options);
         return [file](const std::string& field) {
             const IntercomSidebarModel model(*file, Query(field), std::nullopt);
             return Listing{model.find(IntercomItem::channel(1)).has_value(), rowsOf(model.sections)};
         };
     }},
    {"intercom search field, roles page",
     [](const std::string& name) -> Lister {
         intercomtest::ShowOptions options;
         options.relabel = [name](const std::string& label) { return label == "1 LX Desk" ? name : label; };
         auto file = test::saveFile(options);
         return [file, name](const std::string& field) {
             const IntercomIndex& index = *file->index();
             std::vector<const IntercomDepartment*> all;
             for (const auto& department : index.departments()) all.push_back(&department);
             const IntercomRolesModel model(index, all, Query(field), nullptr);
             Listing listing{false, model.count.text() + ":"};
             for (const auto& block : model.blocks)
                 for (const auto& row : block.rows) {
                     listing.shown += row.name.text.text() + "|";
                     listing.found = listing.found || row.name.text == ShownText::name(name);
                 }
             listing.shown += model.noMatch.text();
             return listing;
         };
     }},
    {"console search field, channels page",
     [](const std::string& name) -> Lister {
         DigicoStrip strip;
         strip.id = 1 << 8;
         strip.number = 1;
         strip.name = name;
         DigicoStrip other = strip;
         other.id = (1 << 8) + 1;
         other.number = 2;
         other.name = "Other";
         DigicoSession session;
         session.sections.push_back({ConsoleWords::channels, "Inputs", {strip, other}});
         auto index = std::make_shared<const ConsoleIndex>(std::move(session));
         return [index, id = strip.id](const std::string& field) {
             const ConsoleChannelsModel page(*index, Query(field), true);
             Listing listing{false, page.channels.note.text() + ":"};
             for (const auto& row : page.channels.rows) {
                 listing.shown += std::to_string(row.stripId) + "|";
                 listing.found = listing.found || row.stripId == id;
             }
             if (page.channels.rows.empty()) listing.shown += page.channels.empty.text();
             if (page.matrixInputs) listing.shown += " and a table of matrix inputs";
             return listing;
         };
     }},
    {"switch search field, sidebar",
     [](const std::string& name) -> Lister {
         auto rig = switchtest::rigOf({switchtest::named(name, "a.cfg"), switchtest::named("Other", "b.cfg")});
         return [rig](const std::string& field) {
             Listing listing;
             for (const auto& section : SwitchSidebarModel(*rig, Query(field)).sections)
                 for (const auto& row : section.rows) {
                     listing.shown += row.title.text.text() + (row.title.match ? "(marked)" : "") + "|";
                     listing.found = listing.found || row.item == SwitchItem::device("a.cfg");
                 }
             return listing;
         };
     }},
};

TEST(PastedNameSearch, EachFamilysFieldsFindTheRecordANameTypedOrPastedNames) {
    for (const Search& search : searches)
        for (const Name& name : names) {
            const Lister lists = search.over(name.name);
            for (const Brought& way : ways)
                EXPECT_TRUE(lists(way.query(name)).found) << search.field << ": a name " << name.what << ", " << way.what;
            // Leaving the isolates out makes no other name match: a pasted
            // name finds its record, never one whose name is only like it.
            EXPECT_FALSE(lists(ShownText::name(name.name + " 2").text()).found)
                << search.field << ": a name " << name.what << ", another name pasted";
        }
}

// Marks alone (the isolates a name was shown in, pasted without it, or
// typed with the keys a keyboard has for them) are no query: each page lists
// what it lists for an empty field, says nothing of a match, quotes nothing.
TEST(PastedNameSearch, AFieldOfMarksAloneListsWhatAnEmptyFieldLists) {
    const std::string marksAlone[] = {
        "\u2068\u2069",
        " \u2067 \u2069\u200F ",
        ShownText::name("\u2066").copied() + ShownText::name("\u2069").text(),
    };
    for (const Search& search : searches) {
        const Lister lists = search.over(names[0].name);
        const std::string empty = lists("").shown;
        for (const std::string& marks : marksAlone)
            EXPECT_EQ(lists(marks).shown, empty) << search.field << ": \"" << marks << "\"";
    }
}

}  // namespace
}  // namespace rigmere
