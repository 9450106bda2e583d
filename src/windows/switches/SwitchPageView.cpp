/*
 * Shows one switch in four tables and splits the work in two: rows_ is worded once from the
 * switch, and model_ is made from rows_ for each query. A new search therefore needs only
 * setQuery(); the heading and the views stay.
 */
#include "windows/switches/SwitchPageView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchPageView::SwitchPageView(const SwitchConfig& sw, const Query& query, QWidget* parent)
    : SwitchPageView(SwitchPageModel::rows(sw), query, parent) {}

SwitchPageView::SwitchPageView(const SwitchConfig& sw, const ShownText& title, const Query& query, QWidget* parent)
    : SwitchPageView(SwitchPageModel::rows(sw, title), query, parent) {}

// rows_ has to be declared before model_ in the class, since model_ is built from it here.
SwitchPageView::SwitchPageView(SwitchPageModel::Rows rows, const Query& query, QWidget* parent)
    : PageFrame(new SwitchHeadingView(rows.heading), parent), rows_(std::move(rows)), model_(rows_, query) {
    tables_ = {new StripedTableView(model_.ports), new StripedTableView(model_.vlans),
               new StripedTableView(model_.lags), new StripedTableView(model_.other)};
    for (auto* table : tables_) addContent(table);
}

void SwitchPageView::setQuery(const Query& query) {
    model_ = SwitchPageModel(rows_, query);
    // The indices follow the order of the constructor's list.
    tables_[0]->setTable(model_.ports);
    tables_[1]->setTable(model_.vlans);
    tables_[2]->setTable(model_.lags);
    tables_[3]->setTable(model_.other);
}

}  // namespace rigmere
