/*
 * Fills the flat rows of the device table and the patch list from the index. A device row gathers
 * its values from the device, its stats, the network match and the live device, with a dash or a
 * fallback where a source has nothing. A patch row copies its subscription and leaves the work on
 * shared names to PatchPageModel.
 */
#include "windows/dante/model/RowRecords.h"

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

DeviceRow::DeviceRow(const Device& device, const PresetIndex& index)
    : id(device.name),
      name(device.name),
      makerModel(DeviceTitle::makerAndPlace(index, device)),
      type(device.deviceTypeString),
      rate(Fmt::sampleRate(device.sampleRate)),
      latency(Fmt::latency(device.unicastLatency)),
      tx(int64_t(device.txChannels.size())),
      rx(int64_t(device.rxChannels.size())) {
    const auto primaryInterface = device.primary();
    const auto secondaryInterface = device.secondary();
    primary = primaryInterface ? primaryInterface->summary() : "—";
    secondary = secondaryInterface ? secondaryInterface->summary() : "—";
    const DeviceStats stats = index.stats(device);
    subsIn = stats.subscriptionsIn;
    feedsOut = stats.feedsOut;
    problems = stats.problems;

    // Each step may come up empty: without a network match there is no record, and without a
    // record no port.
    std::optional<NetworkInfo> record;
    if (index.network()) record = index.network()->info(index, device);
    std::optional<PortInfo> firstPort;
    if (record) firstPort = record->port();
    switchName = firstPort ? firstPort->switchName : "—";
    port = firstPort ? firstPort->shortText() : "—";
    // Needs the record but no port, so a device can show its address beside dashes for switch and
    // port.
    liveIP = record ? record->ip : "—";
    firmware = Fmt::dash(device.modelVersionString.empty() ? device.modelVersion : device.modelVersionString);
    // The network record's version comes first; the live device is asked only when that is empty.
    std::string dante = record ? record->danteVersion : std::string();
    if (dante.empty())
        if (const LiveDevice* live = index.liveDevice(device)) dante = live->danteVersion;
    danteFirmware = Fmt::dash(dante);
    item = DanteWindowModel::itemOf(index, device);
    title = DanteWindowModel::shownDeviceTitle(index, device);
}

// Both titles start as the bare names and both told flags as false; PatchPageModel::rowOf() then
// sets all four, since telling devices of one name apart takes the index.
PatchRow::PatchRow(const Subscription& subscription, ShownText pathText)
    : id(subscription.id()),
      rxDevice(subscription.rxDevice),
      rxId(subscription.rxChannelId),
      rxName(subscription.rxName),
      txDevice(subscription.txDevice),
      txChannel(subscription.txChannel),
      note(subscription.statusLabel()),
      path(std::move(pathText)),
      problem(isProblem(subscription.status)),
      rxTitle(ShownText::name(subscription.rxDevice)),
      txTitle(ShownText::name(subscription.txDevice)) {}

}  // namespace rigmere
