#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "util/Fold.h"

namespace rigmere {
namespace {

TEST(SearchHits, EmptyOrBlankQueryFindsNothing) {
    PresetIndex index(patchrig::preset({"A"}, {}));
    const SearchTable table(index);
    EXPECT_TRUE(SearchHits::find(table, Query("")).empty());
    EXPECT_TRUE(SearchHits::find(table, Query("   ")).empty());
    EXPECT_TRUE(SearchHits::find(table, Query("\u2068\u2069")).empty());
    EXPECT_EQ(SearchHits::noMatch(Query("xyz")), "Nothing in this save matches \u201cxyz\u201d.");
}

TEST(SearchHits, ListsFollowDeviceAndChannelOrder) {
    Preset preset = patchrig::preset({"B", "A"}, {{"A", "B", 2}});
    preset.devices[1].interfaces.push_back({0, "static", "10.0.0.42"});
    PresetIndex index(std::move(preset));
    const SearchTable table(index);

    // Labels only: "Out 1" on both devices, in device order.
    const auto out1 = SearchHits::find(table, Query("out 1"));
    ASSERT_EQ(out1.txHits.size(), 2u);
    EXPECT_EQ(out1.txHits[0].device, "A");
    EXPECT_EQ(out1.txHits[1].device, "B");
    EXPECT_EQ(out1.txHits[0].id(), PresetIndex::key("A", "1"));
    // B's receive channel 1 listens to "Out 1".
    ASSERT_EQ(out1.rxHits.size(), 1u);
    EXPECT_EQ(out1.rxHits[0].id(), PresetIndex::key("B", "rx1"));
    EXPECT_TRUE(out1.devices.empty());

    // The last digits of an address find the device alone.
    const auto address = SearchHits::find(table, Query(".42"));
    ASSERT_EQ(address.devices.size(), 1u);
    EXPECT_EQ(address.devices[0].device->name, "A");
    EXPECT_TRUE(address.txHits.empty());

    EXPECT_TRUE(SearchHits::find(table, Query("Ghost")).empty());
}

// A name holding a right-to-left override is isolated in the texts composed
// with it, so the words after it keep their order.
TEST(SearchHits, NamesCannotReorderTheRowTextsAroundThem) {
    const std::string foh = "FOH \u202E1 exe.png";
    PresetIndex index(patchrig::preset({foh, "B"}, {{foh, "B", 1}}));
    const SearchTable table(index);
    const auto hits = SearchHits::find(table, Query("Out 1"));
    const std::string isolated = "\u2068" + foh + "\u2069";
    bool sawTx = false, sawRx = false;
    for (const auto& hit : hits.txHits)
        if (hit.device == foh) {
            sawTx = true;
            EXPECT_EQ(SearchHits::txPlace(hit), "@ " + isolated + " · tx 1");
        }
    for (const auto& hit : hits.rxHits)
        if (hit.device == "B" && hit.rx->id == 1) {
            sawRx = true;
            EXPECT_EQ(SearchHits::rxSource(hit), "← Out 1 @ " + isolated);
        }
    EXPECT_TRUE(sawTx);
    EXPECT_TRUE(sawRx);
}

TEST(SearchHits, RowTexts) {
    Preset preset = patchrig::preset({"A", "B", "C"}, {{"A", "B", 1}, {"Ghost", "C", 1}});
    // A second feed of A's Out 1, into an unnamed channel 7 of C.
    auto& c = preset.devices[2];
    for (int64_t id = 2; id <= 6; ++id) c.rxChannels.emplace_back(id, "audio", "Spare");
    c.rxChannels.emplace_back(7, "audio", "", "A", "Out 1");
    preset.devices[0].rxChannels.emplace_back(1, "audio", "Talk");
    PresetIndex index(std::move(preset));
    const SearchTable table(index);

    const auto hits = SearchHits::find(table, Query("Out 1"));
    ASSERT_EQ(hits.txHits.size(), 3u);  // A, B and C each carry "Out 1"
    const auto& a = hits.txHits[0];
    EXPECT_EQ(SearchHits::txPlace(a), "@ A · tx 1");
    EXPECT_EQ(SearchHits::destinations(a), "→ B In 1; C 7");
    EXPECT_EQ(SearchHits::destinationCount(a), "2 destinations");
    EXPECT_TRUE(hits.txHits[1].feeds.empty());
    EXPECT_EQ(SearchHits::focus(a), (Navigator::Focus{"A", DeviceMode::transmit, 1}));

    std::vector<std::string> rx;
    for (const auto& hit : hits.rxHits) rx.push_back((SearchHits::rxTitle(hit) + " " + SearchHits::rxPlace(hit)).text());
    EXPECT_EQ(rx, (std::vector<std::string>{"In 1 @ B · rx 1", "In 1 @ C · rx 1", "— @ C · rx 7"}));
    EXPECT_EQ(SearchHits::rxSource(hits.rxHits[0]), "← Out 1 @ A");
    EXPECT_EQ(SearchHits::rxProblem(hits.rxHits[0]), "");
    EXPECT_EQ(SearchHits::rxProblem(hits.rxHits[1]), "Transmitter absent when saved");
    EXPECT_EQ(SearchHits::focus(hits.rxHits[2]), (Navigator::Focus{"C", DeviceMode::receive, std::nullopt}));

    const auto talk = SearchHits::find(table, Query("talk"));
    ASSERT_EQ(talk.rxHits.size(), 1u);
    EXPECT_FALSE(talk.rxHits[0].rx->isSubscribed());
    EXPECT_EQ(SearchHits::deviceDetail(index, *index.device("A")), "Halden IO-8 · 0 in · 2 out");
    EXPECT_EQ(SearchHits::sectionTitle("Devices", 3), "Devices · 3");
}

TEST(SearchHits, OneDestination) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B", 1}}));
    const SearchTable table(index);
    const auto hits = SearchHits::find(table, Query("Out 1"));
    ASSERT_FALSE(hits.txHits.empty());
    EXPECT_EQ(SearchHits::destinationCount(hits.txHits[0]), "1 destination");
}


// The table folds each text once, ahead of the keystrokes; what it finds must
// stay what Query::matches finds in the raw text, case for case.
TEST(SearchTable, FoldedTextsMatchAsTheQueryDoes) {
    struct Case {
        std::string text;
        std::string query;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"Vocal 1", "VOCAL", true},
        {"VOCAL 1", "vocal 1", true},
        {"Vocal 1", "vocal 2", false},
        {"Vocal 1", "", false},                 // an empty query matches nothing
        {"Vocal 1", " \t ", false},             // nor one of blanks only
        {"", "a", false},                       // an empty text matches nothing
        {"Stage Left 1", "left 1", true},       // words together, as one text
        {"Stage Left 1", "  left 1\t", true},   // trimmed at both ends
        {"Stage Left 1", "stage 1", false},     // not words apart
        {"Stage  Left", "stage left", false},   // the blanks inside count
        {"Line\nTwo", "e\ntw", true},           // a line break stays in the query
        {"ab", "abc", false},                   // longer than the text
        {"aXaXa", "xa", true},
        {"Café", "CAFE", true},                 // diacritics stripped on both sides
        {"CAFE", "café", true},
        {"Émile", "emi", true},
        {"Cafe\u0301 Noir", "cafe n", true},    // a combining accent goes with its letter
        {"Straße", "STRASSE", true},            // a letter folding to two
        {"STRASSE", "straße", true},
        {"ΣΟΦΙΑΣ", "σοφίας", true},             // final sigma, tonos
        {"ﬁle 2", "FILE", true},                // a ligature folds to its letters
        {"ＡＢ", "ab", false},                   // widths are not folded
        {"Ch\xff 1", "CH", true},               // ill-formed bytes around a match
        {"Ch\xff 1", "\xff", true},             // read as U+FFFD on both sides
        {"Ch\xff 1", "\xfe", true},
        {"\u0301", "a", false},                 // a text of a mark alone
        {"Vocal", "\u0301", false},             // a query of a mark alone folds to nothing
        {"@ 10.0.0.42", ".42", true},
        {"dB [-10]", "b [-", true},
    };
    FoldedTexts texts;
    for (const Case& c : cases) texts.add(c.text);
    ASSERT_EQ(texts.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Query query(c.query);
        SCOPED_TRACE("text \"" + c.text + "\", query \"" + c.query + "\"");
        EXPECT_EQ(query.matches(c.text), c.matches);
        EXPECT_EQ(texts.matches(i, fold(query.sought())), query.matches(c.text));
    }
}

