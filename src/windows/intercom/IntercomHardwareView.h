#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomHardwarePageModel.h"

namespace rigmere {

// The hardware page: the base station's network, transceivers, units and
// audio ports, with a snapshot's live status where the file has one. The
// tables of a save of many units are made away from the window (each
// search sorts and words every unit): the page shows its heading alone
// until its first tables come, and a new search keeps the tables shown
// until its own come.
class IntercomHardwareView : public IntercomTablesPage {
public:
    IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                         const IntercomStations* stations, QWidget* parent = nullptr);
    ~IntercomHardwareView() override;

    void setQuery(const Query& query) override;
    // The tables shown; only once `tablesShown`.
    const IntercomHardwarePageModel& model() const { return *model_; }
    bool tablesShown() const { return model_ != nullptr; }
    // The search the tables shown were made for.
    const Query& query() const { return query_; }

private:
    void makeTables(const Query& query);
    void showModel(std::shared_ptr<const IntercomHardwarePageModel> model, const Query& query);

    std::shared_ptr<const IntercomIndex> index_;
    const IntercomStations* stations_;
    // Whether the tables are made away from the window.
    bool away_ = false;
    std::shared_ptr<const IntercomHardwarePageModel> model_;
    Query query_;
    // The search last asked for, and a count of the asks: tables still
    // being made for an earlier one give up, and are dropped.
    Query asked_;
    std::shared_ptr<std::atomic<uint64_t>> made_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace rigmere
