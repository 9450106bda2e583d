/*
 * Builds the tables of one intercom configuration once, then answers the questions of pages,
 * reports and searches from them. The constructor gives each role a department, lays the roles out
 * department by department in one list, and indexes that list by id and by channel. Channel
 * holders and role lookups point into the list, so it must not grow, shrink or be reordered after
 * the holders are built. The build steps read each other's results, which makes their order part
 * of the design. The query methods are const and work from these tables without changing them.
 */
#include "intercom/IntercomIndex.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

#include "intercom/IntercomText.h"
#include "intercom/IntercomWords.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

namespace txt = intercomText;

namespace {

// A key slot may be empty, so the optional is tested before its kind is read.
bool isPresentKind(const std::optional<IntercomKey>& key, IntercomKey::Kind kind) { return key && key->kind == kind; }

}  // namespace

// Construction.

const std::vector<std::string>& IntercomIndex::departmentOrder() {
    static const std::vector<std::string> order{"LX", "CARP", "SND", "VID", "PROP", "SM", "PM", "SP"};
    return order;
}

const std::map<std::string, std::string, std::less<>>& IntercomIndex::departmentWords() {
    static const std::map<std::string, std::string, std::less<>> words{{"SP", "Spare"}};
    return words;
}

// Skips everything before the first letter, drops an FS prefix, then takes the unbroken run of
// letters that follows, in upper case. "FS-CARP 2" loses "FS-" and stops at the space, giving
// "CARP". Without a separator there is no prefix to drop, so "FSX 1" stays "FSX".
std::string IntercomIndex::departmentOf(std::string_view name) {
    auto characters = txt::characters(name);
    auto at = std::find_if(characters.begin(), characters.end(), [](auto c) { return txt::isLetter(c); });
    std::vector<std::string_view> rest(at, characters.end());
    // "FS-CARP 2", "fs  vid": a FreeSpeak prefix before the real code.
    if (rest.size() >= 3 && text::upper(rest[0]) == "F" && text::upper(rest[1]) == "S" &&
        (rest[2] == " " || rest[2] == "-")) {
        // Counting starts behind the F and S and passes any run of separators: in "fs  vid" it
        // goes from 2 to 4, which leaves "vid".
        size_t skip = 2;
        while (skip < rest.size() && (rest[skip] == " " || rest[skip] == "-")) ++skip;
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(skip));
    }
    std::string run;
    for (auto c : rest) {
        if (!txt::isLetter(c)) break;
        run.append(c);
    }
    // A name with nothing but the prefix and a number, such as "FS 2", has no letters left here
    // and also ends up as "?".
    return run.empty() ? "?" : text::upper(run);
}

// The order of the steps matters. Departments must be assigned before buildDepartments groups and
// copies the roles, and that step fills the ordered list which the id tables are made from. The
// shared names are read from those id tables, and buildHolders comes after the list is complete
// because it stores pointers to its elements.
IntercomIndex::IntercomIndex(IntercomSystem system) : system_(std::move(system)) {
    assignDepartments();
    buildDepartments();
    findUsualBehaviour();
    // When two channels carry the same id, try_emplace keeps the first, so lookups by number
    // resolve to the earlier one in the save.
    for (size_t i = 0; i < system_.channels.size(); ++i) channelById_.try_emplace(system_.channels[i].id, i);
    ordinalByPlace_.reserve(orderedRoles_.size());
    for (size_t i = 0; i < orderedRoles_.size(); ++i) {
        std::vector<size_t>& places = placesById_[orderedRoles_[i].id];
        // The size before the push is the number of earlier roles with this id. Roles with ids 5,
        // 7, 5 get the ordinals 0, 0, 1, and id 5 is left with the places 0 and 2.
        ordinalByPlace_.push_back(places.size());
        places.push_back(i);
    }
    findSharedIdsAndNames();
    buildHolders();
}

// Only ids with at least two places can have a clash. Within such an id the names are counted, and
// a name is recorded at the moment its count reaches two, so a third role of the same name adds
// nothing.
void IntercomIndex::findSharedIdsAndNames() {
    for (const auto& [id, places] : placesById_) {
        if (places.size() < 2) continue;
        std::map<std::string_view, size_t> roles;
        for (size_t place : places)
            if (++roles[orderedRoles_[place].name] == 2) sharedIdsAndNames_.emplace(id, orderedRoles_[place].name);
    }
}

