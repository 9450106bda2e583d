/*
 * Stacks the parts of a ConsoleOverviewModel down a page in a fixed order, leaving out each part
 * the model lacks. Both constructors end in the one that takes a finished model, so a caller can
 * make the model beforehand.
 */
#include "windows/console/ConsoleOverview.h"

#include "windows/common/StripedTableView.h"
#include "windows/common/StatTile.h"
#include "windows/common/TileFlowLayout.h"

namespace rigmere {
namespace {

// Six tiles take more than the page at the window's least width: the row
// goes on below rather than pushing the page sideways.
QWidget* tileRow(const std::vector<ConsoleOverviewModel::Tile>& tiles) {
    auto* row = new QWidget;
    auto* layout = new TileFlowLayout(row, 10, 10);
    layout->setCentredRows(true);
    for (const auto& tile : tiles) layout->addWidget(new StatTile(tile.value, tile.label, tile.warn, tile.small));
    return row;
}

}  // namespace

ConsoleOverview::ConsoleOverview(const ConsoleFile& file, const ConsoleIndex* index, QWidget* parent)
    : ConsoleOverview(ConsoleOverviewModel(file, index), parent) {}

// The title is read from the parameter while the base is built, which comes before the members, so
// the move into model_ happens only afterwards. From then on the body must use model_, as the
// parameter has been emptied.
ConsoleOverview::ConsoleOverview(ConsoleOverviewModel model, QWidget* parent)
    : PageFrame(new PageTitle(model.title, model.subtitle), parent), model_(std::move(model)) {
    if (!model_.sessionTiles.empty()) addContent(tileRow(model_.sessionTiles));
    if (model_.unreadNote) addContent(new PageNote(model_.unreadNote->text, model_.unreadNote->warn));
    if (model_.devices) addContent(new StripedTableView(*model_.devices));
    if (model_.spanNote) addContent(new PageNote(model_.spanNote->text, model_.spanNote->warn));
    if (!model_.logTiles.empty()) addContent(tileRow(model_.logTiles));
    if (model_.latestLoads) addContent(new StripedTableView(*model_.latestLoads));
    if (model_.lastDayAlerts) addContent(new StripedTableView(*model_.lastDayAlerts));
}

}  // namespace rigmere
