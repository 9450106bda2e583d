#include "windows/console/ConsoleOverview.h"

#include <QHBoxLayout>

#include "windows/common/StripedTableView.h"
#include "windows/common/StatTile.h"

namespace rigmere {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QWidget* tileRow(const std::vector<ConsoleOverviewModel::Tile>& tiles) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const auto& tile : tiles)
        layout->addWidget(new StatTile(text(tile.value), text(tile.label), tile.warn, tile.small), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

}  // namespace

ConsoleOverview::ConsoleOverview(const ConsoleFile& file, const ConsoleIndex* index, QWidget* parent)
    : ConsoleOverview(ConsoleOverviewModel(file, index), parent) {}

ConsoleOverview::ConsoleOverview(ConsoleOverviewModel model, QWidget* parent)
    : PageFrame(new PageTitle(text(model.title), text(model.subtitle)), parent), model_(std::move(model)) {
    if (!model_.sessionTiles.empty()) addContent(tileRow(model_.sessionTiles));
    if (model_.unreadNote) addContent(new PageNote(text(model_.unreadNote->text), model_.unreadNote->warn));
    if (model_.devices) addContent(new StripedTableView(*model_.devices));
    if (model_.spanNote) addContent(new PageNote(text(model_.spanNote->text), model_.spanNote->warn));
    if (!model_.logTiles.empty()) addContent(tileRow(model_.logTiles));
    if (model_.latestLoads) addContent(new StripedTableView(*model_.latestLoads));
    if (model_.lastDayAlerts) addContent(new StripedTableView(*model_.lastDayAlerts));
}

}  // namespace rigmere