void IntercomIndex::assignDepartments() {
    for (auto& role : system_.roles) {
        // The kind of device outranks the name here: a central station goes to the base department
        // even if its name begins with a department code.
        role.department = role.device.kind == IntercomDevice::Kind::centralStation
                              ? std::string(IntercomDepartment::base)
                              : departmentOf(role.name);
    }
}

// Puts the departments in display order: the listed codes first in their listed order, then the
// other codes sorted as text, and the base last. Roles in SND, AV, LX and the base give LX, SND,
// AV, base. A listed code without roles is left out. The same pass lays all the roles out in one
// list.
void IntercomIndex::buildDepartments() {
    std::unordered_map<std::string, std::vector<size_t>> rolesByCode;
    for (size_t i = 0; i < system_.roles.size(); ++i) rolesByCode[system_.roles[i].department].push_back(i);

    std::vector<std::string> codes;
    codes.reserve(rolesByCode.size());
    for (const auto& code : departmentOrder())
        if (rolesByCode.contains(code)) codes.push_back(code);
    std::vector<std::string> others;
    for (const auto& [code, indexes] : rolesByCode) {
        bool listed = std::find(departmentOrder().begin(), departmentOrder().end(), code) != departmentOrder().end();
        if (!listed && code != IntercomDepartment::base) others.push_back(code);
    }
    // The codes come from an unordered map, so without this sort the order of the unlisted
    // departments could differ between runs or platforms.
    std::sort(others.begin(), others.end());
    codes.insert(codes.end(), others.begin(), others.end());
    if (rolesByCode.contains(std::string(IntercomDepartment::base))) codes.emplace_back(IntercomDepartment::base);

    departments_.reserve(codes.size());
    departmentStarts_.reserve(codes.size());
    orderedRoles_.reserve(system_.roles.size());
    for (const auto& code : codes) {
        IntercomDepartment department;
        department.code = code;
        if (auto words = departmentWords().find(code); words != departmentWords().end()) department.words = words->second;
        const auto& indexes = rolesByCode[code];
        department.roles.reserve(indexes.size());
        // The department receives its own copies of the roles. They equal the entries of
        // orderedRoles_ but are other objects, so a pointer to one of them must not be given to
        // positionOf.
        for (size_t i : indexes) department.roles.push_back(system_.roles[i]);
        // Device order decides first and the name second, compared in natural order. The sort is
        // stable, so roles equal in both stay in the order of the save.
        std::stable_sort(department.roles.begin(), department.roles.end(), [](const auto& a, const auto& b) {
            int rankA = a.device.order(), rankB = b.device.order();
            if (rankA != rankB) return rankA < rankB;
            return naturalLess(a.name, b.name);
        });
        // The start is taken before the roles are appended, so role r of a department lies at its
        // start plus r. With departments of 3 and 2 roles the starts are 0 and 3, and the second
        // role of the second department is at place 4.
        departmentStarts_.push_back(orderedRoles_.size());
        orderedRoles_.insert(orderedRoles_.end(), department.roles.begin(), department.roles.end());
        departments_.push_back(std::move(department));
    }
}

// Takes the activation found most often on the channel keys of FreeSpeak beltpacks; other devices
// and other kinds of key have no vote. With no such key the result stays empty.
void IntercomIndex::findUsualBehaviour() {
    std::map<std::string, int64_t> counts;  // ordered, so ties go to the first text
    for (const auto& role : system_.roles) {
        if (role.device.kind != IntercomDevice::Kind::freeSpeakBeltpack) continue;
        for (const auto& key : role.keys)
            if (isPresentKind(key, IntercomKey::Kind::channel)) ++counts[key->activation];
    }
    int64_t best = 0;
    for (const auto& [activation, count] : counts) {
        // The comparison has to be strict for the tie rule to hold: an equal count met later does
        // not replace the earlier text.
        if (count > best) {
            best = count;
            usualBehaviour_ = activation;
        }
    }
}

