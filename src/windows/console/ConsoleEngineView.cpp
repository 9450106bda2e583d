/*
 * Stacks a striped table for each table of the engine model under a page title.
 */
#include "windows/console/ConsoleEngineView.h"

#include "windows/common/StripedTableView.h"

namespace rigmere {

ConsoleEngineView::ConsoleEngineView(const ConsoleFile& file, const ConsoleEngine& engine, QWidget* parent)
    : ConsoleEngineView(ConsoleEngineModel(file, engine), parent) {}

// The base is built first, so it reads the titles before model is moved into model_.
ConsoleEngineView::ConsoleEngineView(ConsoleEngineModel model, QWidget* parent)
    : PageFrame(new PageTitle(model.title, model.subtitle), parent),
      model_(std::move(model)) {
    for (const auto& table : model_.tables) addContent(new StripedTableView(table));
}

}  // namespace rigmere
