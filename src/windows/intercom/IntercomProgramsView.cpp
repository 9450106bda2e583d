/*
 * Sets up the programs page by giving its base a function that turns a query into a model with its
 * counts and tables. A null `stations` selects the subtitle of a save instead of the live one.
 */
#include "windows/intercom/IntercomProgramsView.h"

namespace rigmere {

IntercomProgramsView::IntercomProgramsView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(IntercomProgramsPageModel::title,
                         stations ? ShownText(IntercomProgramsPageModel::liveSubtitle)
                                  : ShownText(IntercomProgramsPageModel::saveSubtitle),
                         IntercomProgramsPageModel::countsWidth, parent) {
    // A save with exactly `madeAtOnceUpTo` roles still has its tables made at once.
    const bool away = index->roles().size() > IntercomProgramsPageModel::madeAtOnceUpTo;
    // The stations are the opened file's, which the index shares the life of.
    follow(
        [index, stations](const Query& query) {
            // The model reads the index through the captured shared pointer, so the function stays
            // usable however long it is kept.
            auto model = std::make_shared<const IntercomProgramsPageModel>(*index, query, stations);
            return Shown{model, model->counts, model->tables()};
        },
        away, query);
}

}  // namespace rigmere