// One pass over the roles' keys in role order: each role's uses are appended
// to the holders of its department, which come in department order because
// the roles do.
void IntercomIndex::buildHolders() {
    holdersByChannel_.reserve(system_.channels.size());
    // Gives each channel an entry, which stays empty if no role holds the channel.
    for (const auto& channel : system_.channels) holdersByChannel_[channel.id];

    // Runs through orderedRoles_ in step with the two loops, which works because that list is the
    // departments' roles laid end to end. The pointers stored below must come from it, since
    // positionOf works out a place by subtracting its start.
    size_t next = 0;
    for (const auto& department : departments_) {
        std::vector<int64_t> touched;
        for (size_t r = 0; r < department.roles.size(); ++r, ++next) {
            const IntercomRole* role = &orderedRoles_[next];
            // Keeps the channels in the order this role's keys first name them, while the map
            // beside it finds a channel's entry. The map stores an index because a reference into
            // the vector could be invalidated when the vector grows.
            std::vector<std::pair<int64_t, std::vector<int64_t>>> slotsByChannel;
            std::unordered_map<int64_t, size_t> entryOf;
            for (size_t slot = 0; slot < role->keys.size(); ++slot) {
                if (!role->keys[slot]) continue;
                for (const auto& target : role->keys[slot]->targets) {
                    if (target.kind != IntercomTarget::Kind::channel) continue;
                    auto [found, inserted] = entryOf.try_emplace(target.id, slotsByChannel.size());
                    if (inserted) slotsByChannel.push_back({target.id, {}});
                    auto& slots = slotsByChannel[found->second].second;
                    auto slotNumber = static_cast<int64_t>(slot);
                    // Slots are visited in ascending order, so comparing with the last one is
                    // enough to record a key once when it names the same channel twice.
                    if (slots.empty() || slots.back() != slotNumber) slots.push_back(slotNumber);
                }
            }
            for (auto& [channelId, slots] : slotsByChannel) {
                // Numbers no channel has are kept too: a station's program
                // input may be assigned to one, and its listeners are found here.
                auto list = holdersByChannel_.try_emplace(channelId).first;
                // The roles arrive department by department, so the last entry of the list either
                // belongs to the current department or a new one is due. This also puts each
                // channel into touched once per department.
                if (list->second.empty() || list->second.back().department != department.code) {
                    list->second.push_back(IntercomHolders{department.code, {}, false});
                    touched.push_back(channelId);
                }
                list->second.back().uses.push_back({role, std::move(slots)});
            }
        }
        // This has to wait until the whole department has been walked. A role adds at most one use
        // per channel, so equal sizes mean that every role holds it: 4 uses among 4 roles set the
        // flag, 3 among 4 do not. A department of a single role never counts as "all".
        for (int64_t channelId : touched) {
            auto& holders = holdersByChannel_[channelId].back();
            holders.all = department.roles.size() > 1 && holders.uses.size() == department.roles.size();
        }
    }
}

// Lookups.

const std::vector<IntercomHolders>& IntercomIndex::holders(int64_t channel) const {
    // The empty list is static so that the returned reference outlives the call. Numbers without a
    // channel stop here even when keys name them; only holdersOfAnyNumber gives those holders.
    static const std::vector<IntercomHolders> none;
    if (!channelById_.contains(channel)) return none;
    return holdersOfAnyNumber(channel);
}

const std::vector<IntercomHolders>& IntercomIndex::holdersOfAnyNumber(int64_t channel) const {
    static const std::vector<IntercomHolders> none;
    auto found = holdersByChannel_.find(channel);
    return found == holdersByChannel_.end() ? none : found->second;
}

// Turns each role's slots into one entry per key, except that program keys get no entry of their
// own. Two channel keys and a program key on one channel give two entries, the first of them
// marked as program. A role with only program keys gives a single marked entry without a slot.
std::vector<IntercomChannelUse> IntercomIndex::uses(int64_t channel) const {
    std::vector<IntercomChannelUse> out;
    for (const auto& entry : holders(channel)) {
        for (const auto& use : entry.uses) {
            const auto& keys = use.role->keys;
            bool programUse = false;
            std::vector<int64_t> keySlots;
            for (int64_t slot : use.slots) {
                const auto& key = keys[static_cast<size_t>(slot)];
                if (!key) continue;
                if (key->kind == IntercomKey::Kind::program)
                    programUse = true;
                else
                    keySlots.push_back(slot);
            }
            const size_t place = positionOf(use.role);
            if (keySlots.empty()) {
                if (programUse) out.push_back({entry.department, *use.role, std::nullopt, true, place});
                continue;
            }
            // Only the first entry carries the program mark, so a role's program use is not
            // counted again with each further key.
            for (size_t i = 0; i < keySlots.size(); ++i)
                out.push_back({entry.department, *use.role, keySlots[i], i == 0 && programUse, place});
        }
    }
    return out;
}

