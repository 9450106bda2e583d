// Each family's search finds a record by its name whichever way the user
// brings the name: typed, or pasted as a window showed it (wrapped in the
// isolates the name step adds) or as a copy out of a window gives it. The
// names are the ones a rig holds in free text: plain, right-to-left, mixed,
// holding an override, a stray closer of an isolate or an isolate left open.
// The Events page's filter words are held to the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../dante/PatchRig.h"
#include "../../intercom/model/IntercomModelData.h"
#include "../../switches/model/SwitchModelData.h"
#include "console/ConsoleIndex.h"
#include "preset/PresetIndex.h"
#include "preset/Query.h"
#include "util/QuotedText.h"
#include "util/ShownText.h"
#include "util/Text.h"
#include "windows/dante/model/CaseInsensitiveWords.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"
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
};

struct Brought {
    const char* what;
    std::function<std::string(const Name&)> query;
};

const Brought ways[] = {
    {"typed", [](const Name& n) { return n.typed; }},
    {"pasted as the window showed it", [](const Name& n) { return ShownText::name(n.name).text(); }},
    {"pasted as a copy gives it", [](const Name& n) { return text::unisolated(ShownText::name(n.name).text()); }},
    {"pasted with the isolates, in a padded field",
     [](const Name& n) { return "  " + ShownText::name(n.name).text() + " "; }},
};

// A family's search over a small file holding a record named `name`: asked
// a query, whether it finds that record.
using Finder = std::function<bool(const std::string& query)>;
struct Search {
    const char* family;
    std::function<Finder(const std::string& name)> over;
};

const Search searches[] = {
    {"dante search page",
     [](const std::string& name) -> Finder {
         auto index = std::make_shared<const PresetIndex>(patchrig::preset({name, "Other"}, {}));
         auto table = std::make_shared<const SearchTable>(*index);
         return [index, table, name](const std::string& query) {
             const SearchHits hits = SearchHits::find(*table, Query(query));
             return hits.devices.size() == 1 && hits.devices[0].device->name == name;
         };
     }},
    {"dante events filter",
     [](const std::string& name) -> Finder {
         return [name](const std::string& query) { return CaseInsensitiveWords(text::trimWhitespace(query)).isIn(name); };
     }},
    {"intercom sidebar",
     [](const std::string& name) -> Finder {
         intercomtest::ShowOptions options;
         options.firstChannelLabel = name;
         auto file = test::saveFile(options);
         return [file](const std::string& query) {
             return IntercomSidebarModel(*file, Query(query), std::nullopt).find(IntercomItem::channel(1)).has_value();
         };
     }},
    {"console strips",
     [](const std::string& name) -> Finder {
         DigicoStrip strip;
         strip.id = 1 << 8;
         strip.number = 1;
         strip.name = name;
         DigicoSession session;
         session.sections.push_back({1, "Inputs", {strip}});
         auto index = std::make_shared<const ConsoleIndex>(std::move(session));
         return [index, strip](const std::string& query) { return index->matches(strip, text::trimWhitespace(query)); };
     }},
    {"switch sidebar",
     [](const std::string& name) -> Finder {
         auto rig = switchtest::rigOf({switchtest::named(name, "a.cfg"), switchtest::named("Other", "b.cfg")});
         return [rig](const std::string& query) {
             for (const auto& section : SwitchSidebarModel(*rig, Query(query)).sections)
                 for (const auto& row : section.rows)
                     if (row.item == SwitchItem::device("a.cfg")) return true;
             return false;
         };
     }},
};

TEST(PastedNameSearch, EachFamilysSearchFindsTheRecordANameTypedOrPastedNames) {
    for (const Search& search : searches)
        for (const Name& name : names) {
            const Finder finds = search.over(name.name);
            for (const Brought& way : ways)
                EXPECT_TRUE(finds(way.query(name))) << search.family << ": a name " << name.what << ", " << way.what;
            // Leaving the isolates out makes no other name match: a pasted
            // name finds its record, never one whose name is only like it.
            EXPECT_FALSE(finds(ShownText::name(name.name + " 2").text()))
                << search.family << ": a name " << name.what << ", another name pasted";
        }
}

}  // namespace
}  // namespace rigmere
