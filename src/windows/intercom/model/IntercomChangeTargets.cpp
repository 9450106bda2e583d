/*
 * Turns a comparison row into the item to open in this save, trying the row's place first, then
 * its id, then its name, and giving nothing when none fits.
 */
#include "windows/intercom/model/IntercomChangeTargets.h"

#include "windows/intercom/model/IntercomRoleItem.h"

namespace rigmere {

IntercomChangeTargets::IntercomChangeTargets(const IntercomIndex& index) : index_(index) {
    roleByName_.reserve(index.roles().size());
    // try_emplace keeps the first entry, so a later role with the same name does not replace it.
    for (const IntercomRole& role : index.roles()) roleByName_.try_emplace(role.name, role.id);
    channelByName_.reserve(index.system().channels.size());
    for (const IntercomChannel& channel : index.system().channels) channelByName_.try_emplace(channel.name, channel.id);
}

std::optional<IntercomItem> IntercomChangeTargets::target(const IntercomChange& change, bool otherIsOlder) const {
    using Area = IntercomChangeArea;
    // In the older save a renamed item is still listed under its former name.
    const std::string& sought = change.kind == ChangeKind::renamed && !otherIsOlder ? change.before : change.subject;
    switch (change.area) {
    case Area::role:
    case Area::key:
    case Area::setting: {
        // A comparison's row knows where its role stands in each save: the
        // role at that place in this save, or none when only the other
        // save holds it. Only a row without places is looked up.
        const std::optional<size_t> here = otherIsOlder ? change.newerPlace : change.olderPlace;
        const std::optional<size_t> there = otherIsOlder ? change.olderPlace : change.newerPlace;
        if (here) {
            if (*here >= index_.roles().size()) return std::nullopt;
            return roleItem(index_, *here);
        }
        // The role stands only in the other save. Searching on by name could open a different role
        // that happens to share it.
        if (there) return std::nullopt;
        if (otherIsOlder && change.roleId && index_.role(*change.roleId)) return IntercomItem::role(*change.roleId);
        const auto found = roleByName_.find(sought);
        if (found == roleByName_.end()) return std::nullopt;
        return IntercomItem::role(found->second);
    }
    case Area::channel: {
        // Ids are tried only when this save is the newer one, and only if it really holds the id;
        // otherwise the name decides.
        if (otherIsOlder && change.channelId && index_.channel(*change.channelId))
            return IntercomItem::channel(*change.channelId);
        const auto found = channelByName_.find(sought);
        if (found == channelByName_.end()) return std::nullopt;
        return IntercomItem::channel(found->second);
    }
    // These areas have no page for a single item, so their rows share the hardware page.
    case Area::network:
    case Area::transceiver:
    case Area::unit:
    case Area::port: return IntercomItem::of(IntercomItem::Case::hardware);
    case Area::event:
    case Area::system: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace rigmere
