// Times the PDF reports when one text is very long: the festival preset's
// patch report with one device named by 1,000, 10,000 and 100,000 characters
// (no spaces); the intercom roles report with a channel label of that length;
// its notes page with notes of that length, unbroken and in words, and notes
// of a megabyte. Each time should grow no faster than the text.
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "drawing/GuiApplication.h"
#include "intercom/IntercomIndex.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "reports/IntercomRolesReport.h"
#include "reports/MapRenderers.h"
#include "reports/PatchReport.h"

using namespace rigmere;
using bench::bestMs;

namespace {

// Repeats a four-letter piece until the text is at least n long, then cuts it to exactly n, so
// there is no space to break a line at. For n = 10, three pieces make 12 characters and the cut
// leaves "LongLongLo".
std::string longName(size_t n) {
    std::string s;
    s.reserve(n);
    while (s.size() < n) s += "Long";
    s.resize(n);
    return s;
}

// Same length as longName gives, but with a space after each word. The numbers run from 0 to 99
// and start again, 690 characters a round. The cut can fall inside a word: n = 1000 ends in
// "word4", the start of "word45 ".
std::string words(size_t n) {
    std::string s;
    s.reserve(n);
    for (int i = 0; s.size() < n; ++i) s += "word" + std::to_string(i % 100) + " ";
    s.resize(n);
    return s;
}

// Works on its own copy, so the caller's text stays usable for the next size. The search resumes
// behind the inserted text, so a replacement that contains the searched string is not replaced
// again. The searched string must not be empty: it would match at every position and the loop
// would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The label is stored 49 times: once in the channel list and on two keys of each of the 24 roles.
// At 100,000 characters that is 4.9 million in all.
IntercomSystem intercomSystem(const std::string& label) {
    IntercomSystem system;
    system.name = "Bench Arena";
    system.fileName = "bench.cca";
    system.channels = {{1, label, {{"2W 1", "Talk-Listen"}}}, {2, "Stage", {{"2W 2", "Talk-Listen"}}}};
    for (int r = 0; r < 24; ++r) {
        IntercomRole role;
        role.id = r + 1;
        role.name = "SND " + std::to_string(r + 1);
        role.storedName = role.name;
        role.type = "HRM-4X";
        role.device = IntercomDevice(role.type);
        for (int k = 0; k < 4; ++k) {
            IntercomKey key;
            key.kind = IntercomKey::Kind::channel;
            // Keys 0 and 2 go to channel 1 and keys 1 and 3 to channel 2; the names given here
            // must match the channel list above.
            const int64_t channel = k % 2 + 1;
            key.targets = {IntercomTarget::channel(channel, channel == 1 ? label : "Stage")};
            key.talkMode = k % 2 ? "latching" : "non-latching";
            role.keys.push_back(std::move(key));
        }
        system.roles.push_back(std::move(role));
    }
    return system;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    auto app = makeHeadlessGuiApplication(argc, argv);
    presetfixture::RigOptions rig;  // the festival example: 36 devices
    if (smoke) rig.devices = 4;
    const std::string festival = presetfixture::makePreset(rig);

    std::printf("%9s  %12s  %12s  %12s  %12s\n", "chars", "device ms", "label ms", "notes ms", "words ms");
    for (size_t n : bench::sizes({size_t(1000), size_t(10000), size_t(100000)}, size_t(1000))) {
        const std::string name = longName(n);
        // The angle brackets limit the match to a whole element text, so a name such as
        // Stage-Box-10 keeps its own.
        const std::string xml = replaced(festival, ">Stage-Box-1<", ">" + name + "<");
        const PresetIndex preset(PresetParser::parse(std::string_view(xml), "festival-stage.xml", std::nullopt));
        const double deviceMs = bestMs([&] { Reports::patchReport(preset, PatchReportOptions{}, Instant{0}); }, 1);

        const IntercomIndex labelled(intercomSystem(name));
        const double labelMs = bestMs([&] { Reports::intercomReport(labelled, FileNotes{}, {}); }, 1);

        // A short label here, so that only the notes grow in the next two timings.
        const IntercomIndex plain(intercomSystem("Production"));
        FileNotes unbroken;
        unbroken.text = name;
        const double notesMs = bestMs([&] { Reports::intercomReport(plain, unbroken, {}); }, 1);
        FileNotes prose;
        prose.text = words(n);
        const double wordsMs = bestMs([&] { Reports::intercomReport(plain, prose, {}); }, 1);

        std::printf("%9zu  %12.0f  %12.0f  %12.0f  %12.0f\n", n, deviceMs, labelMs, notesMs, wordsMs);
    }
    if (smoke) return 0;
    // Notes of a megabyte run to some 165 pages.
    const IntercomIndex plain(intercomSystem("Production"));
    FileNotes unbroken, prose;
    unbroken.text = longName(1000000);
    prose.text = words(1000000);
    const double notesMs = bestMs([&] { Reports::intercomReport(plain, unbroken, {}); }, 1);
    const double wordsMs = bestMs([&] { Reports::intercomReport(plain, prose, {}); }, 1);
    // The count is an int literal, hence %9d where the loop's size_t takes %9zu. Device and label
    // are not timed at this size.
    std::printf("%9d  %12s  %12s  %12.0f  %12.0f\n", 1000000, "", "", notesMs, wordsMs);
    return 0;
}