// Counts roles and not keys: a role with three keys on the channel has one use and adds one.
int64_t IntercomIndex::roleCount(int64_t channel) const {
    int64_t count = 0;
    for (const auto& entry : holders(channel)) count += static_cast<int64_t>(entry.uses.size());
    return count;
}

const IntercomChannel* IntercomIndex::channel(int64_t id) const {
    auto found = channelById_.find(id);
    return found == channelById_.end() ? nullptr : &system_.channels[found->second];
}

const IntercomRole* IntercomIndex::role(int64_t id) const { return role(id, 0); }

const IntercomRole* IntercomIndex::role(int64_t id, size_t ordinal) const {
    auto found = placesById_.find(id);
    // An ordinal past the last role of this id gives null just as an unknown id does, so callers
    // have to test the result.
    if (found == placesById_.end() || ordinal >= found->second.size()) return nullptr;
    return &orderedRoles_[found->second[ordinal]];
}

size_t IntercomIndex::ordinal(size_t place) const { return place < ordinalByPlace_.size() ? ordinalByPlace_[place] : 0; }

// A department is recognised by its address within departments_, so a copy of one gives none even
// if its content is equal. The comparisons go through std::less because it orders unrelated
// pointers reliably, which the plain operator does not promise.
std::optional<size_t> IntercomIndex::firstPlace(const IntercomDepartment& department) const {
    const std::less<const IntercomDepartment*> before;
    if (departments_.empty() || before(&department, departments_.data()) ||
        !before(&department, departments_.data() + departments_.size()))
        return std::nullopt;
    return departmentStarts_[static_cast<size_t>(&department - departments_.data())];
}

const IntercomDepartment* IntercomIndex::department(std::string_view code) const {
    for (const auto& department : departments_)
        if (department.code == code) return &department;
    return nullptr;
}

std::vector<IntercomIndex::GPIOInUse> IntercomIndex::gpioInUse() const {
    std::vector<GPIOInUse> out;
    // A GPIO with nothing assigned is left out here, whereas rolesWithGPIO counts a role as soon
    // as it has a GPIO of either sort.
    for (const auto& role : orderedRoles_)
        for (const auto& gpio : role.gpio)
            if (!gpio.does.empty()) out.push_back({&role, gpio});
    return out;
}

int64_t IntercomIndex::rolesWithGPIO() const {
    return std::count_if(orderedRoles_.begin(), orderedRoles_.end(), [](const auto& role) { return !role.gpio.empty(); });
}

// Looks up the inputs 1 to 8 of each role and joins to each value the settings whose field begins
// with the input's own field name. The rest of that field name becomes the label, so a field
// "logicInput2Mode" adds the label for "Mode" and its value to input 2. An unset input is skipped
// together with its details.
std::vector<IntercomIndex::LogicInput> IntercomIndex::logicInputs() const {
    auto isUnset = [](const std::string& value) { return value.empty() || value == "none" || value == "0"; };
    std::vector<LogicInput> out;
    for (const auto& role : orderedRoles_) {
        std::unordered_map<std::string_view, const std::string*> valueOf;
        // If a field occurs twice, the first value is the one used. The map only points at the
        // role's settings, which stay unchanged during the loop.
        for (const auto& setting : role.settings) valueOf.try_emplace(setting.field, &setting.value);
        // The prefix test below relies on input numbers having one digit. If the range went up to
        // 10, "logicInput10" would also be taken as a detail of input 1.
        for (int n = 1; n <= 8; ++n) {
            std::string field = "logicInput" + txt::number(n);
            auto found = valueOf.find(field);
            if (found == valueOf.end() || isUnset(*found->second)) continue;
            std::string does = *found->second;
            for (const auto& setting : role.settings) {
                if (setting.field == field || !setting.field.starts_with(field) || isUnset(setting.value)) continue;
                std::string rest = setting.field.substr(field.size());
                does += " \u00B7 " + text::lower(IntercomSettingWords::label(rest)) + " " + setting.value;
            }
            out.push_back({&role, "Logic input " + txt::number(n), std::move(does)});
        }
    }
    return out;
}

