#pragma once
#include <memory>
#include <vector>

#include "switches/SwitchRig.h"
#include "util/QuotedText.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchVLANsModel.h"

namespace rigmere {

// The rows that take a pass over every VLAN of every switch, built the
// first time a page asks for them and kept for as long as the window shows
// the rig, so that a search keystroke only filters.
class SwitchRigRows {
public:
    // A rig of up to this many switches has its VLANs' rows built where the
    // page asks for them; a larger one's take long enough to hold the
    // window, so the window has them built away from it (`keepVLANs`).
    static constexpr size_t vlansBuiltAtOnceUpTo = 16;

    explicit SwitchRigRows(const SwitchRig& rig) : rig_(rig) {}

    bool buildsVLANsAtOnce() const { return rig_.switches().size() <= vlansBuiltAtOnceUpTo; }
    // The VLANs' rows: built now for a small rig; for a larger one, those
    // kept, or null while they are still being built.
    std::shared_ptr<const SwitchVLANRows> vlans() {
        if (!vlans_ && buildsVLANsAtOnce()) vlans_ = std::make_shared<const SwitchVLANRows>(rig_);
        return vlans_;
    }
    void keepVLANs(std::shared_ptr<const SwitchVLANRows> rows) { vlans_ = std::move(rows); }
    // The multicast page's rows walk every VLAN of every switch too: the
    // same for them.
    std::shared_ptr<const SwitchMulticastRows> multicast() {
        if (!multicast_ && buildsVLANsAtOnce()) multicast_ = std::make_shared<const SwitchMulticastRows>(rig_);
        return multicast_;
    }
    void keepMulticast(std::shared_ptr<const SwitchMulticastRows> rows) { multicast_ = std::move(rows); }
    // The rig's findings, with their names worded as the window words them,
    // compare every VLAN of every switch too: the same for them.
    using Findings = std::vector<SwitchRig::Check>;
    static std::shared_ptr<const Findings> findingsOf(const SwitchRig& rig) {
        return std::make_shared<const Findings>(rig.checks(text::shownFileText));
    }
    std::shared_ptr<const Findings> findings() {
        if (!findings_ && buildsVLANsAtOnce()) findings_ = findingsOf(rig_);
        return findings_;
    }
    void keepFindings(std::shared_ptr<const Findings> findings) { findings_ = std::move(findings); }

private:
    const SwitchRig& rig_;
    std::shared_ptr<const SwitchVLANRows> vlans_;
    std::shared_ptr<const SwitchMulticastRows> multicast_;
    std::shared_ptr<const Findings> findings_;
};

}  // namespace rigmere
