// A comparison's row names a record that shares its name with others (a
// twin) as the window's own save names it (its sidebar, titles and Show
// items), whichever way the picker points; a record only the other save
// holds is named as that save names it, and a place it counted says so.
// One table over every family where twins are compared, from a window on
// each of two saves and with the picker both ways.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../fixtures/intercom/TwinRoleSave.h"
#include "../../../fixtures/switches/TwinRig.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetXmlReader.h"
#include "switches/SwitchFile.h"
#include "windows/dante/model/ComparePageModel.h"
#include "windows/intercom/model/IntercomChangeTargets.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomComparePageModel.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"

namespace rigmere {
namespace {

// Rows as "change|what the row names".
using Rows = std::vector<std::string>;
// The rows a window on the first save (else the second) shows, with the
// other save taken as the older (else the newer).
using Rowing = std::function<Rows(bool onFirst, bool otherIsOlder)>;
// One way a family compares.
struct Compare {
    const char* way;
    Rowing rows;
};

// Three amps of one name and model and a desk. The edited copy lists them
// in another order, the second amp's latency went from 2 ms to 3 ms, and a
// fourth amp was added; `ids` false leaves every device without an id, so
// the devices pair by name (and by what they are).
Preset amps(bool edited, bool ids) {
    const auto device = [&](const std::string& name, const std::string& id, const std::string& model,
                            const std::string& latency, const std::string& label) {
        return "<device><name>" + name + "</name><instance_id><device_id>" + (ids ? id : "") +
               "</device_id><process_id>0</process_id></instance_id><manufacturer_name>Halden</manufacturer_name>"
               "<model_name>" + model + "</model_name><unicast_latency>" + latency +
               "</unicast_latency><txchannel danteId=\"1\" mediaType=\"audio\"><label>" + label +
               "</label></txchannel></device>";
    };
    const std::string a = device("Amp", "001DC1FFFE0B0001", "D 20:4L", "1000", "Left");
    const std::string b = device("Amp", "001DC1FFFE0B0002", "D 20:4L", edited ? "3000" : "2000", "Centre");
    const std::string c = device("Amp", "001DC1FFFE0B0003", "D 20:4L", "4000", "Right");
    const std::string d = device("Amp", "001DC1FFFE0B0004", "D 20:4L", "5000", "Fill");
    const std::string desk = device("Desk", "001DC1FFFE0B0010", "Desk 64", "1000", "Mix");
    const std::string devices = edited ? c + a + desk + b + d : a + desk + b + c;
    Preset preset = PresetXmlReader::read("<?xml version=\"1.0\"?><preset version=\"2.1.0\"><name>Amps</name>" +
                                          devices + "</preset>");
    preset.fileName = edited ? "edited.xml" : "show.xml";
    return preset;
}

Rowing dante(bool ids) {
    return [ids](bool onFirst, bool otherIsOlder) {
        CompareModel compare(std::make_shared<const PresetIndex>(amps(!onFirst, ids)));
        compare.setOther(std::make_shared<const PresetIndex>(amps(onFirst, ids)));
        compare.setOtherIsOlder(otherIsOlder);
        const ComparePageModel page(compare);
        Rows rows;
        for (size_t i = 0; i < page.rowCount(); ++i)
            rows.push_back(std::string(rawValue(page.row(i).kind)) + "|" +
                           page.cellText(i, ComparePageModel::Column::device));
        return rows;
    };
}

// The producer's role set serves a FreeSpeak II and an Edge beltpack, so the
// first save names each with its kind; the second keeps only the Edge
// record, with another headphone gain, and names it by its name alone.
Rows intercom(bool onFirst, bool otherIsOlder) {
    const auto indexOf = [](bool first) {
        intercomtest::TwinRoleOptions options;
        if (!first) {
            options.freeSpeakII = false;
            options.edgeHeadphoneGain = 5;
        }
        auto file = std::make_shared<const IntercomFile>(intercomtest::twinRoleSave(options),
                                                         first ? "show.cca" : "edited.cca", std::nullopt);
        return std::shared_ptr<const IntercomIndex>(file, file->index());
    };
    const auto self = indexOf(onFirst);
    IntercomCompareModel compare(self);
    compare.set(indexOf(!onFirst), otherIsOlder);
    const IntercomChangeTargets targets(*self);
    const IntercomComparePageModel page(compare, targets, std::nullopt, Query());
    Rows rows;
    for (const auto& row : page.rows) rows.push_back(std::string(rawValue(row.change->kind)) + "|" + row.what.text());
    return rows;
}

// The main switch and its spare, under one host name: the first folder has
// them as a-main.cfg and b-spare.cfg; the second as a-spare.cfg (its 1/0/22
// named anew) and b-main.cfg, with a third copy added as c-third.cfg.
Rows switches(bool onFirst, bool otherIsOlder) {
    const auto rigOf = [](bool first) {
        using fixtures::twins::foh;
        std::string third = foh(false);
        for (const auto& [from, to] : {std::pair{"FOH console", "Spare console"}, std::pair{"Wedge rack", "Drum rack"},
                                        std::pair{"STAGE-SW1 spare", "unused"}})
            third.replace(third.find(from), std::string(from).size(), to);
        std::string spare = foh(true);
        if (!first) spare.replace(spare.find("\"haze\""), 6, "\"haze machine\"");
        std::vector<SwitchFile::FolderFile> files;
        if (first) {
            files = {{"a-main.cfg", foh(false), std::nullopt}, {"b-spare.cfg", spare, std::nullopt}};
        } else {
            files = {{"a-spare.cfg", spare, std::nullopt},
                     {"b-main.cfg", foh(false), std::nullopt},
                     {"c-third.cfg", third, std::nullopt}};
        }
        return std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(files, first ? "show" : "edited", {}));
    };
    SwitchCompareModel compare(rigOf(onFirst));
    compare.set(rigOf(!onFirst), otherIsOlder);
    const SwitchComparePageModel page(compare, Query());
    Rows rows;
    if (page.changes)
        for (const auto& row : page.changes->rows) rows.push_back((row.at(3) + "|" + row.at(0)).text());
    return rows;
}

TEST(ComparedTwins, ARowNamesATwinByTheWindowsOwnNumbering) {
    const std::string amp = "Amp \u00B7 D 20:4L \u00B7 ";
    const std::string producer = "FS-PM Producer";
    const std::string fs2 = producer + " \u00B7 FreeSpeak II beltpack";
    const std::string edge = producer + " \u00B7 FreeSpeak Edge beltpack";
    const std::string foh = "FOH-SW1 \u00B7 M4250-26G4F-PoE+ \u00B7 ";
    // Each family's comparisons (the Dante one pairing devices by id and,
    // without ids, by name), from a window on either save, the picker either way.
    struct Case {
        const char* family;
        std::vector<Compare> compares;
        bool onFirst;
        bool otherIsOlder;
        Rows rows;
    };
    const std::vector<Compare> byIdAndByName{{"by id", dante(true)}, {"by name", dante(false)}};
    const Case cases[] = {
        // The window on the first save counts three amps: the changed one is
        // its second; the fourth only the edited copy holds, as it counts.
        {"Dante", byIdAndByName, true, false,
         {"Added|" + amp + "4 of 4 in the other save", "Changed|" + amp + "2 of 3"}},
        {"Dante", byIdAndByName, true, true,
         {"Removed|" + amp + "4 of 4 in the other save", "Changed|" + amp + "2 of 3"}},
        {"Dante", byIdAndByName, false, true, {"Added|" + amp + "4 of 4", "Changed|" + amp + "3 of 4"}},
        {"Dante", byIdAndByName, false, false, {"Removed|" + amp + "4 of 4", "Changed|" + amp + "3 of 4"}},
        // A role's kind is named where its own save has another of its id and name.
        {"intercom", {{"", intercom}}, true, false, {"Removed|" + fs2, "Changed|" + edge}},
        {"intercom", {{"", intercom}}, true, true, {"Added|" + fs2, "Changed|" + edge}},
        {"intercom", {{"", intercom}}, false, true, {"Removed|" + fs2, "Changed|" + producer}},
        {"intercom", {{"", intercom}}, false, false, {"Added|" + fs2, "Changed|" + producer}},
        // The spare is the first folder's second FOH-SW1 and the second's first.
        {"switches", {{"", switches}}, true, false,
         {"Added|" + foh + "3 of 3 in the other save", "Changed|" + foh + "2 of 2"}},
        {"switches", {{"", switches}}, true, true,
         {"Removed|" + foh + "3 of 3 in the other save", "Changed|" + foh + "2 of 2"}},
        {"switches", {{"", switches}}, false, true, {"Added|" + foh + "3 of 3", "Changed|" + foh + "1 of 3"}},
        {"switches", {{"", switches}}, false, false, {"Removed|" + foh + "3 of 3", "Changed|" + foh + "1 of 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.onFirst ? ", the window on the first save" : ", on the second") +
                     (c.otherIsOlder ? ", the other taken as older" : ", the other taken as newer"));
        for (const Compare& compare : c.compares) EXPECT_EQ(compare.rows(c.onFirst, c.otherIsOlder), c.rows) << compare.way;
    }
}

}  // namespace
}  // namespace rigmere