// Lists the stations' program inputs first, in role order, and then the base ports of kind "PGM"
// in the order of the save. For both, listeners are gathered as places in the role list, tidied,
// and only then turned into pointers.
std::vector<IntercomProgramSource> IntercomIndex::programSources() const {
    std::vector<IntercomProgramSource> out;
    // A role is found once for each channel or port that leads to it, so the places are sorted and
    // the repeats removed. Places 4, 1, 4 become 1, 4, which lists each listener once and in role
    // order.
    auto inRoleOrder = [](std::vector<size_t>& positions) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    };
    auto collectHolders = [this](int64_t channelId, std::vector<size_t>& positions) {
        for (const auto& entry : holdersOfAnyNumber(channelId))
            for (const auto& use : entry.uses) positions.push_back(positionOf(use.role));
    };

    for (const auto& role : orderedRoles_) {
        if (!role.program) continue;
        const auto& program = *role.program;
        IntercomProgramSource source;
        source.kind = IntercomProgramSource::Kind::stationInput;
        source.role = role;
        source.on = program.on;
        source.named = !program.label.empty();
        source.name = source.named ? program.label : role.name + " program input";
        // A number without a channel has no name to show and is passed over here, though its
        // listeners are still collected below.
        for (int64_t number : program.channels)
            if (const IntercomChannel* known = channel(number)) source.channels.push_back(known->name);
        source.channels.insert(source.channels.end(), program.other.begin(), program.other.end());
        // An input that is switched off is still listed, but with nobody hearing it.
        if (program.on) {
            std::vector<size_t> positions;
            for (int64_t number : program.channels) collectHolders(number, positions);
            inRoleOrder(positions);
            for (size_t position : positions) {
                const auto& listener = orderedRoles_[position];
                // The station is kept out of its own listeners by id, so another role with the
                // same id is left out as well.
                if (listener.device.isHelixNet() && listener.id != role.id) source.heardBy.push_back(&listener);
            }
        }
        out.push_back(std::move(source));
    }

    // Ports refer to their channel by name while holders are kept by number. Several channels may
    // share a name, in which case the holders of all of them count.
    std::unordered_map<std::string_view, std::vector<int64_t>> channelIdsByName;
    for (const auto& channel : system_.channels) channelIdsByName[channel.name].push_back(channel.id);
    for (const auto& port : system_.hardwarePorts) {
        if (port.kind != "PGM") continue;
        IntercomProgramSource source;
        source.kind = IntercomProgramSource::Kind::basePort;
        source.port = port.name;
        source.on = true;
        source.named = !port.label.empty();
        source.name = source.named ? port.label : port.name;
        if (!port.channel.empty()) source.channels.push_back(port.channel);

        std::vector<size_t> positions;
        // A port on no channel is heard through no channel, not through a
        // channel that happens to have no name.
        if (!port.channel.empty()) {
            if (auto ids = channelIdsByName.find(port.channel); ids != channelIdsByName.end())
                for (int64_t id : ids->second) collectHolders(id, positions);
        }
        // The space at the end keeps similar port names apart: for "PGM 1" a target "PGM 1 Stage"
        // matches, while "PGM 10" does not.
        std::string prefix = port.name + " ";
        for (size_t position = 0; position < orderedRoles_.size(); ++position) {
            bool targetsPort = false;
            for (const auto& key : orderedRoles_[position].keys) {
                if (!key) continue;
                for (const auto& target : key->targets) {
                    if (target.kind == IntercomTarget::Kind::port &&
                        (target.text == port.name || target.text.starts_with(prefix))) {
                        targetsPort = true;
                        break;
                    }
                }
                // The break above leaves only the loop over targets; this one ends the loop over
                // keys, as one match is enough for the role.
                if (targetsPort) break;
            }
            if (targetsPort) positions.push_back(position);
        }
        inRoleOrder(positions);
        for (size_t position : positions) source.heardBy.push_back(&orderedRoles_[position]);
        out.push_back(std::move(source));
    }
    return out;
}

std::vector<IntercomIndex::ProgramKey> IntercomIndex::programKeys() const {
    std::vector<ProgramKey> out;
    for (const auto& role : orderedRoles_) {
        for (size_t slot = 0; slot < role.keys.size(); ++slot) {
            if (!isPresentKind(role.keys[slot], IntercomKey::Kind::program)) continue;
            std::string takes = role.keys[slot]->names();
            // A program key without any names is still listed, with words in place of an empty
            // text.
            out.push_back({&role, role.keyTitle(static_cast<int64_t>(slot)), takes.empty() ? "Nothing set" : takes});
        }
    }
    return out;
}

