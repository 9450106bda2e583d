#include "windows/dante/DevicePageHooks.h"

#include "windows/common/EmptyState.h"

namespace rigmere {

QWidget* makeDeviceDetails(const PresetIndex&, const Device&) {
    return new EmptyState(QStringLiteral("doc.text"), QStringLiteral("Details"), QStringLiteral("Not in this build yet."));
}

QWidget* makeDeviceAttention(const PresetIndex&, const RefList<Subscription>& problems, Navigator&,
                             std::function<void(const std::string&)>) {
    auto* notice = new EmptyState(QStringLiteral("exclamationmark.circle.fill"),
                                  QString::number(problems.size()) + QStringLiteral(" need attention"),
                                  QStringLiteral("Not in this build yet."));
    notice->setMinimumSize(360, 200);
    return notice;
}

}  // namespace rigmere
