/*
 * Chooses which pages of an intercom file the render mode pictures, and in what order. The sample
 * functions each pick one department, role, channel or log that has much to show, and shots turns
 * those picks into named selections. The picks depend only on the file's contents and the wanted
 * channel name, with ties settled by order or id, so the same input gives the same list. The
 * samples are borrowed pointers into the index or snapshot, and shots copies out of them what it
 * needs.
 */
#include "windows/intercom/model/IntercomShotsModel.h"

#include "util/QuotedText.h"
#include "util/Utf8.h"

#include "windows/intercom/model/IntercomRoleItem.h"

namespace rigmere::IntercomShotsModel {

// The test for no choice yet takes the first department even when its count is 0, so the result is
// null only for an index without departments. The strict comparison keeps the earlier of equals:
// counts of 2, 5 and 5 choose the second.
const IntercomDepartment* sampleDepartment(const IntercomIndex& index) {
    const IntercomDepartment* chosen = nullptr;
    size_t best = 0;
    for (const IntercomDepartment& department : index.departments()) {
        size_t count = 0;
        for (const IntercomRole& role : department.roles)
            for (const auto& key : role.keys)
                if (key && key->kind == IntercomKey::Kind::channel && !key->isLatching()) ++count;
        if (!chosen || count > best) {
            chosen = &department;
            best = count;
        }
    }
    return chosen;
}

// The result must point into index.roles() itself, because shots subtracts the start of that array
// from it to get the role's place. With 3 differing settings each, role 9 gives way to a later
// role 4.
const IntercomRole* sampleRole(const IntercomIndex& index) {
    const IntercomRole* chosen = nullptr;
    size_t best = 0;
    for (const IntercomRole& role : index.roles()) {
        size_t count = 0;
        for (const IntercomSetting& setting : role.settings)
            if (setting.usual) ++count;
        if (!chosen || count > best || (count == best && role.id < chosen->id)) {
            chosen = &role;
            best = count;
        }
    }
    return chosen;
}

// A wanted name that no channel bears is not an error: the search falls through to the channel
// with the highest role count, the first of equals.
const IntercomChannel* sampleChannel(const IntercomIndex& index, const std::optional<std::string>& wanted) {
    const auto& channels = index.system().channels;
    if (wanted)
        for (const IntercomChannel& channel : channels)
            if (channel.name == *wanted) return &channel;
    const IntercomChannel* chosen = nullptr;
    int64_t best = 0;
    for (const IntercomChannel& channel : channels) {
        const int64_t count = index.roleCount(channel.id);
        if (!chosen || count > best) {
            chosen = &channel;
            best = count;
        }
    }
    return chosen;
}

const LogFile* sampleLog(const IntercomSnapshot& snapshot) {
    const auto& files = snapshot.files();
    for (const LogFile& file : files)
        if (file.title() == "neptune.log") return &file;
    return files.empty() ? nullptr : &files.back();
}

// The end moves only after a character has been accepted, so the cut falls between whole
// characters and never inside a UTF-8 sequence. A name of "Cue", a tab and "A" gives "Cue", and a
// name that opens with a refused character gives an empty search.
std::string searchFor(std::string_view name) {
    size_t end = 0;
    for (size_t pos = 0; pos < name.size();) {
        const char32_t cp = utf8::next(name, pos);
        if (text::isControl(cp) || text::isBidiControl(cp) || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFD) break;
        end = pos;
    }
    return std::string(name.substr(0, end));
}

std::vector<Shot> shots(const IntercomFile& file, const std::optional<std::string>& channel) {
    using Case = IntercomItem::Case;
    std::vector<Shot> out;
    if (const IntercomIndex* index = file.index()) {
        // Looked up once and used for both the channel page and the search picture, so the two
        // show the same channel.
        const IntercomChannel* sample = sampleChannel(*index, channel);
        out.push_back({"intercom-overview", IntercomItem::of(Case::overview), ""});
        out.push_back({"intercom-roles", IntercomItem::of(Case::roles), ""});
        if (const IntercomDepartment* department = sampleDepartment(*index))
            out.push_back({"intercom-department", IntercomItem::department(department->code), ""});
        out.push_back({"intercom-channels", IntercomItem::of(Case::channels), ""});
        out.push_back({"intercom-hardware", IntercomItem::of(Case::hardware), ""});
        out.push_back({"intercom-programs", IntercomItem::of(Case::programs), ""});
        out.push_back({"intercom-logic", IntercomItem::of(Case::logic), ""});
        if (const IntercomRole* role = sampleRole(*index))
            out.push_back({"intercom-role", roleItem(*index, size_t(role - index->roles().data())), ""});
        out.push_back({"intercom-compare", IntercomItem::of(Case::compare), ""});
        if (sample) {
            out.push_back({"intercom-channel", IntercomItem::channel(sample->id), ""});
            out.push_back({"intercom-search", IntercomItem::of(Case::roles), searchFor(sample->name)});
        }
    }
    // The event log and unit logs are asked for apart from the index, so a file without a
    // configuration still gets its log pictures.
    if (file.eventLog()) out.push_back({"intercom-event-log", IntercomItem::of(Case::eventLog), ""});
    if (file.snapshot())
        if (const LogFile* log = sampleLog(*file.snapshot()))
            out.push_back({"intercom-log", IntercomItem::log(log->name), ""});
    return out;
}

}  // namespace rigmere::IntercomShotsModel
