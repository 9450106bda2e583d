#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "windows/common/ToneLabel.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/SourceFlowModel.h"

class QLabel;
class QSplitter;

namespace rigmere {

class DanteTableView;

// Where transmit channels go: the sources table above and, below, every
// receive channel the selected source feeds. The Sources page shows the
// whole preset's sources with their transmitters; a device page shows its
// own channels without them.
class SourceFlowView : public QWidget {
public:
    // Rows name the very device, as two may share a name.
    using Open = std::function<void(const SidebarItem& device)>;

    SourceFlowView(std::vector<SourceRow> rows, bool showDevice, Query query, Open open,
                   SourceFlowModel::PathOf pathOf = {}, std::optional<std::string> initialSelected = std::nullopt,
                   const RenderCue& renderCue = {}, QWidget* parent = nullptr);

    // New rows or a new search text: sorts and selection kept where they can be.
    void setRows(std::vector<SourceRow> rows, Query query);

    const SourceFlowModel& model() const { return model_; }
    const std::vector<DestRow>& dests() const { return dests_; }
    DanteTableView* sourcesTable() const { return sources_; }
    DanteTableView* destinationsTable() const { return destinations_; }
    QString destinationsHeader() const;

    // The user picked a source row (in sort order), as a click does.
    void selectRow(std::optional<int> row);

private:
    void fillSources();
    void fillDestinations();
    void showSelection();

    SourceFlowModel model_;
    Query query_;
    Open open_;
    std::vector<DestRow> dests_;
    DanteTableView* sources_ = nullptr;
    DanteTableView* destinations_ = nullptr;
    QWidget* headerNone_ = nullptr;
    QWidget* headerSource_ = nullptr;
    ToneLabel* sourceName_ = nullptr;
    ToneLabel* feedText_ = nullptr;
    bool syncing_ = false;
};

}  // namespace rigmere