// Only roles count as use, so a channel that has ports but is on no role's key is listed here too.
std::vector<IntercomChannel> IntercomIndex::unusedChannels() const {
    std::vector<IntercomChannel> out;
    for (const auto& channel : system_.channels)
        if (roleCount(channel.id) == 0) out.push_back(channel);
    return out;
}

std::vector<IntercomDeviceCount> IntercomIndex::deviceCounts() const {
    std::vector<const IntercomRole*> roles;
    roles.reserve(system_.roles.size());
    for (const auto& role : system_.roles) roles.push_back(&role);
    return countDevices(roles);
}

// Wording.

std::optional<std::string> IntercomIndex::behaviourShown(const IntercomKey& key) const {
    // Keys that are not channel keys, or have no activation, give nothing. If no usual behaviour
    // was found, each channel key with an activation is shown.
    if (key.kind != IntercomKey::Kind::channel || key.activation.empty() || key.activation == usualBehaviour_)
        return std::nullopt;
    return key.behaviour();
}

std::string IntercomIndex::usualBehaviourName() const {
    auto found = IntercomKey::behaviourNames().find(usualBehaviour_);
    // An activation without a known name is shown as the save writes it.
    return found == IntercomKey::behaviourNames().end() ? usualBehaviour_ : found->second;
}

bool IntercomIndex::sharesIdAndName(const IntercomRole& role) const {
    // The test for an empty set comes first because the lookup has to build a pair with a copy of
    // the name, which is wasted when no roles share one.
    return !sharedIdsAndNames_.empty() && sharedIdsAndNames_.count({role.id, role.name});
}

std::string IntercomIndex::shownRoleName(const IntercomRole& role) const { return roleTitle(role).text(); }

ShownText IntercomIndex::roleTitle(const IntercomRole& role) const {
    const ShownText name = ShownText::name(role.name);
    return sharesIdAndName(role) ? name + " \u00B7 " + ShownText::name(role.device.title()) : name;
}

std::string IntercomIndex::holdersLine(int64_t channel, bool isolateNames) const {
    auto name = [&](const std::string& text) { return isolateNames ? text::isolated(text) : text; };
    std::string out;
    for (const auto& entry : holders(channel)) {
        if (!out.empty()) out += " \u00B7 ";
        // The base is tested before the "all" flag, so it reads as the front panel however many
        // roles it has.
        if (entry.isBase()) {
            out += "Arcadia front panel";
            continue;
        }
        // Here the count stands in for the names, so a role that holds the channel only through a
        // program key is not marked as such.
        if (entry.all) {
            out += name(entry.department) + " all " + txt::number(static_cast<int64_t>(entry.uses.size()));
            continue;
        }
        out += name(entry.department) + " ";
        for (size_t i = 0; i < entry.uses.size(); ++i) {
            const auto& use = entry.uses[i];
            if (i) out += ", ";
            out += isolateNames ? shownRoleName(*use.role) : use.role->name;
            // The note needs every slot to be a program key; one ordinary key on the channel
            // removes it. A use has at least one slot, so the test is not met by an empty list.
            bool onlyProgram = std::all_of(use.slots.begin(), use.slots.end(), [&](int64_t slot) {
                return isPresentKind(use.role->keys[static_cast<size_t>(slot)], IntercomKey::Kind::program);
            });
            if (onlyProgram) out += " (program)";
        }
    }
    return out;
}

