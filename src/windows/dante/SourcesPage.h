#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "windows/common/ToneLabel.h"
#include "preset/PresetIndex.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/DanteItem.h"

class QCheckBox;
class QLabel;

namespace rigmere {

class SourceFlowView;

// The Dante window's Sources page: every transmit channel that feeds
// someone (or every one, with the box cleared), and where the selected one goes.
class SourcesPage : public QWidget {
public:
    using Open = std::function<void(const SidebarItem& device)>;

    SourcesPage(const PresetIndex& index, Query query, Open open, const RenderCue& renderCue = {},
                QWidget* parent = nullptr);

    // The window's search text changed: the page keeps its box, sorts and selection.
    void setQuery(Query query);
    void setInUseOnly(bool inUseOnly);
    // A network system was attached: the paths are read again.
    void refresh();

    bool inUseOnly() const { return inUseOnly_; }
    QCheckBox* inUseBox() const { return inUseBox_; }
    QLabel* countLabel() const { return count_; }
    SourceFlowView* flow() const { return flow_; }

private:
    const PresetIndex& index_;
    Query query_;
    bool inUseOnly_ = true;
    QCheckBox* inUseBox_ = nullptr;
    ToneLabel* count_ = nullptr;
    SourceFlowView* flow_ = nullptr;
};

}  // namespace rigmere
