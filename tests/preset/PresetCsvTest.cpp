/*
 * Checks the CSV lists written from a PresetIndex: column counts, quoting, time formats and the
 * extra columns that appear once a network match is set. Documents are either compared as whole
 * text or read back by the small parser below and searched by cell. setNetwork must run before a
 * list is written for its columns to appear. Expected local times are one hour ahead of UTC, so
 * the tests depend on the time zone the lists are written in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../fixtures/network/HandMatch.h"
#include "SmallRig.h"
#include "preset/PresetCsv.h"
#include "preset/PresetIndex.h"

using namespace rigmere;
using rigmere::fixtures::smallRig;

namespace {

using Table = std::vector<std::vector<std::string>>;

// Reads back a document the list functions wrote: BOM, CRLF lines, quoted
// cells with doubled quotes. Fails the test on anything else.
Table parse(const std::string& doc) {
    Table table;
    // ASSERT macros work only in functions returning void, so a missing BOM is recorded as a
    // failure and reading still continues from byte 3.
    EXPECT_EQ(doc.substr(0, 3), "\xEF\xBB\xBF");
    size_t i = 3;
    std::vector<std::string> row;
    std::string cell;
    while (i < doc.size()) {
        char c = doc[i];
        if (c == '"') {
            ++i;
            // Inside quotes, commas and line ends are plain text. A doubled quote adds one quote
            // and skips two characters, and a single one ends the quoted part, so "a ""b"", c" is
            // read as the one cell a "b", c.
            while (i < doc.size()) {
                if (doc[i] == '"' && i + 1 < doc.size() && doc[i + 1] == '"') {
                    cell += '"';
                    i += 2;
                } else if (doc[i] == '"') {
                    ++i;
                    break;
                } else {
                    cell += doc[i++];
                }
            }
        } else if (c == ',') {
            row.push_back(std::move(cell));
            // A moved-from string has an unspecified value, so it is cleared before the next cell
            // is collected.
            cell.clear();
            ++i;
        } else if (c == '\r') {
            // If CR is the last byte, index size() reads as a null character, so the check fails
            // without reading out of bounds.
            EXPECT_EQ(doc[i + 1], '\n');
            row.push_back(std::move(cell));
            cell.clear();
            table.push_back(std::move(row));
            row.clear();
            i += 2;
        } else {
            cell += doc[i++];
        }
    }
    EXPECT_TRUE(row.empty() && cell.empty()) << "document does not end with CR LF";
    return table;
}

// Every row as long as the header; returns the header's length.
size_t columns(const std::string& doc) {
    Table t = parse(doc);
    if (t.empty()) return 0;
    for (const auto& row : t) EXPECT_EQ(row.size(), t[0].size());
    return t[0].size();
}

// Returns the first matching row, or null. The pointer refers into the table, which must outlive
// it. An empty value2 switches the second condition off, so it cannot be used to look for an empty
// cell.
const std::vector<std::string>* findRow(const Table& t, size_t column, const std::string& value, size_t column2 = 0,
                                        const std::string& value2 = {}) {
    for (const auto& row : t)
        if (row.size() > std::max(column, column2) && row[column] == value && (value2.empty() || row[column2] == value2)) return &row;
    return nullptr;
}

NetworkMatch stage10OnSwitch(const Preset& preset) {
    NetworkMatch match;
    // The two entries cover a device with a switch port and one known by address alone; stage 2 is
    // left out to give the third case, a device not seen.
    handmatch::put(match, preset, "Stage 10", NetworkInfo{.ip = "10.0.1.20",
                                             .lastSeen = Instant::fromMillis(1709644029000),
                                             .danteVersion = "4.2.1",
                                             .ports = {PortInfo{.switchName = "SW-Stage", .port = 12, .speedMb = 1000}}});
    handmatch::put(match, preset, "FOH-Console", NetworkInfo{.ip = "192.168.1.10"});  // seen, but on no port
    return match;
}

}  // namespace

TEST(CSVKind, RawValuesAndTitles) {
    std::vector<std::string> raws, titles;
    for (CSVKind k : allCSVKinds) {
        raws.emplace_back(rawValue(k));
        titles.emplace_back(title(k));
        EXPECT_EQ(csvKindFromRawValue(rawValue(k)), k);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"patch", "sources", "devices", "channels", "events", "compare"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Patch list", "Sources", "Devices", "Channels", "Events", "Patch changes"}));
    // Matching is exact: neither case nor surrounding spaces are forgiven.
    for (const char* bad : {"Patch", "patch ", " patch", "", "list"}) EXPECT_FALSE(csvKindFromRawValue(bad)) << bad;
}

TEST(DanteLists, ColumnCountsWithAndWithoutNetwork) {
    PresetIndex index{smallRig()};
    EXPECT_EQ(columns(CSV::patchList(index)), 8u);
    EXPECT_EQ(columns(CSV::sources(index)), 8u);
    EXPECT_EQ(columns(CSV::devices(index)), 32u);
    EXPECT_EQ(columns(CSV::channels(index)), 7u);
    EXPECT_EQ(columns(CSV::events(index)), 7u);
    index.setNetwork(NetworkMatch{});  // a match, even an empty one, adds the columns
    EXPECT_EQ(columns(CSV::patchList(index)), 12u);
    EXPECT_EQ(columns(CSV::sources(index)), 12u);
    EXPECT_EQ(columns(CSV::devices(index)), 38u);
    EXPECT_EQ(columns(CSV::channels(index)), 7u);
    EXPECT_EQ(columns(CSV::events(index)), 7u);
}

TEST(DanteLists, EmptyIndexGivesHeaderOnly) {
    PresetIndex index{Preset{}};
    for (CSVKind kind : allCSVKinds) {
        auto doc = CSV::list(kind, index);
        // Compare is the one kind for which list returns no document.
        if (kind == CSVKind::compare) {
            EXPECT_FALSE(doc);
            continue;
        }
        ASSERT_TRUE(doc);
        EXPECT_EQ(parse(*doc).size(), 1u) << rawValue(kind);
    }
    EXPECT_EQ(CSV::events(index), "\xEF\xBB\xBFTime,Epoch ms,Source,Level,Kind,Device,Message\r\n");
}

TEST(DanteLists, NetworkColumnsSayWhereEachEndIsPlugged) {
    PresetIndex index{smallRig()};
    index.setNetwork(stage10OnSwitch(index.preset()));

    Table patch = parse(CSV::patchList(index));
    EXPECT_EQ(std::vector<std::string>(patch[0].begin() + 8, patch[0].end()),
              (std::vector<std::string>{"Receiver switch", "Receiver port", "Transmitter switch", "Transmitter port"}));
    const auto* fohVox = findRow(patch, 2, "Vox 1");  // FOH-Console receives Vox 1 from Stage 10
    ASSERT_TRUE(fohVox);
    // The receiver, FOH-Console, is on no port and leaves its pair blank; Stage 10 shows port 12
    // and 1000 Mb as one text.
    EXPECT_EQ(std::vector<std::string>(fohVox->begin() + 8, fohVox->end()),
              (std::vector<std::string>{"", "", "SW-Stage", "12 \u00B7 1G"}));

    Table sources = parse(CSV::sources(index));
    EXPECT_EQ(std::vector<std::string>(sources[0].begin() + 8, sources[0].end()),
              (std::vector<std::string>{"Transmitter switch", "Transmitter port", "Receiver switch", "Receiver port"}));
    // Here FOH-Console transmits and Stage 10 receives, and the transmitter columns come first, so
    // the same four cells result with the roles swapped.
    const auto* click = findRow(sources, 5, "Click");  // FOH-Console's talkback into Stage 10
    ASSERT_TRUE(click);
    EXPECT_EQ(std::vector<std::string>(click->begin() + 8, click->end()), (std::vector<std::string>{"", "", "SW-Stage", "12 \u00B7 1G"}));

    Table devices = parse(CSV::devices(index));
    EXPECT_EQ(std::vector<std::string>(devices[0].begin() + 32, devices[0].end()),
              (std::vector<std::string>{"Switch", "Port", "Link speed", "Live IP", "Last seen", "Firmware"}));
    const auto* stage10 = findRow(devices, 0, "Stage 10");
    ASSERT_TRUE(stage10);
    // Port and speed have cells of their own in this list. The sighting at 13:07:09 UTC appears as
    // 2:07 PM.
    EXPECT_EQ(std::vector<std::string>(stage10->begin() + 32, stage10->end()),
              (std::vector<std::string>{"SW-Stage", "12", "1G", "10.0.1.20", "Mar 5, 2024 at 2:07 PM", "4.2.1"}));
    const auto* foh = findRow(devices, 0, "FOH-Console");
    EXPECT_EQ(std::vector<std::string>(foh->begin() + 32, foh->end()), (std::vector<std::string>{"", "", "", "192.168.1.10", "", ""}));
    const auto* stage2 = findRow(devices, 0, "stage 2");
    EXPECT_EQ(std::vector<std::string>(stage2->begin() + 32, stage2->end()), std::vector<std::string>(6));
}

TEST(DanteLists, TransmitChannelWithThreeReceivers) {
    PresetIndex index{smallRig()};
    Table channels = parse(CSV::channels(index));
    // The direction is needed because a receive channel of FOH-Console is also called Vox 1.
    const auto* vox = findRow(channels, 3, "Vox 1", 1, "Tx");
    ASSERT_TRUE(vox);
    EXPECT_EQ(*vox, (std::vector<std::string>{"Stage 10", "Tx", "1", "Vox 1", "In 1@B\u00FChne Monitor; Vox 1@FOH-Console; Vox@stage 2", "3", ""}));
    // An unnamed receive channel is written by number in the receiver text.
    const auto* mainL = findRow(channels, 3, "Main L");
    // With no receivers the text is empty, but the count is still written as 0.
    EXPECT_EQ((*mainL)[4], "");
    EXPECT_EQ((*mainL)[5], "0");

    Table sources = parse(CSV::sources(index));
    size_t voxRows = 0;
    // The comparison adds 1 for each match. This list has a row per receiver, where the channel
    // list has a single row naming all three.
    for (const auto& row : sources) voxRows += row[0] == "Stage 10" && row[2] == "Vox 1";
    EXPECT_EQ(voxRows, 3u);
}

TEST(DanteLists, LeadingAndTrailingSpacesAreQuoted) {
    Preset p;
    Device tx{.name = "Tx"};
    tx.txChannels = {TxChannel(1, "audio", " Kick ")};
    Device rx{.name = "Rx"};
    rx.rxChannels = {RxChannel(1, "audio", "In 1", "Tx", " Kick ")};
    p.devices = {tx, rx};
    PresetIndex index{p};
    EXPECT_EQ(CSV::patchList(index),
              "\xEF\xBB\xBFReceiver,Rx #,Rx channel,Transmitter,Tx channel,Status,Receiver make/model,Transmitter make/model\r\n"
              "Rx,1,In 1,Tx,\" Kick \",,,\r\n");
}

TEST(DanteLists, EventsOfALiveSnapshot) {
    Preset p;
    p.live = LiveSnapshot{};
    // 2024-03-05 13:07:09.987 UTC; epoch milliseconds are truncated, not rounded.
    p.live->events.emplace_back(0, Instant{1709644029987654}, "WARN", "Stage 10", "Clock \"lost\", retrying",
                                LogEvent::Kind::syncLost, "events");
    // Minus 1500 microseconds truncates toward zero to -1 ms, but the clock text rounds down to
    // the second: 23:59:59 UTC, written an hour ahead as 00:59:59.
    p.live->events.emplace_back(1, Instant{-1500}, "INFO", "", "before 1970", LogEvent::Kind::info, "gateway");
    PresetIndex index{p};
    EXPECT_EQ(CSV::events(index),
              "\xEF\xBB\xBFTime,Epoch ms,Source,Level,Kind,Device,Message\r\n"
              "2024-03-05 14:07:09,1709644029987,events,WARN,Lost sync,Stage 10,\"Clock \"\"lost\"\", retrying\"\r\n"
              "1970-01-01 00:59:59,-1,gateway,INFO,Information,,before 1970\r\n");
}