// Picks one real key of the configuration as the example for each kind in the legend. Only keys
// whose single target is a channel are considered. The examples are spread over different channels
// where possible, so the order of the picks influences which keys are chosen.
IntercomLegendKeys IntercomIndex::legendKeys() const {
    struct Candidate {
        const IntercomKey* key;
        int64_t channel;
    };
    std::vector<Candidate> candidates;
    for (const auto& role : system_.roles)
        for (const auto& key : role.keys)
            if (key && key->targets.size() == 1 && key->targets[0].kind == IntercomTarget::Kind::channel)
                candidates.push_back({&*key, key->targets[0].id});

    std::unordered_set<int64_t> used;
    // Ranks the channels of the matching keys by number of keys, the lower id first on a tie, and
    // takes the first channel not yet used. If channels 3 and 7 have 5 keys each and channel 2 has
    // one, the ranking is 3, 7, 2; with 3 already used, 7 is taken. If all are used, the top one
    // is repeated.
    auto pick = [&](auto condition) -> std::optional<IntercomKey> {
        std::vector<const Candidate*> kept;
        for (const auto& candidate : candidates)
            if (condition(*candidate.key)) kept.push_back(&candidate);
        if (kept.empty()) return std::nullopt;
        std::unordered_map<int64_t, int64_t> counts;
        for (const auto* candidate : kept) ++counts[candidate->channel];
        std::vector<std::pair<int64_t, int64_t>> ranked(counts.begin(), counts.end());
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        auto chosen = std::find_if(ranked.begin(), ranked.end(), [&](const auto& r) { return !used.contains(r.first); });
        int64_t channel = chosen == ranked.end() ? ranked.front().first : chosen->first;
        used.insert(channel);
        // Of the chosen channel's keys the first in the order of the save is returned, as a copy
        // that does not depend on the index.
        for (const auto* candidate : kept)
            if (candidate->channel == channel) return *candidate->key;
        return std::nullopt;
    };
    auto isChannel = [](const IntercomKey& key) { return key.kind == IntercomKey::Kind::channel; };

    IntercomLegendKeys legend;
    legend.nonLatching = pick([&](const IntercomKey& k) { return isChannel(k) && k.talkMode == "non-latching" && !k.tally; });
    // The looser condition is tried only when the strict one finds nothing. A pick that fails
    // marks no channel as used, so it does not affect the second attempt.
    if (!legend.nonLatching) legend.nonLatching = pick([&](const IntercomKey& k) { return isChannel(k) && k.talkMode == "non-latching"; });
    legend.tally = pick([&](const IntercomKey& k) { return isChannel(k) && k.tally && k.talkMode == "latching"; });
    if (!legend.tally) legend.tally = pick([&](const IntercomKey& k) { return isChannel(k) && k.tally; });
    legend.program = pick([](const IntercomKey& k) { return k.kind == IntercomKey::Kind::program; });
    legend.latching = pick([&](const IntercomKey& k) { return isChannel(k) && k.talkMode == "latching" && !k.tally; });
    if (!legend.latching) legend.latching = pick([&](const IntercomKey& k) { return isChannel(k) && k.talkMode == "latching"; });
    return legend;
}

// Search.

bool IntercomIndex::matches(const IntercomRole& role, const Query& query) const {
    // Besides its own name, device and department, a role is found by its units and by the names
    // on its keys, so searching for a channel also brings up the roles with a key for it.
    if (query.isEmpty()) return true;
    if (query.matches(role.name) || query.matches(role.device.title()) || query.matches(role.department)) return true;
    for (const auto& unit : role.units)
        if (query.matches(unit)) return true;
    for (const auto& key : role.keys)
        if (key && query.matches(key->names())) return true;
    return false;
}

bool IntercomIndex::matches(const IntercomChannel& channel, const Query& query, std::string_view note) const {
    if (query.isEmpty()) return true;
    if (query.matches(channel.name) || query.matches(note)) return true;
    // Ports are searched by name alone; a mode such as "Talk-Listen" does not find the channel.
    for (const auto& use : channel.ports)
        if (query.matches(use.port)) return true;
    return false;
}

bool IntercomIndex::matches(const IntercomTransceiver& transceiver, const Query& query) const {
    if (query.isEmpty()) return true;
    return query.matches(transceiver.name) || query.matches(transceiver.serial) || query.matches(transceiver.host) ||
           query.matches(transceiver.connection()) || query.matches(transceiver.software);
}

bool IntercomIndex::matches(const IntercomHardwarePort& port, const Query& query) const {
    if (query.isEmpty()) return true;
    return query.matches(port.name) || query.matches(port.label) || query.matches(port.channel);
}

std::string IntercomIndex::shownName(std::string_view name) const {
    const auto shown = system_.shownPortNames.find(std::string(name));
    // A name in the table is returned as it stands there; only names missing from it go through
    // shownFileText.
    return shown != system_.shownPortNames.end() ? shown->second : text::shownFileText(name);
}

}  // namespace rigmere