// The lists as they were made before the table: every text matched as it
// stands in the preset, the feeds and subscriptions looked up per hit.
struct Reference {
    std::vector<std::string> devices, tx, rx;
};

Reference reference(const PresetIndex& index, const Query& query) {
    Reference out;
    if (query.isEmpty()) return out;
    for (const Device& d : index.devices()) {
        bool found = query.matches(d.name) || query.matches(d.makerAndModel()) || query.matches(d.deviceId) ||
                     query.matches(d.deviceTypeString);
        for (const IPv4Config& i : d.interfaces) found = found || query.matches(i.address);
        if (found) out.devices.push_back(d.name);
        for (const TxChannel& tx : d.txChannels)
            if (query.matches(tx.label)) out.tx.push_back(PresetIndex::key(d.name, std::to_string(tx.id)));
        for (const RxChannel& rx : d.rxChannels)
            if (query.matches(rx.name) || (rx.isSubscribed() && query.matches(rx.subscribedChannel)))
                out.rx.push_back(PresetIndex::key(d.name, "rx" + std::to_string(rx.id)));
    }
    return out;
}

TEST(SearchTable, FindsWhatMatchingEachTextFinds) {
    Preset preset = patchrig::preset({"Ämter", "B", "Rack 10", "Rack 9"}, {{"Ämter", "B", 3}, {"Ghost", "Rack 9", 2}});
    Device& a = preset.devices[0];
    a.deviceId = "00-1D-C1-FF";
    a.deviceTypeString = "Stagebox";
    a.interfaces.push_back({0, "static", "10.0.0.42"});
    a.interfaces.push_back({1, "static", "192.168.1.7"});
    a.txChannels[1].label = "Gesang Straße";
    a.txChannels[2].label = "";
    a.rxChannels.emplace_back(9, "audio", "Café", "", "");
    Device& b = preset.devices[1];
    b.manufacturerName = "";
    b.rxChannels.emplace_back(4, "audio", "", "Ämter", "Gesang Straße");
    b.rxChannels.emplace_back(4, "audio", "Twice", "Ämter", "Out 1");  // the same number again
    b.rxChannels.emplace_back(5, "audio", "Straße", "", "");          // not subscribed
    PresetIndex index(std::move(preset));
    const SearchTable table(index);

    for (const char* text : {"", "  ", "a", "A", "ä", "out", "OUT 1", "out 1 ", "strasse", "ß", "ghost", "in",
                             "rack 1", ".42", "168.1", "c1-ff", "stagebox", "halden io", "cafe", "twice", "9", "—",
                             "\u0301", "nothing here"}) {
        const Query query(text);
        SCOPED_TRACE(std::string("query \"") + text + "\"");
        const SearchHits hits = SearchHits::find(table, query);
        Reference got;
        for (const auto& hit : hits.devices) got.devices.push_back(hit.id());
        for (const auto& hit : hits.txHits) {
            got.tx.push_back(hit.id());
            std::vector<const Subscription*> feeds;
            for (const Subscription& s : index.feeds(hit.device, hit.tx->label)) feeds.push_back(&s);
            EXPECT_EQ(std::vector<const Subscription*>(hit.feeds.begin(), hit.feeds.end()), feeds);
        }
        for (const auto& hit : hits.rxHits) {
            got.rx.push_back(hit.id());
            EXPECT_EQ(hit.sub, index.subscription(*index.device(hit.device), hit.rx->id));
        }
        const Reference want = reference(index, query);
        EXPECT_EQ(got.devices, want.devices);
        EXPECT_EQ(got.tx, want.tx);
        EXPECT_EQ(got.rx, want.rx);
    }
    // The cases above find something of each kind, so the comparison is not
    // of empty lists only.
    EXPECT_FALSE(SearchHits::find(table, Query("strasse")).txHits.empty());
    EXPECT_FALSE(SearchHits::find(table, Query("strasse")).rxHits.empty());
    EXPECT_FALSE(SearchHits::find(table, Query(".42")).devices.empty());
}

}  // namespace
}  // namespace rigmere
