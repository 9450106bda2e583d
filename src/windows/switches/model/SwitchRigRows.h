#pragma once
#include <memory>

#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchVLANsModel.h"

namespace rigmere {

// The rows that take a pass over every VLAN of every switch, built the
// first time a page asks for them and kept for as long as the window shows
// the rig, so that a search keystroke only filters.
class SwitchRigRows {
public:
    explicit SwitchRigRows(const SwitchRig& rig) : rig_(rig) {}

    const SwitchVLANRows& vlans() {
        if (!vlans_) vlans_ = std::make_unique<SwitchVLANRows>(rig_);
        return *vlans_;
    }
    const SwitchMulticastRows& multicast() {
        if (!multicast_) multicast_ = std::make_unique<SwitchMulticastRows>(rig_);
        return *multicast_;
    }

private:
    const SwitchRig& rig_;
    std::unique_ptr<SwitchVLANRows> vlans_;
    std::unique_ptr<SwitchMulticastRows> multicast_;
};

}  // namespace rigmere
