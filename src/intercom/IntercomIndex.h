#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "intercom/IntercomDepartment.h"
#include "intercom/IntercomSystem.h"
#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

class IntercomStations;

// The read model of one intercom configuration: departments, role order, the
// usual key behaviour and the holders of every channel, all built once in the
// constructor. Roles handed out by pointer point into the index, so it is
// neither copied nor moved; hold it by reference or smart pointer.
class IntercomIndex final {
public:
    struct GPIOInUse {
        const IntercomRole* role = nullptr;
        IntercomRoleGPIO gpio;
    };
    struct LogicInput {
        const IntercomRole* role = nullptr;
        std::string input;
        std::string does;
    };
    struct ProgramKey {
        const IntercomRole* role = nullptr;
        std::string key;
        std::string takes;
    };

    explicit IntercomIndex(IntercomSystem system);
    IntercomIndex(const IntercomIndex&) = delete;
    IntercomIndex& operator=(const IntercomIndex&) = delete;

    // The department codes shown first, in order, and the words shown beside codes.
    static const std::vector<std::string>& departmentOrder();
    static const std::map<std::string, std::string, std::less<>>& departmentWords();
    // The department code a role name begins with ("12 LX op" is LX), "?" when
    // the name gives none.
    static std::string departmentOf(std::string_view name);

    // The configuration, every role's department filled in, roles in the save's order.
    const IntercomSystem& system() const { return system_; }
    // A name of the save as a page shows it: a port's joined name with its
    // description and label each through the label step, any other name
    // through the step whole.
    std::string shownName(std::string_view name) const;
    const std::vector<IntercomDepartment>& departments() const { return departments_; }
    const std::string& usualBehaviour() const { return usualBehaviour_; }

    // Lists and lookups. Unknown numbers give empty answers.
    // Every role, department by department; the same roles as system().roles.
    const std::vector<IntercomRole>& roles() const { return orderedRoles_; }
    const std::vector<IntercomHolders>& holders(int64_t channel) const;
    std::vector<IntercomChannelUse> uses(int64_t channel) const;
    int64_t roleCount(int64_t channel) const;
    const IntercomChannel* channel(int64_t id) const;
    // The first role of this id in role order: the one a reference by id
    // resolves to.
    const IntercomRole* role(int64_t id) const;
    // A save may hold two roles of one id (one role set serving two kinds
    // of beltpack): the ordinal-th role of this id in role order, null when
    // the save holds fewer.
    const IntercomRole* role(int64_t id, size_t ordinal) const;
    // The place among the roles of its id of the role at `place` in roles():
    // 0 for the first (the one its id finds).
    size_t ordinal(size_t place) const;
    // The place in roles() of a department's first role; its other roles
    // follow it in order. A department not of this index gives none.
    std::optional<size_t> firstPlace(const IntercomDepartment& department) const;
    const IntercomDepartment* department(std::string_view code) const;
    std::vector<GPIOInUse> gpioInUse() const;
    int64_t rolesWithGPIO() const;
    std::vector<LogicInput> logicInputs() const;
    std::vector<IntercomProgramSource> programSources() const;
    std::vector<ProgramKey> programKeys() const;
    std::vector<IntercomChannel> unusedChannels() const;
    std::vector<IntercomDeviceCount> deviceCounts() const;

    // Wording.
    // A key's behaviour in words, only where it differs from the usual one.
    std::optional<std::string> behaviourShown(const IntercomKey& key) const;
    std::string usualBehaviourName() const;
    // Who holds a channel, in one line: "LX Desk, Dimmer (program) · SND all 4".
    // Shown in a window or a report, each name is kept to itself (isolated);
    // the lists keep the names as the save writes them.
    // Where the names are kept to themselves, a role that shares its id and
    // name with another of the save says its device kind (`shownRoleName`).
    std::string holdersLine(int64_t channel, bool isolateNames = false) const;
    // Whether another role of the save has this role's id and name, so that
    // only the device kind tells the two apart.
    bool sharesIdAndName(const IntercomRole& role) const;
    // A role's name where a page or a report shows the name alone, through
    // the label step: with the device kind after " · " where the role shares
    // its id and name ("FS-PM Producer · HelixNet beltpack").
    std::string shownRoleName(const IntercomRole& role) const;
    // The same made of its parts, for a page model to hand a view.
    ShownText roleTitle(const IntercomRole& role) const;
    IntercomLegendKeys legendKeys() const;
    // Plain-language sentences about the configuration, with a snapshot's
    // live status when there is one.
    std::vector<std::string> facts(const IntercomStations* stations) const;

    // Search tests of the list pages; an empty query matches everything.
    // `note` is the user's note on the channel.
    bool matches(const IntercomRole& role, const Query& query) const;
    bool matches(const IntercomChannel& channel, const Query& query, std::string_view note) const;
    bool matches(const IntercomTransceiver& transceiver, const Query& query) const;
    bool matches(const IntercomHardwarePort& port, const Query& query) const;

private:
    void assignDepartments();
    void buildDepartments();
    void findUsualBehaviour();
    void buildHolders();
    void findSharedIdsAndNames();
    const std::vector<IntercomHolders>& holdersOfAnyNumber(int64_t channel) const;
    size_t positionOf(const IntercomRole* role) const { return static_cast<size_t>(role - orderedRoles_.data()); }

    IntercomSystem system_;
    std::vector<IntercomDepartment> departments_;
    std::string usualBehaviour_;
    // The roles in role order; holders point into it.
    std::vector<IntercomRole> orderedRoles_;
    std::unordered_map<int64_t, std::vector<IntercomHolders>> holdersByChannel_;
    // Every role's place in role order, by id.
    std::unordered_map<int64_t, std::vector<size_t>> placesById_;
    std::vector<size_t> ordinalByPlace_;
    // The ids and names that more than one role has.
    std::set<std::pair<int64_t, std::string>> sharedIdsAndNames_;
    std::vector<size_t> departmentStarts_;
    std::unordered_map<int64_t, size_t> channelById_;
};

}  // namespace rigmere
