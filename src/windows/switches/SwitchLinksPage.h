#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "preset/Query.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchLinksModel.h"

class QPushButton;

namespace rigmere {

class StripedTableView;
class SwitchHeadingView;
class ToneLabel;

// The Links page: the links the configurations name and Engage's drawn links
// checked against them, with the button that loads the side the window's
// rig lacks (or another one). The window builds it afresh when the topology
// model changes. Its tables are the model's own, shown without a copy (the
// window keeps the model for later visits); a model still being made shows
// its heading alone.
class SwitchLinksPage : public PageFrame {
public:
    SwitchLinksPage(std::shared_ptr<const SwitchLinksModel> model, std::function<void()> chooseFile,
                    const Query& query, QWidget* parent = nullptr);

    const SwitchLinksModel& model() const { return *model_; }
    // The search removes no row here: a new query only moves the marks.
    void setQuery(const Query& query);
    // The query marked in every table.
    const Query& query() const { return query_; }
    SwitchHeadingView* headingView() const { return headingView_; }
    ToneLabel* factsLabel() const { return facts_; }
    QPushButton* chooseButton() const { return choose_; }
    ToneLabel* errorLabel() const { return error_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    std::shared_ptr<const SwitchLinksModel> model_;
    Query query_;
    SwitchHeadingView* headingView_;
    ToneLabel* facts_;
    QPushButton* choose_;
    ToneLabel* error_ = nullptr;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
