#pragma once
#include <functional>
#include <memory>
#include <string>

#include "diagrams/layout/NetMapLayout.h"
#include "preset/Query.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/sheet/ZoomedPane.h"

class QStackedLayout;
class QVBoxLayout;

namespace rigmere {

class NetMapSheetView;
class PresetIndex;
class UnavailableNotice;
class ZoomBar;

// The Dante window's network page: the preset's devices on the switch ports
// of the attached Portolan system, on a zoomable sheet under a header with
// the zoom controls and the map's counts. The map is laid out once, when the
// pane is first shown with a network match, and fitted. Without a match the
// pane explains how to attach a system and offers no zoom commands.
class NetworkMapView : public ZoomedPane {
    Q_OBJECT
public:
    using Open = std::function<void(const SidebarItem& device)>;

    NetworkMapView(const PresetIndex& index, Query query, Open open, QWidget* parent = nullptr);
    ~NetworkMapView() override;

    void setQuery(const Query& query);
    // The index's network match may have changed: shows the map or the
    // notice accordingly. A map already laid out is kept.
    void networkChanged();

    const std::shared_ptr<const NetMapLayout>& layout() const { return layout_; }
    NetMapSheetView* sheet() const { return sheet_; }
    ZoomBar* header() const { return header_; }
    UnavailableNotice* notice() const { return notice_; }
    bool showsNotice() const;

protected:
    void showEvent(QShowEvent* event) override;
    void updateSheet() override;

private:
    void showContent();
    void buildMap();

    const PresetIndex& index_;
    Query query_;
    Open open_;
    std::shared_ptr<const NetMapLayout> layout_;
    QStackedLayout* stack_;
    UnavailableNotice* notice_;
    QWidget* content_;
    QVBoxLayout* column_;
    ZoomBar* header_;
    NetMapSheetView* sheet_ = nullptr;
};

}  // namespace rigmere
